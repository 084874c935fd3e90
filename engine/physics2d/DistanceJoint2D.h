#pragma once
#include "engine/physics2d/AnchoredJoint2D.h"

namespace engine {

// Keeps the two anchors at `distance` (world units), or at most that far apart with
// maxDistanceOnly (a rope).
class DistanceJoint2D : public AnchoredJoint2D {
public:
    // autoConfigureConnectedAnchor starts off here: a connected anchor on the own one would
    // make the distance 0.
    DistanceJoint2D();

    float distance() const { return distance_; }
    // Also turns autoConfigureDistance off.
    void SetDistance(float value);
    // When on, the distance is the anchors' distance at the time the joint is made.
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool value);
    bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void SetMaxDistanceOnly(bool value);

protected:
    b2Joint* CreateB2Joint(b2World& world, b2Body& own, b2Body& connected, bool connectedIsGround) override;

private:
    void ApplyLengths();
    float distance_ = 1.0f;
    bool autoConfigureDistance_ = true;
    bool maxDistanceOnly_ = false;
};

}  // namespace engine
