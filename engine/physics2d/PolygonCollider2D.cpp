/*
 * Stores a collider's outlines in local units and turns them into convex parts on demand. The path
 * setters, CreatePrimitive and SetPathsFromAlpha all end in PathsChanged, which drops the cached
 * convex pieces and marks the shape as changed. BuildParts splits the paths again only when that
 * cache is stale, then maps the pieces through the offset and the given transform. Any new code
 * that writes paths_ must also clear piecesValid_, or BuildParts keeps returning the old shape.
 */
#include "engine/physics2d/PolygonCollider2D.h"

#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/ShapeGeometry2D.h"
#include "engine/reflect/TypeRegistry.h"
// The math codecs build on the registry, so they come after it.
#include "engine/reflect/MathCodecs.h"

namespace engine {

// The reference points into paths_, so it must not be kept across a call that changes the paths.
const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= int(paths_.size())) throw ArgumentOutOfRangeError("path index out of range");
    return paths_[size_t(index)];
}

void PolygonCollider2D::SetPath(int index, const std::vector<Vector2>& points) {
    // An index equal to the size appends and a larger one would leave a gap: with 2 paths, 2 adds
    // a third and 3 throws.
    if (index < 0 || index > int(paths_.size())) throw ArgumentOutOfRangeError("path index out of range");
    if (index == int(paths_.size())) paths_.emplace_back();
    paths_[size_t(index)] = points;
    PathsChanged();
}

void PolygonCollider2D::SetPathCount(int count) {
    // A negative count becomes 0; growing adds empty paths, and shrinking drops the last ones.
    paths_.resize(size_t(std::max(0, count)));
    PathsChanged();
}

void PolygonCollider2D::SetPaths(const std::vector<std::vector<Vector2>>& value) {
    paths_ = value;
    PathsChanged();
}

std::vector<Vector2> PolygonCollider2D::points() const {
    return paths_.empty() ? std::vector<Vector2>() : paths_[0];
}

void PolygonCollider2D::SetPoints(const std::vector<Vector2>& value) {
    if (paths_.empty()) paths_.emplace_back();
    paths_[0] = value;
    PathsChanged();
}

int PolygonCollider2D::GetTotalPointCount() const {
    size_t total = 0;
    for (auto& path : paths_) total += path.size();
    return int(total);
}

void PolygonCollider2D::CreatePrimitive(int sides, const Vector2& scale, const Vector2& offset) {
    if (sides < 3) {
        Log::Error("PolygonCollider2D.CreatePrimitive needs at least 3 sides, got " + std::to_string(sides));
        return;
    }
    std::vector<Vector2> path;
    for (int i = 0; i < sides; ++i) {
        // Corner 0 lies on the +x axis: 4 sides at unit scale give (1,0), (0,1), (-1,0), (0,-1), a
        // diamond rather than an upright square.
        float angle = Mathf::PI * 2.0f * float(i) / float(sides);
        path.push_back(Vector2(std::cos(angle) * scale.x, std::sin(angle) * scale.y) + offset);
    }
    SetPaths({path});
}

void PolygonCollider2D::SetPathsFromAlpha(int width, int height,
                                          const std::function<float(int, int)>& alphaAt, float pixelsPerUnit,
                                          const Vector2& pivot, float alphaThreshold, float tolerancePixels) {
    // Writing the test as !(x > 0) also rejects NaN. The existing paths are kept on this return.
    if (width <= 0 || height <= 0 || !alphaAt || !(pixelsPerUnit > 0)) {
        Log::Error("PolygonCollider2D on " + gameObject().HierarchyPath() +
                   ": cannot trace a sprite outline from an empty image or a pixels-per-unit of 0");
        return;
    }
    auto loops = ShapeGeometry2D::TraceOutlines(width, height,
                                                [&](int x, int y) { return alphaAt(x, y) > alphaThreshold; });
    std::vector<std::vector<Vector2>> paths;
    // The pivot in pixels: (0.5, 0.5) of a 64x32 image is (32, 16), so at 100 pixels per unit the
    // corner (64, 32) maps to (0.32, 0.16).
    Vector2 origin(pivot.x * float(width), pivot.y * float(height));
    for (auto& loop : loops) {
        std::vector<Vector2> path;
        for (Vector2 p : ShapeGeometry2D::SimplifyClosed(loop, tolerancePixels)) {
            path.push_back((p - origin) / pixelsPerUnit);
        }
        paths.push_back(std::move(path));
    }
    if (paths.empty()) {
        Log::Warning("PolygonCollider2D on " + gameObject().HierarchyPath() +
                     ": the sprite has no opaque pixel, so the collider has no shape");
    }
    SetPaths(paths);
}

void PolygonCollider2D::PathsChanged() {
    piecesValid_ = false;
    MarkShapeAssigned();
    MarkShapeChanged();
}

void PolygonCollider2D::BuildParts(const Affine2D& toBody, std::vector<ShapePart2D>& out) const {
    if (!piecesValid_) {
        pieces_.clear();
        for (auto& path : paths_) {
            for (auto& piece : ShapeGeometry2D::ConvexPieces(path)) pieces_.push_back(std::move(piece));
        }
        // Set only after every path is split, so an exception on the way leaves the cache stale
        // and the next call starts over.
        piecesValid_ = true;
    }
    Vector2 o = offset();
    std::vector<Vector2> mapped;
    for (auto& piece : pieces_) {
        mapped.clear();
        // The offset is added before the transform, so toBody acts on it too. It stays out of
        // pieces_, so a new offset needs no new split.
        for (Vector2 p : piece) mapped.push_back(toBody.Apply(p + o));
        ShapeGeometry2D::AddConvex(mapped, out);
    }
}

void PolygonCollider2D::ApplyDefaultSize(const Rect& localRect) {
    paths_ = {{{localRect.xMin(), localRect.yMin()},
               {localRect.xMax(), localRect.yMin()},
               {localRect.xMax(), localRect.yMax()},
               {localRect.xMin(), localRect.yMax()}}};
    // Clears the cache directly instead of through PathsChanged, which would also call
    // MarkShapeAssigned for a mere default box.
    piecesValid_ = false;
    MarkShapeChanged();
}

ENGINE_REFLECT(PolygonCollider2D, "engine.PolygonCollider2D") {
    type.Base<Collider2D>();
    type.Property("paths", &PolygonCollider2D::paths, &PolygonCollider2D::SetPaths);
    // Shares storage with `paths`: writing it replaces path 0 and leaves any further paths in
    // place.
    type.Property("points", &PolygonCollider2D::points, &PolygonCollider2D::SetPoints);
}

}  // namespace engine
