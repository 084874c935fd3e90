#pragma once
#include <functional>
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace engine {

// One or more closed outlines (paths; local units, offset added, either winding). Each path is
// a simple polygon, concave allowed; it is split into convex pieces for Box2D. Overlapping paths
// add up (there are no holes).
class PolygonCollider2D : public Collider2D {
public:
    int pathCount() const { return int(paths_.size()); }
    // Path `index`; out of range throws ArgumentOutOfRangeError.
    const std::vector<Vector2>& GetPath(int index) const;
    // Sets path `index`, growing the path list when index == pathCount().
    void SetPath(int index, const std::vector<Vector2>& points);
    void SetPathCount(int count);
    std::vector<std::vector<Vector2>> paths() const { return paths_; }
    void SetPaths(const std::vector<std::vector<Vector2>>& value);
    // Path 0 (empty without paths).
    std::vector<Vector2> points() const;
    void SetPoints(const std::vector<Vector2>& value);
    int GetTotalPointCount() const;
    // Makes one path: a regular polygon of `sides` (at least 3) corners on the unit circle,
    // scaled by `scale` and moved by `offset` (local units).
    void CreatePrimitive(int sides, const Vector2& scale = Vector2(1, 1),
                         const Vector2& offset = Vector2(0, 0));

    // Replaces the paths with the outlines of a sprite's opaque pixels: pixels whose
    // alphaAt(x, y) (0..1, row 0 at the bottom) exceeds `alphaThreshold`, traced around each
    // region, simplified to within `tolerancePixels`, and mapped to local units by
    // `pixelsPerUnit` about `pivot` (normalised, (0.5, 0.5) is the centre). A sprite with no
    // opaque pixel leaves no path (and logs a warning). `alphaAt` is called only during the call.
    void SetPathsFromAlpha(int width, int height, const std::function<float(int x, int y)>& alphaAt,
                           float pixelsPerUnit, const Vector2& pivot, float alphaThreshold = 0.5f,
                           float tolerancePixels = 1.0f);

protected:
    void BuildParts(const Affine2D& toBody, std::vector<ShapePart2D>& out) const override;
    void ApplyDefaultSize(const Rect& localRect) override;

private:
    void PathsChanged();
    std::vector<std::vector<Vector2>> paths_{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
    // Convex pieces of paths_ in local space, cached until the paths change.
    mutable std::vector<std::vector<Vector2>> pieces_;
    mutable bool piecesValid_ = false;
};

}  // namespace engine
