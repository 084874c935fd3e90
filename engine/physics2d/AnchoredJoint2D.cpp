/*
 * Keeps a joint's two anchors and turns them into world positions. The setters store values and
 * keep connectedAnchorResolved_ in step, which tells ResolveAnchors whether to compute the
 * connected anchor or use the stored one.
 */
#include "engine/physics2d/AnchoredJoint2D.h"

#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/reflect/TypeRegistry.h"
// The math codecs build on the registry, so they come after it.
#include "engine/reflect/MathCodecs.h"

namespace engine {

void AnchoredJoint2D::SetAnchor(const Vector2& value) {
    anchor_ = value;
    // The old connected anchor matched the old anchor, so automatic mode must compute it again.
    connectedAnchorResolved_ = false;
    MarkJointChanged();
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2& value) {
    connectedAnchor_ = value;
    // An explicit value counts as resolved, so automatic mode keeps it until the anchor or
    // connected body changes or the mode is set to true again.
    connectedAnchorResolved_ = true;
    MarkJointChanged();
}

void AnchoredJoint2D::SetAutoConfigureConnectedAnchor(bool value) {
    autoConfigureConnectedAnchor_ = value;
    if (value) connectedAnchorResolved_ = false;
    MarkJointChanged();
}

void AnchoredJoint2D::ResolveAnchors(Vector2& ownWorld, Vector2& connectedWorld) {
    ownWorld = Vector2(transform().TransformPoint(Vector3(anchor_)));
    Rigidbody2D* connected = connectedBody().get();
    if (autoConfigureConnectedAnchor_ && !connectedAnchorResolved_) {
        connectedWorld = ownWorld;
        if (connected) {
            Transform& t = connected->transform();
            // Takes z from the connected object, because a depth difference could leak into local
            // x and y when that object is tilted.
            connectedAnchor_ =
                Vector2(t.InverseTransformPoint(Vector3(ownWorld.x, ownWorld.y, t.position().z)));
        } else {
            connectedAnchor_ = ownWorld;
        }
        connectedAnchorResolved_ = true;
        return;
    }
    // Without a connected body the stored anchor is already in world space.
    connectedWorld = connected ? Vector2(connected->transform().TransformPoint(Vector3(connectedAnchor_)))
                               : connectedAnchor_;
}

ENGINE_REFLECT(AnchoredJoint2D, "engine.AnchoredJoint2D") {
    type.Base<Joint2D>();
    type.Property("anchor", &AnchoredJoint2D::anchor, &AnchoredJoint2D::SetAnchor);
    type.Property("connectedAnchor", &AnchoredJoint2D::connectedAnchor, &AnchoredJoint2D::SetConnectedAnchor);
    type.Property("autoConfigureConnectedAnchor", &AnchoredJoint2D::autoConfigureConnectedAnchor,
                  &AnchoredJoint2D::SetAutoConfigureConnectedAnchor);
}

}  // namespace engine
