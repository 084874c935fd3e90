/*
 * Builds a tween from a getter, a setter and an end value: the TweenManager supplies a core, which
 * gets a duration, an optional target and a ValuePlugin, and the caller receives a Tween handle to
 * it. The template body exists only here, so the supported value types are instantiated at the
 * bottom.
 */
#include "engine/tween/GenericTweens.h"

#include <algorithm>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValuePlugin.h"

namespace engine::tween::detail {

template <class T>
Tween MakeValueTween(const Object* target, std::function<T()> getter, std::function<void(T)> setter, T end,
                     float durationSeconds) {
    TweenCore& core = TweenManager::Get().Create(false);
    core.duration = std::max(0.0f, durationSeconds);
    // The core's Ref is to a non-const Object, so the const is dropped here. With a null target
    // the core keeps whatever Create gave it.
    if (target) core.target = Ref<Object>(const_cast<Object*>(target));
    core.plugin = std::make_unique<ValuePlugin<T>>(std::move(getter), std::move(setter), end);
    return Tween(core);
}

// These instantiations must match the TweenValue concept in the header: a type added only there
// would compile at the call and then fail to link.
template Tween MakeValueTween<float>(const Object*, std::function<float()>, std::function<void(float)>, float,
                                     float);
template Tween MakeValueTween<Vector2>(const Object*, std::function<Vector2()>, std::function<void(Vector2)>,
                                       Vector2, float);
template Tween MakeValueTween<Vector3>(const Object*, std::function<Vector3()>, std::function<void(Vector3)>,
                                       Vector3, float);
template Tween MakeValueTween<Vector4>(const Object*, std::function<Vector4()>, std::function<void(Vector4)>,
                                       Vector4, float);
template Tween MakeValueTween<Color>(const Object*, std::function<Color()>, std::function<void(Color)>, Color,
                                     float);

}  // namespace engine::tween::detail
