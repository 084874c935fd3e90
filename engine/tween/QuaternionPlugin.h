#pragma once
#include "engine/math/Quaternion.h"
#include "engine/tween/TweenPlugin.h"

namespace engine {
class Transform;
}

namespace engine::tween::detail {

// A rotation tweened as a quaternion (spherical blend, the short way) on a transform's world or
// local rotation. Relative: the end turn is applied after the start rotation. Incremental loops
// are not meaningful here and run as Restart. Called only while the transform lives.
class QuaternionPlugin final : public TweenPlugin {
public:
    QuaternionPlugin(Transform& transform, bool local, Quaternion end);

    void Capture(bool relative) override;
    void CaptureFrom(bool relative) override;
    void Apply(float eased, float linear, int loop) override;
    float Distance() const override;

private:
    Quaternion Read() const;
    void Write(const Quaternion& rotation) const;

    Transform& transform_;
    bool local_;
    Quaternion start_;
    Quaternion end_;
};

}  // namespace engine::tween::detail
