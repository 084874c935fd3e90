#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/RaycastHit.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "libs/meshpaint/PaintBrush.h"

namespace libs::meshpaint {

// A paintable copy of the main texture of the MeshRenderer on the same object, drawn in its
// place through the renderer's own material. The mesh of the MeshFilter beside it maps world
// points to texture coordinates (UV0, origin bottom-left). Erasing writes back the pixels the
// texture had when the canvas was made, over the whole footprint of the brush. Every operation returns
// whether a texel changed place under the brush (false for a point off the mesh or a stamp wholly outside the
// texture).
class PaintCanvas : public engine::Behaviour {
public:
    // Side of the white texture made when the renderer's material has none, texels.
    int textureSize = 256;
    // How far from the mesh a world point may lie and still count as on it, world units.
    float surfaceTolerance = 0.01f;

    void Awake() override;

    // By a ray-cast hit: the hit's texture coordinate when it comes from a non-convex mesh
    // collider, else the nearest surface point to the hit point.
    bool Paint(const PaintBrush& brush, const engine::RaycastHit& hit) { return ByHit(brush, hit, false); }
    bool Erase(const PaintBrush& brush, const engine::RaycastHit& hit) { return ByHit(brush, hit, true); }
    // At a world point that lies on the mesh (within surfaceTolerance).
    bool PaintAtWorldPoint(const PaintBrush& brush, engine::Vector3 point) {
        return ByPoint(brush, point, false);
    }
    bool EraseAtWorldPoint(const PaintBrush& brush, engine::Vector3 point) {
        return ByPoint(brush, point, true);
    }
    // At the point of the mesh's surface nearest to a world point, wherever that point is.
    bool PaintNearestTriangleSurface(const PaintBrush& brush, engine::Vector3 point) {
        return ByNearest(brush, point, false);
    }
    bool EraseNearestTriangleSurface(const PaintBrush& brush, engine::Vector3 point) {
        return ByNearest(brush, point, true);
    }
    // At a texture coordinate (0..1 on both axes).
    bool PaintUV(const PaintBrush& brush, engine::Vector2 uv) { return Stamp(brush, uv, false); }
    bool EraseUV(const PaintBrush& brush, engine::Vector2 uv) { return Stamp(brush, uv, true); }

    // The nearest surface point's texture coordinate and its distance (world units); false when
    // the object has no mesh with UVs.
    bool NearestUV(engine::Vector3 worldPoint, engine::Vector2& uv, float& distance) const;

    // The painted texture (null until the canvas is made) and the pixels erasing restores.
    engine::Texture2D* texture() const { return texture_.get(); }
    const engine::Image& originalPixels() const { return original_; }
    bool initialized() const { return texture_ != nullptr; }

private:
    void Initialize();
    bool ByHit(const PaintBrush& brush, const engine::RaycastHit& hit, bool erase);
    bool ByPoint(const PaintBrush& brush, engine::Vector3 point, bool erase);
    bool ByNearest(const PaintBrush& brush, engine::Vector3 point, bool erase);
    bool Stamp(const PaintBrush& brush, engine::Vector2 uv, bool erase);

    std::shared_ptr<engine::Texture2D> texture_;
    engine::Image original_;
};

}  // namespace libs::meshpaint
