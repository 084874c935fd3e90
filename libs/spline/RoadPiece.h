#pragma once
#include "engine/core/Component.h"
#include "libs/spline/RoadPieceMesh.h"

namespace libs::spline {

// Put on every piece a RoadBuilder makes ("libs.spline.RoadPiece"): which stretch of the road
// the piece covers and the mesh it was given last. Pieces are in driving order: piece i runs
// from control point i to control point i + 1.
class RoadPiece : public engine::Component {
public:
    int index() const { return index_; }
    // Distances along the spline (world units) where the piece starts and ends.
    float startDistance() const { return startDistance_; }
    float endDistance() const { return endDistance_; }
    const RoadPieceMesh& mesh() const { return mesh_; }

private:
    friend class RoadBuilder;
    int index_ = 0;
    float startDistance_ = 0.0f;
    float endDistance_ = 0.0f;
    RoadPieceMesh mesh_;
};

}  // namespace libs::spline
