#pragma once
#include <cstdint>
#include <span>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/RasterTarget.h"
#include "engine/render/Rasterizer.h"

namespace engine {

class Camera;
class Material;

// One vertex as renderers hand it over: in the local space of the draw's matrix.
struct DrawVertex {
    Vector3 position;
    Vector2 uv;  // texture space, 0..1 from the bottom-left
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector3 normal{0.0f, 0.0f, -1.0f};
    Vector2 uv2;
};

// Where and how one pass draws: the target, the view and projection, the camera (null for
// command lists and overlays) and the per-draw shader context. Renderers, command lists and the
// UI's draw providers all draw through it, so every draw goes through the shared Rasterizer.
class RenderContext {
public:
    RenderContext(RasterTarget& target, const Matrix4x4& view, const Matrix4x4& projection,
                  const Camera* camera = nullptr);

    RasterTarget& target() const { return *target_; }
    Rasterizer& rasterizer() const;
    const Camera* camera() const { return camera_; }
    const Matrix4x4& view() const { return view_; }
    const Matrix4x4& projection() const { return projection_; }
    const Matrix4x4& viewProjection() const { return viewProjection_; }
    void SetMatrices(const Matrix4x4& view, const Matrix4x4& projection);
    // The eye in world space: position and the axes of its view (from the inverse view matrix).
    Vector3 eyePosition() const { return eyePosition_; }
    Vector3 eyeForward() const { return eyeForward_; }
    bool orthographic() const { return orthographic_; }
    // Depth along the view for sorting (greater is further): view z, or the distance to the eye
    // in perspective.
    float SortDistance(Vector3 worldPoint) const;

    ShaderContext shaderContext;
    // Set by the pass around a masked sprite's draw; applied to every draw while enabled.
    StencilState stencil;
    // False while the depth buffer holds nothing but the far plane (no opaque draw yet), so depth
    // tests that would always pass are skipped.
    bool depthInUse = true;

    // Draws triangles (three indices each; an empty span means 0, 1, 2, ...) given in the local
    // space of `localToWorld`, with the material's shader and values. Depth test and write follow
    // `state`, and only where the target has a depth buffer.
    void Draw(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices,
              const Matrix4x4& localToWorld, const Material& material, RenderState state);
    // The same with a shader and properties of the caller's.
    void Draw(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices,
              const Matrix4x4& localToWorld, const Shader& shader, const ShaderProperties& properties,
              RenderState state);

private:
    RasterTarget* target_;
    const Camera* camera_;
    Matrix4x4 view_, projection_, viewProjection_;
    Vector3 eyePosition_, eyeForward_;
    bool orthographic_ = true;
    std::vector<RasterVertex> scratch_;
};

}  // namespace engine
