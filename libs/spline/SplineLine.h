#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "libs/spline/Spline.h"

namespace libs::spline {

// Writes a line's points from a spline every frame ("libs.spline.SplineLine"), in LateUpdate
// and whenever Refresh is called. The points go to `sink`; the line renderer itself belongs to
// the render module, which connects one by installing a default sink factory (see
// SetDefaultSinkFactory) that finds the LineRenderer on this object. Without a sink the points
// are only kept in points().
class SplineLine : public engine::Behaviour {
public:
    // Receives the whole point list each time; called on the main thread.
    using Sink = std::function<void(const std::vector<engine::Vector3>& points)>;
    using SinkFactory = std::function<Sink(SplineLine& line)>;

    // The spline to draw; when unset, the Spline on this object (looked up at Awake). Not owned.
    engine::Ref<Spline> spline;
    // Points per spline piece (between two control points); the control points themselves are
    // always among the points.
    int pointsPerSegment = 16;
    // World positions, or positions in this object's local space (a line renderer that does not
    // use world space).
    bool worldSpace = true;
    // Where the points go; set by code or, at Awake when still empty, by the default factory.
    Sink sink;

    // Samples the spline now and hands the points to the sink.
    void Refresh();
    // The points of the last Refresh.
    const std::vector<engine::Vector3>& points() const { return points_; }

    // Installed once by the module that owns line renderers; not reset between runs, as it is
    // a registration like a type. `factory` is kept for the whole run.
    static void SetDefaultSinkFactory(SinkFactory factory);

    void Awake() override;
    void LateUpdate() override;

private:
    std::vector<engine::Vector3> points_;
};

}  // namespace libs::spline
