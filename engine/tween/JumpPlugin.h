#pragma once
#include <functional>

#include "engine/math/Vector3.h"
#include "engine/tween/TweenPlugin.h"

namespace engine::tween::detail {

// A move along the straight line from start to end (eased) with `jumps` parabolic hops on top
// (in linear time, each rising `power` units along +y of the space the position is read in).
// Ends exactly at the end value. Getter and setter are the tween's own and run only while its
// target lives.
class JumpPlugin final : public TweenPlugin {
public:
    JumpPlugin(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float power,
               int jumps, bool snapping);

    void Capture(bool relative) override;
    void CaptureFrom(bool relative) override;
    void Apply(float eased, float linear, int loop) override;
    float Distance() const override { return (end_ - start_).magnitude(); }

private:
    std::function<Vector3()> getter_;
    std::function<void(Vector3)> setter_;
    Vector3 start_;
    Vector3 end_;
    float power_;
    int jumps_;
    bool snapping_;
};

}  // namespace engine::tween::detail
