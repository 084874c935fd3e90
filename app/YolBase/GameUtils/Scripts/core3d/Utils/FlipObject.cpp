/*
 * Mirrors the object's local scale by negating the chosen axes. Start records the scale that Flip
 * and RestoreOriginal work from, so before it they would use (1, 1, 1).
 */
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/FlipObject.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolCore3d::Utils {

void FlipObject::Start() { _initialScale = transform().localScale(); }

engine::Vector3 FlipObject::Mirrored(engine::Vector3 s) const {
    return {_x ? -s.x : s.x, _y ? -s.y : s.y, _z ? -s.z : s.z};
}

// With _x set and a start scale of (2, 1, 1), repeated calls stay at (-2, 1, 1), whereas FlipAgain
// alternates between the two.
void FlipObject::Flip() { transform().SetLocalScale(Mirrored(_initialScale)); }
void FlipObject::FlipAgain() { transform().SetLocalScale(Mirrored(transform().localScale())); }
void FlipObject::RestoreOriginal() { transform().SetLocalScale(_initialScale); }

ENGINE_REFLECT(FlipObject, "YolCore3d.Utils.FlipObject") {
    using T = FlipObject;
    type.Base<engine::Behaviour>();
    type.Field("_x", &T::_x);
    type.Field("_y", &T::_y);
    type.Field("_z", &T::_z);
    type.Method("Flip", &T::Flip);
    type.Method("FlipAgain", &T::FlipAgain);
    type.Method("RestoreOriginal", &T::RestoreOriginal);
}

}  // namespace YolCore3d::Utils
