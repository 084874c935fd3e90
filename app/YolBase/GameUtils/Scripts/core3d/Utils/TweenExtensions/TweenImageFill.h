#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Image;
}

namespace YolCore3d::Utils::TweenExtensions {

// Fills the UI image beside it from 0 to 1 over Duration seconds; each Play restarts from 0.
class TweenImageFill : public engine::Behaviour {
public:
    float Duration = 1.0f;
    bool AutoPlay = false;
    engine::tween::Ease Ease = engine::tween::Ease::Linear;
    engine::Event<> OnStart;
    engine::Event<> OnComplete;
    engine::Ref<engine::ui::Image> _image;

    void Start() override;
    void Play();

private:
    engine::tween::Tween fill_;
};

}  // namespace YolCore3d::Utils::TweenExtensions
