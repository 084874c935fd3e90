#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenPlugin.h"
#include "engine/tween/TweenTypes.h"

namespace engine {
class Transform;
}

namespace engine::tween::detail {

// A rotation tweened through Euler angles (degrees) on a transform's world or local rotation,
// read by RotateMode. Relative and axis-add rotations run through their raw delta, so an
// incremental loop of +90 keeps turning the same way past 360 instead of wrapping the short
// way. The transform is the tween's target: the tween calls this only while it lives.
class RotationPlugin final : public TweenPlugin {
public:
    RotationPlugin(Transform& transform, bool local, Vector3 endDegrees, RotateMode mode);

    void Capture(bool relative) override;
    void CaptureFrom(bool relative) override;
    void Apply(float eased, float linear, int loop) override;
    float Distance() const override { return change_.magnitude(); }

private:
    Quaternion Read() const;
    void Write(const Quaternion& rotation) const;
    // The change from `from` to the orientation `to` as the mode reads it.
    Vector3 ChangeTowards(Vector3 from, Vector3 to) const;

    Transform& transform_;
    bool local_;
    Vector3 end_;
    RotateMode mode_;
    Quaternion startRotation_;
    Vector3 startEuler_;
    Vector3 change_;
};

}  // namespace engine::tween::detail
