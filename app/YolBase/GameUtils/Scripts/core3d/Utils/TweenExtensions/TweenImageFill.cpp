/*
 * Empties an image and animates its fill amount up to 1, either from Start when AutoPlay is set or
 * whenever Play is called, and passes the tween's start and completion on to the component's
 * events.
 */
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/TweenExtensions/TweenImageFill.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

namespace YolCore3d::Utils::TweenExtensions {

void TweenImageFill::Start() {
    _image = GetComponent<engine::ui::Image>();
    if (AutoPlay) Play();
}

void TweenImageFill::Play() {
    // Play may be called before Start has cached the image; with no image on the object it does
    // nothing and raises no event.
    if (!_image) _image = GetComponent<engine::ui::Image>();
    if (!_image) return;
    // Two live fills would both write the fill amount.
    if (fill_.IsActive()) fill_.Kill();
    _image->SetFillAmount(0.0f);
    engine::Ref<TweenImageFill> self(this);
    fill_ = engine::tween::FillAmountTo(*_image, 1.0f, Duration)
                .SetEase(Ease)
                .OnStart([self] {
                    if (self) self->OnStart.Invoke();
                })
                .OnComplete([self] {
                    if (self) self->OnComplete.Invoke();
                });
}

ENGINE_REFLECT(TweenImageFill, "YolCore3d.Utils.TweenExtensions.TweenImageFill") {
    using T = TweenImageFill;
    type.Base<engine::Behaviour>();
    type.Field("Duration", &T::Duration);
    type.Field("AutoPlay", &T::AutoPlay);
    type.Field("Ease", &T::Ease);
    type.Field("OnStart", &T::OnStart);
    type.Field("OnComplete", &T::OnComplete);
    type.Method("Play", &T::Play);
}

}  // namespace YolCore3d::Utils::TweenExtensions
