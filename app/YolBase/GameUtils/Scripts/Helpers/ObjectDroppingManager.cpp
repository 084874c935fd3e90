/*
 * Turns each entry of the drop list into a run of delayed tweens, one per copy, and books a single
 * completion event for the whole batch. Drop itself only spawns and schedules: moves, sounds,
 * hiding and OnComplete come later from callbacks. _waitTime is raised while the entries are
 * walked and read once at the end.
 */
#include "app/YolBase/GameUtils/Scripts/Helpers/ObjectDroppingManager.h"

#include <algorithm>

#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"
#include "app/extensions/ComponentExtensions.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"

namespace ObjectDropping {

void ObjectDroppingManager::Drop() {
    for (const GameData& entry : _gameData) {
        engine::Transform* location = entry.DropLocation.get();
        engine::GameObject* templ = entry.Template.get();
        // An entry without a location or template spawns nothing, yet its Count still feeds the
        // wait below.
        for (int j = 0; j < entry.Count && location && templ; ++j) {
            const engine::Vector3 spawn = location->localPosition() + engine::Vector3(0, 20, 0);
            auto& copy =
                engine::Object::Instantiate(*templ, spawn, engine::Quaternion::identity, &transform());
            // The callbacks run after the loop has moved on, so they capture these copies and not
            // the reference into _gameData.
            engine::Ref<engine::GameObject> copyRef(&copy);
            engine::Ref<engine::AudioClip> clip = entry.AudioClip;
            const bool autoHide = entry.AutoHide;
            engine::tween::LocalMoveTo(copy.transform(), location->position(), _dropDuration)
                .SetDelay(_dropDuration * 0.5f * float(j))
                .OnStart([clip] {
                    // Looked up when the copy's tween starts, not when Drop runs.
                    auto* audio = Zavrin::Modules::AudioHandler::AudioHandler::Instance();
                    if (clip && audio) audio->PlaySound(clip.get());
                })
                .OnComplete([copyRef, autoHide] {
                    if (autoHide && copyRef) copyRef->SetActive(false);
                });
        }
        // The longest entry decides: with 1 s drops, Counts of 2 and 5 give 1 s and 2.5 s, so the
        // wait is 2.5 s.
        _waitTime = std::max(_waitTime, _dropDuration * 0.5f * float(entry.Count));
    }
    Library::Extensions::ComponentExtensions::Invoke(
        *this, [this] { OnComplete.Invoke(); }, _waitTime);
}

ENGINE_REFLECT(ObjectDroppingManager::GameData, "ObjectDropping.ObjectDroppingManager.GameData") {
    using T = ObjectDroppingManager::GameData;
    type.Field("DropLocation", &T::DropLocation);
    type.Field("Template", &T::Template);
    type.Field("AudioClip", &T::AudioClip);
    type.Field("Count", &T::Count);
    type.Field("AutoHide", &T::AutoHide);
}

ENGINE_REFLECT(ObjectDroppingManager, "ObjectDropping.ObjectDroppingManager") {
    using T = ObjectDroppingManager;
    type.Base<engine::Behaviour>();
    type.Field("_gameData", &T::_gameData);
    type.Field("_dropDuration", &T::_dropDuration);
    type.Field("OnComplete", &T::OnComplete);
    type.Field("_waitTime", &T::_waitTime);
    type.Method("Drop", &T::Drop);
}

}  // namespace ObjectDropping
