#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "libs/spline/BezierPath.h"
#include "libs/spline/EndMode.h"
#include "libs/spline/SplineSpace.h"

namespace libs::spline {

// Holds a BezierPath on an object ("libs.spline.BezierPathComponent"), set from code with
// SetPath or authored in data as anchors. The path is in world space by default, so a path built
// from world points (a finger stroke) stays put whatever the object does; with SplineSpace::Local
// it moves with the object, and distances are then measured in the object's local units.
class BezierPathComponent : public engine::Component {
public:
    void SetPath(BezierPath path);
    const BezierPath& path() const { return path_; }

    // Data: rebuild the path from anchors with these options.
    std::vector<engine::Vector3> anchors() const { return path_.anchors(); }
    void SetAnchors(const std::vector<engine::Vector3>& anchors);
    bool closed() const { return path_.closed(); }
    void SetClosed(bool closed);
    PathSpace pathSpace() const { return path_.space(); }
    void SetPathSpace(PathSpace space);
    float autoControlLength() const { return autoControlLength_; }
    void SetAutoControlLength(float fraction);
    SplineSpace space = SplineSpace::World;

    float length() const { return path_.length(); }
    // World space, as BezierPath's operations of the same names (clamped at the ends by default).
    engine::Vector3 GetPointAtDistance(float distance, EndMode end = EndMode::Stop) const;
    engine::Vector3 GetDirectionAtDistance(float distance, EndMode end = EndMode::Stop) const;
    engine::Quaternion GetRotationAtDistance(float distance, EndMode end = EndMode::Stop) const;
    engine::Vector3 GetPointAtTime(float t, EndMode end = EndMode::Stop) const;

private:
    void Rebuild(std::vector<engine::Vector3> anchors, bool closed, PathSpace space);

    BezierPath path_;
    float autoControlLength_ = BezierPath::DEFAULT_AUTO_CONTROL_LENGTH;
};

}  // namespace libs::spline
