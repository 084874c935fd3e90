/*
 * Keeps the snow setting in PlayerPrefs and announces it through two events. The component holds
 * no copy of the state: IsSnowEnabled reads the stored value each time. Start announces the stored
 * state once, and ToggleSnow flips it through EnableSnow or DisableSnow.
 */
#include "app/Zavrin/Modules/ChristmasSnowHandler/ChristmasSnowHandler.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Zavrin::Modules::ChristmasSnowHandler {

bool ChristmasSnowHandler::IsSnowEnabled() {
    return engine::PlayerPrefs::GetInt(SnowPrefsKey, 0) != 0;
}

void ChristmasSnowHandler::Awake() {
    // Looked up before Start needs it. Without a button the ref stays empty, and the sprite work
    // is skipped while the events still fire.
    if (snowButton) _snowButtonImage = snowButton->GetComponent<engine::ui::Image>();
}

void ChristmasSnowHandler::Start() {
    const bool on = IsSnowEnabled();
    if (_snowButtonImage)
        _snowButtonImage->SetSprite(on ? snowEnabledSprite.get() : snowDisabledSprite.get());
    if (on)
        onSnowEnabled.Invoke();
    else
        onSnowDisabled.Invoke();
}

void ChristmasSnowHandler::ToggleSnow() {
    // Read before the setting is changed below, since both the next sprite and the branch depend
    // on the old value.
    const bool wasOn = IsSnowEnabled();
    if (engine::ui::Image* image = _snowButtonImage.get()) {
        // The completion callback runs 0.2 s later, so it captures refs by value and checks the
        // image again instead of relying on this component.
        engine::Ref<engine::ui::Image> imageRef(image);
        engine::Ref<engine::Sprite> next = wasOn ? snowDisabledSprite : snowEnabledSprite;
        engine::tween::LocalRotateTo(image->transform(), engine::Vector3(0, 90, 0), TurnDuration)
            .SetEase(engine::tween::Ease::Linear)
            .OnComplete([imageRef, next] {
                if (!imageRef) return;
                imageRef->SetSprite(next.get());
                engine::tween::LocalRotateTo(imageRef->transform(), engine::Vector3(0, 0, 0), TurnDuration)
                    .SetEase(engine::tween::Ease::Linear);
            });
    }
    if (wasOn)
        DisableSnow();
    else
        EnableSnow();
}

void ChristmasSnowHandler::EnableSnow() {
    // Stored before the event is raised, so a listener that calls IsSnowEnabled sees the new
    // value. Calling this while snow is already on raises the event again.
    engine::PlayerPrefs::SetInt(SnowPrefsKey, 1);
    onSnowEnabled.Invoke();
}

void ChristmasSnowHandler::DisableSnow() {
    engine::PlayerPrefs::SetInt(SnowPrefsKey, 0);
    onSnowDisabled.Invoke();
}

ENGINE_REFLECT(ChristmasSnowHandler, "Zavrin.Modules.ChristmasSnowHandler.ChristmasSnowHandler") {
    using T = ChristmasSnowHandler;
    type.Base<engine::Behaviour>();
    type.Field("onSnowEnabled", &T::onSnowEnabled);
    type.Field("onSnowDisabled", &T::onSnowDisabled);
    type.Field("snowEnabledSprite", &T::snowEnabledSprite);
    type.Field("snowDisabledSprite", &T::snowDisabledSprite);
    type.Field("snowButton", &T::snowButton);
    type.Method("ToggleSnow", &T::ToggleSnow);
    type.Method("EnableSnow", &T::EnableSnow);
    type.Method("DisableSnow", &T::DisableSnow);
}

}  // namespace Zavrin::Modules::ChristmasSnowHandler
