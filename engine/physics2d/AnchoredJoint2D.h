#pragma once
#include "engine/physics2d/Joint2D.h"

namespace engine {

// A joint with an anchor on each body. `anchor` is in the own object's local space;
// `connectedAnchor` in the connected object's local space, or in world space without a
// connected body. With autoConfigureConnectedAnchor the connected anchor is set, when the joint
// is made, to the point that coincides with `anchor`.
class AnchoredJoint2D : public Joint2D {
public:
    Vector2 anchor() const { return anchor_; }
    void SetAnchor(const Vector2& value);
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const Vector2& value);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool value);

protected:
    AnchoredJoint2D() = default;
    void OnConnectedBodyChanged() override { connectedAnchorResolved_ = false; }
    // World positions of both anchors, resolving autoConfigureConnectedAnchor (which it then
    // records in connectedAnchor so a rebuilt joint keeps its place).
    void ResolveAnchors(Vector2& ownWorld, Vector2& connectedWorld);

private:
    Vector2 anchor_;
    Vector2 connectedAnchor_;
    bool autoConfigureConnectedAnchor_ = true;
    bool connectedAnchorResolved_ = false;
};

}  // namespace engine
