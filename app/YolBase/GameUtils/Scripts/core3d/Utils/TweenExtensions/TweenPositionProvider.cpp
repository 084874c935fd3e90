/*
 * Writes a followed object's position into an authored tween's end value, converting it first from
 * world space to the space of the animated object's parent.
 */
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/TweenExtensions/TweenPositionProvider.h"

#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenAnimation.h"

namespace YolCore3d::Utils::TweenExtensions {

void TweenPositionProvider::FetchPosition() {
    if (!_tweenAnimation || !_targetTransform) {
        engine::Log::Error(gameObject().name + ": TweenPositionProvider needs an animation and a target");
        return;
    }
    engine::Vector3 p = _targetTransform->position();
    // A root object has no parent, so its world position is used as it is. With an unrotated,
    // unscaled parent at x = 10, a target at x = 12 and an offset of 1, end.x becomes 3.
    if (engine::Transform* parent = _tweenAnimation->TargetComponent().transform().parent())
        p = parent->InverseTransformPoint(p);
    engine::Vector3& end = _tweenAnimation->endValueV3;
    // An axis left off keeps its authored end value.
    if (_x) end.x = p.x + _offset.x;
    if (_y) end.y = p.y + _offset.y;
    if (_z) end.z = p.z + _offset.z;
}

ENGINE_REFLECT(TweenPositionProvider, "YolCore3d.Utils.TweenExtensions.TweenPositionProvider") {
    using T = TweenPositionProvider;
    type.Base<engine::Behaviour>();
    type.Field("_tweenAnimation", &T::_tweenAnimation);
    type.Field("_targetTransform", &T::_targetTransform);
    type.Field("_offset", &T::_offset);
    type.Field("_x", &T::_x);
    type.Field("_y", &T::_y);
    type.Field("_z", &T::_z);
    type.Method("FetchPosition", &T::FetchPosition);
}

}  // namespace YolCore3d::Utils::TweenExtensions
