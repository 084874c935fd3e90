/*
 * Measures how long a press was held and raises onTap for a short one. OnPointerDown stores the
 * time that OnPointerUp compares against.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/Tappable.h"

#include "engine/base/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::GameUtils::Scripts {

// Ignores isTappable and the hold time. If called for a press that also passes OnPointerUp, onTap
// is raised twice.
void Tappable::OnPointerClick(engine::PointerEventData&) {
    onTap.Invoke();
}

void Tappable::OnPointerDown(engine::PointerEventData&) {
    _pointerDownTime = engine::Time::timeAsDouble;
}

void Tappable::OnPointerUp(engine::PointerEventData&) {
    // Checked only at release, so a press begun while the flag was off still counts if it is on by
    // then.
    if (!isTappable) return;
    // Strictly less, with the clock's tolerance: a release 12 frames of 1/60 s later is 0.2 s.
    const double held = engine::Time::timeAsDouble - _pointerDownTime;
    if (held + engine::Time::EPSILON < double(TAP_MAX_SECONDS)) onTap.Invoke();
}

ENGINE_REFLECT(Tappable, "YolBase.GameUtils.Scripts.Tappable") {
    using T = Tappable;
    type.Base<Entity>();
    type.Field("onTap", &T::onTap);
    type.Field("isTappable", &T::isTappable);
    type.Method("SetIsTappable", &T::SetIsTappable);
    type.Method("IsTappable", &T::IsTappable);
}

}  // namespace YolBase::GameUtils::Scripts
