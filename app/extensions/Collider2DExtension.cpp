/*
 * Copies shape settings between two colliders and tests a pair for overlap by their bounding boxes
 * alone, so round or rotated shapes can count as overlapping without touching.
 */
#include "app/extensions/Collider2DExtension.h"

namespace Library::Extensions {

void Collider2DExtension::CopyFrom(engine::Collider2D& destCollider, const engine::Collider2D& sourceCollider) {
    if (auto* box = dynamic_cast<const engine::BoxCollider2D*>(&sourceCollider)) {
        // With a destination of another kind the cast gives null and its shape stays as it was;
        // the offset is still copied.
        if (auto* dest = dynamic_cast<engine::BoxCollider2D*>(&destCollider)) dest->SetSize(box->size());
    } else if (auto* polygon = dynamic_cast<const engine::PolygonCollider2D*>(&sourceCollider)) {
        if (auto* dest = dynamic_cast<engine::PolygonCollider2D*>(&destCollider)) {
            // The count is set before the paths, so each index the loop writes lies within it.
            dest->SetPathCount(polygon->pathCount());
            for (int i = 0; i < polygon->pathCount(); ++i) dest->SetPath(i, polygon->GetPath(i));
        }
    } else if (auto* circle = dynamic_cast<const engine::CircleCollider2D*>(&sourceCollider)) {
        if (auto* dest = dynamic_cast<engine::CircleCollider2D*>(&destCollider)) dest->SetRadius(circle->radius());
    }
    destCollider.SetOffset(sourceCollider.offset());
}

bool Collider2DExtension::IsOverlapping(const engine::Collider2D& thisCollider, const engine::Collider2D& otherCollider) {
    engine::Bounds bounds = thisCollider.bounds();
    engine::Vector3 min = bounds.min();
    engine::Vector3 max = bounds.max();
    // Stretching one box is enough as long as the other reaches into this depth range.
    min.z = -999.0f;
    max.z = 999.0f;
    bounds.SetMinMax(min, max);
    return bounds.Intersects(otherCollider.bounds());
}

}  // namespace Library::Extensions
