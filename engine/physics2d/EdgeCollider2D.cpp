#include "engine/physics2d/EdgeCollider2D.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/ShapeGeometry2D.h"
#include "engine/reflect/TypeRegistry.h"
// The math codecs build on the registry, so they come after it.
#include "engine/reflect/MathCodecs.h"

namespace engine {

void EdgeCollider2D::SetPoints(const std::vector<Vector2>& value) {
    if (value.size() < 2) {
        Log::Error("EdgeCollider2D on " + gameObject().HierarchyPath() +
                   ": an edge needs at least two points, got " + std::to_string(value.size()));
        return;
    }
    points_ = value;
    MarkShapeAssigned();
    MarkShapeChanged();
}

void EdgeCollider2D::BuildParts(const Affine2D& toBody, std::vector<ShapePart2D>& out) const {
    Vector2 o = offset();
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        ShapeGeometry2D::AddEdge(toBody.Apply(points_[i] + o), toBody.Apply(points_[i + 1] + o), out);
    }
}

// An edge has no area to fit to a sprite: a run-time edge keeps its default segment.
void EdgeCollider2D::ApplyDefaultSize(const Rect&) {}

ENGINE_REFLECT(EdgeCollider2D, "engine.EdgeCollider2D") {
    type.Base<Collider2D>();
    type.Property("points", &EdgeCollider2D::points, &EdgeCollider2D::SetPoints);
}

}  // namespace engine
