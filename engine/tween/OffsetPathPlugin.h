#pragma once
#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/OffsetPath.h"
#include "engine/tween/TweenPlugin.h"

namespace engine {
class Transform;
}

namespace engine::tween::detail {

// Punch and shake: adds an OffsetPath to a transform's local position, local Euler angles
// (degrees) or local scale. The path is made when the tween starts (a shake draws its random
// points then). At the end it writes the exact start value back, the rotation's own quaternion
// included. From and relative have no meaning here and are ignored. Called only while the
// transform lives.
class OffsetPathPlugin final : public TweenPlugin {
public:
    enum class Channel { LocalPosition, LocalRotation, LocalScale };

    OffsetPathPlugin(Transform& transform, Channel channel, std::function<OffsetPath()> makePath,
                     bool snapping);

    void Capture(bool relative) override;
    void CaptureFrom(bool relative) override { Capture(relative); }
    void Apply(float eased, float linear, int loop) override;
    float Distance() const override { return path_.Length(); }

private:
    void WriteStart() const;

    Transform& transform_;
    Channel channel_;
    std::function<OffsetPath()> makePath_;
    bool snapping_;
    OffsetPath path_;
    Vector3 start_;
    Quaternion startRotation_;
};

}  // namespace engine::tween::detail
