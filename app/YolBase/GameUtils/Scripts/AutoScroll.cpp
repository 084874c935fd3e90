/*
 * Plays a hint scroll once per id: ScrollInit tweens the view forward, and that tween's completion
 * either raises the end event or starts the way back, which raises it instead. Update polls input
 * each frame and stops the tween on a touch or mouse press. HasExecuted is shared by all
 * instances, so a second object with the same id switches itself off.
 */
#include "app/YolBase/GameUtils/Scripts/AutoScroll.h"

#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenControl.h"
#include "engine/ui/UITweens.h"

namespace YolBase::GameUtils {

ENGINE_STATICS_RESET(AutoScroll) {
    AutoScroll::HasExecuted.clear();
}

void AutoScroll::Start() {
    if (_scrollOnStart) ScrollInit();
}

void AutoScroll::Update() {
    // The poll runs even before a scroll has begun, so an early touch disables the component too.
    if (engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0)) {
        if (_scrollRect) engine::tween::Kill(*_scrollRect, false);
        SetEnabled(false);
    }
}

void AutoScroll::ScrollInit() {
    if (HasExecuted.count(_uniqueID)) {
        SetEnabled(false);
        return;
    }
    _scrollRect = engine::Ref<engine::ScrollRect>(gameObject().GetComponent<engine::ScrollRect>());
    if (!_scrollRect) {
        engine::Log::Error("AutoScroll: no scroll view on " + gameObject().name);
        return;
    }
    if (_scrollSpeed <= 0.0f) {
        engine::Log::Error("AutoScroll: the scroll speed must be above 0");
        return;
    }
    // Marked only after both checks pass, so a failed attempt leaves the id free for another try.
    HasExecuted.insert(_uniqueID);
    engine::ScrollRect& view = *_scrollRect;
    engine::Ref<AutoScroll> self(this);
    // Speed-based, so the time follows the distance: 1 unit along one axis at speed 0.5 takes 2 s.
    engine::tween::NormalizedPosTo(view, _forwardPosition, _scrollSpeed)
        .SetSpeedBased()
        .SetDelay(_startDelay)
        .SetEase(engine::tween::Ease::Linear)
        .OnStart([self] {
            if (self) self->OnScrollStartEvent.Invoke();
        })
        .OnComplete([self] {
            // Either object may be destroyed while the tween runs, so both references are tested
            // again.
            if (!self || !self->_scrollRect) return;
            if (!self->_shouldReturn) {
                self->OnScrollEndEvent.Invoke();
                return;
            }
            engine::tween::NormalizedPosTo(*self->_scrollRect, self->_backwardPosition, self->_scrollSpeed)
                .SetSpeedBased()
                .SetDelay(self->_returnDelay)
                .SetEase(engine::tween::Ease::Linear)
                .OnComplete([self] {
                    if (self) self->OnScrollEndEvent.Invoke();
                });
        });
}

ENGINE_REFLECT(AutoScroll, "YolBase.GameUtils.AutoScroll") {
    using T = AutoScroll;
    type.Base<engine::Behaviour>();
    // The only field here registered under a name other than its member's.
    type.Field("UniqueID", &T::_uniqueID);
    type.Field("_scrollSpeed", &T::_scrollSpeed);
    type.Field("_startDelay", &T::_startDelay);
    type.Field("_forwardPosition", &T::_forwardPosition);
    type.Field("_shouldReturn", &T::_shouldReturn);
    type.Field("_returnDelay", &T::_returnDelay);
    type.Field("_backwardPosition", &T::_backwardPosition);
    type.Field("_scrollOnStart", &T::_scrollOnStart);
    type.Field("OnScrollStartEvent", &T::OnScrollStartEvent);
    type.Field("OnScrollEndEvent", &T::OnScrollEndEvent);
    type.Method("ScrollInit", &T::ScrollInit);
}

}  // namespace YolBase::GameUtils
