#pragma once
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/tween/Tween.h"

// Generic tweens: any float, Vector2, Vector3, Vector4 or Color reached by a getter and a
// setter. The getter runs when the tween starts (after its delay; at once for From), the setter
// on every update. With a target, the tween dies with it and Kill(target) finds it, and the
// getter and setter are called only while the target lives, so they may capture the target
// itself by plain reference.
//
// This is how modules add their own tweens, one line each. A sprite fade, in engine/render:
//   inline engine::tween::Tween FadeTo(SpriteRenderer& s, float alpha, float seconds) {
//       return engine::tween::To(s, [&s] { return s.color().a; },
//                                [&s](float a) { Color c = s.color(); c.a = a; s.SetColor(c); }, alpha,
//                                seconds);
//   }
// Colours of images and texts, canvas-group alphas, fill amounts, audio volumes, material
// properties and scroll positions are the same pattern with their own getter and setter;
// two-colour lines are a Color tween per end, joined in a Sequence. Anything else the lambdas
// touch must outlive the target or be reached through a Ref.
namespace engine::tween {

namespace detail {
template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Vector4> || std::is_same_v<T, Color>;

// Defined for the TweenValue types in GenericTweens.cpp; `target` may be null.
template <class T>
Tween MakeValueTween(const Object* target, std::function<T()> getter, std::function<void(T)> setter, T end,
                     float durationSeconds);
}  // namespace detail

// A tween of `target`'s value from its current value to `end` over `durationSeconds`. T is the
// type of `end` (write 1.0f, not 1.0).
template <class T, class Getter, class Setter>
requires detail::TweenValue<T> Tween To(const Object& target, Getter&& getter, Setter&& setter, T end,
                                        float durationSeconds) {
    return detail::MakeValueTween<T>(&target, std::function<T()>(std::forward<Getter>(getter)),
                                     std::function<void(T)>(std::forward<Setter>(setter)), end,
                                     durationSeconds);
}

// The same without a target: nothing kills it but its own end or an explicit Kill, so the
// getter and setter must stay valid as long as it runs (SetLink helps).
template <class T, class Getter, class Setter>
requires detail::TweenValue<T> Tween To(Getter&& getter, Setter&& setter, T end, float durationSeconds) {
    return detail::MakeValueTween<T>(nullptr, std::function<T()>(std::forward<Getter>(getter)),
                                     std::function<void(T)>(std::forward<Setter>(setter)), end,
                                     durationSeconds);
}

}  // namespace engine::tween
