/*
 * Drives a mixing animation by hand through the animator's speed. Initialize puts press and
 * release listeners on the tool; the first press starts the state frozen, and later ones only set
 * the pressed flag and raise the event. Update then switches the speed between 0 and 1 until the
 * state is far enough along. The played and completed flags are not reset in this class, so a
 * component completes once.
 */
#include "app/bakery/CookingMixSetup.h"

#include "engine/core/GameObject.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/Input.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/reflect/TypeRegistry.h"

namespace Bakery {

// The listeners read this hash at press time, so Start has to run before the first press, not
// before Initialize.
void CookingMixSetup::Start() {
    _animationStateHash = engine::Animator::StringToHash(_animationName);
}

// Call it once per task, since each call adds another pair of listeners. The tool may outlive this
// component, so the listeners hold a reference to it and do nothing once it is gone.
void CookingMixSetup::Initialize() {
    if (!_toolTransform) return;
    engine::GameObject& tool = _toolTransform->gameObject();
    engine::Collider2D* collider = tool.GetComponent<engine::Collider2D>();
    if (!collider) collider = &tool.AddComponent<engine::BoxCollider2D>();
    collider->SetEnabled(true);
    engine::EventTrigger* trigger = tool.GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = &tool.AddComponent<engine::EventTrigger>();
    trigger->AddListener(engine::EventTriggerType::PointerDown,
                         [this, self = engine::Ref<CookingMixSetup>(this)](engine::PointerEventData*) {
                             if (!self) return;
                             if (!_animationPlayed && _animator) {
                                 _animator->Play(_animationStateHash);
                                 // Speed 0 holds the state on its first frame until Update sees
                                 // the finger move.
                                 _animator->speed = 0.0f;
                                 _animationPlayed = true;
                             }
                             _pointerDownOnObject = true;
                             OnPointerDownEvent.Invoke();
                         });
    trigger->AddListener(engine::EventTriggerType::PointerUp,
                         [this, self = engine::Ref<CookingMixSetup>(this)](engine::PointerEventData*) {
                             if (!self) return;
                             _pointerDownOnObject = false;
                             OnPointerUpEvent.Invoke();
                         });
}

void CookingMixSetup::Update() {
    if (!_animationPlayed || _onCompleteInvoked || !_animator) return;
    const engine::AnimatorStateInfo info = _animator->GetCurrentAnimatorStateInfo(0);
    // Until the animator reports the mixing state, its normalized time belongs to another state
    // and must not count towards completion.
    if (info.shortNameHash != _animationStateHash) return;
    // For a 5 s clip this is passed after 4 s of actual mixing; speed 1 then lets the last second
    // run without a finger.
    if (info.normalizedTime > 0.8f) {
        OnCompleteEvent.Invoke();
        _onCompleteInvoked = true;
        _animator->speed = 1.0f;
        return;
    }
    // Only the first touch counts. A finger that rests or lifts is not in the Moved phase and
    // stops the clip; a frame without touches leaves the speed as it was.
    if (engine::Input::touchCount() > 0) {
        const bool moving = engine::Input::GetTouch(0).phase == engine::TouchPhase::Moved;
        _animator->speed = _pointerDownOnObject && moving ? 1.0f : 0.0f;
    }
}

ENGINE_REFLECT(CookingMixSetup, "Bakery.CookingMixSetup") {
    using T = CookingMixSetup;
    type.Base<engine::Behaviour>();
    type.Field("_toolTransform", &T::_toolTransform);
    type.Field("_animator", &T::_animator);
    type.Field("_animationName", &T::_animationName);
    type.Field("OnPointerDownEvent", &T::OnPointerDownEvent);
    type.Field("OnPointerUpEvent", &T::OnPointerUpEvent);
    type.Field("OnCompleteEvent", &T::OnCompleteEvent);
    type.Method("Initialize", &T::Initialize);
}

}  // namespace Bakery
