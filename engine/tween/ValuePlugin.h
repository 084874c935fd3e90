#pragma once
#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/tween/TweenPlugin.h"

namespace engine::tween::detail {

// A value reached by getter and setter, blended linearly between start and end. Float, Vector2,
// Vector3, Vector4 and Color. At progress exactly 0 or 1 it writes the start or end value
// itself, so a finished tween lands on its end bit for bit. The engine's own tweens pass their
// getter and setter lambdas as such, so a step calls the setter directly.
template <class T, class Getter = std::function<T()>, class Setter = std::function<void(T)>>
class ValuePlugin final : public TweenPlugin {
public:
    ValuePlugin(Getter getter, Setter setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    void Capture(bool relative) override {
        start_ = getter_();
        if (relative) end_ = start_ + end_;
    }
    void CaptureFrom(bool relative) override {
        const T current = getter_();
        start_ = relative ? current + end_ : end_;
        end_ = current;
        setter_(start_);
    }
    void Apply(float eased, float, int loop) override {
        if (loop == 0 && eased == 1.0f)
            setter_(end_);
        else if (loop == 0 && eased == 0.0f)
            setter_(start_);
        else
            setter_(start_ + (end_ - start_) * (float(loop) + eased));
    }
    float Distance() const override { return Length(end_ - start_); }

private:
    static float Length(float v) { return std::fabs(v); }
    static float Length(Vector2 v) { return v.magnitude(); }
    static float Length(Vector3 v) { return v.magnitude(); }
    static float Length(Vector4 v) { return v.magnitude(); }
    static float Length(Color c) { return Length(Vector4(c)); }

    Getter getter_;
    Setter setter_;
    T start_{};
    T end_{};
};

}  // namespace engine::tween::detail
