/*
 * Paints brush stamps into a mesh's main texture at run time. Initialize gives the material a
 * texture of the canvas's own and keeps the starting pixels in original_ for erasing. ByHit,
 * ByPoint and ByNearest each turn a place on the surface into a UV, taken from the hit or searched
 * for by NearestUV, and Stamp blends the brush into the texels around it. They return false when
 * nothing was painted.
 */
#include "libs/meshpaint/PaintCanvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace libs::meshpaint {
namespace {

using engine::Vector2;
using engine::Vector3;

// Closest point to p on triangle abc, as barycentric weights of a, b and c.
Vector3 ClosestBarycentric(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    // Tries corner a, corner b, edge ab, corner c, edge ac and edge bc in turn, and falls through
    // to the face. The dot products say which of these regions p projects into, and later tests
    // reuse the earlier ones.
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return {1, 0, 0};
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return {0, 1, 0};
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        // The fraction of the way from a to b: d1 = 1 and d3 = -3 give 0.25, so the weights are
        // 0.75, 0.25 and 0.
        const float v = d1 / (d1 - d3);
        return {1 - v, v, 0};
    }
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return {0, 0, 1};
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const float w = d2 / (d2 - d6);
        return {1 - w, 0, w};
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return {0, 1 - w, w};
    }
    const float denom = 1.0f / (va + vb + vc);
    const float v = vb * denom, w = vc * denom;
    return {1 - v - w, v, w};
}

}  // namespace

void PaintCanvas::Awake() {
    Initialize();
}

void PaintCanvas::Initialize() {
    // Makes repeated calls harmless. Stamp calls this too, so painting works even before Awake has
    // run.
    if (texture_) return;
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) {
        engine::Log::Error("PaintCanvas on " + gameObject().name + " has no MeshRenderer: nothing to paint");
        return;
    }
    engine::Material& material = renderer->material();
    engine::Texture* source = material.mainTexture();
    if (source && !source->image().Empty() && source->image().Format() == engine::ImageFormat::RGBA32) {
        original_ = source->image();
    } else {
        // A missing, empty or non-RGBA32 source gives a white square instead, its side held
        // between 1 and the largest an image may have.
        const int side = std::clamp(textureSize, 1, engine::Image::MAX_SIDE);
        original_ = engine::Image(side, side, engine::ImageFormat::RGBA32, {255, 255, 255, 255});
    }
    original_.ClearMips();
    texture_ = std::make_shared<engine::Texture2D>(original_);
    // The material gets a plain pointer, while texture_ holds the shared ownership.
    material.SetMainTexture(texture_.get());
}

// Checks every triangle in world space, so the cost grows with the mesh and the distance is in
// world units. Fails without a mesh, with a UV count that differs from the vertex count, or
// without a triangle at a finite distance.
bool PaintCanvas::NearestUV(Vector3 worldPoint, Vector2& uv, float& distance) const {
    auto* filter = GetComponent<engine::MeshFilter>();
    const engine::Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh) return false;
    const auto& vertices = mesh->vertices();
    const auto& uvs = mesh->uv();
    if (uvs.size() != vertices.size()) return false;
    const std::vector<int> triangles = mesh->triangles();
    const engine::Transform& own = transform();
    float best = std::numeric_limits<float>::infinity();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
        const Vector3 a = own.TransformPoint(vertices[i0]), b = own.TransformPoint(vertices[i1]),
                      c = own.TransformPoint(vertices[i2]);
        const Vector3 w = ClosestBarycentric(worldPoint, a, b, c);
        const Vector3 onSurface = a * w.x + b * w.y + c * w.z;
        const float d = Vector3::Distance(worldPoint, onSurface);
        // On a tie the earlier triangle wins, which decides the UV along a seam where two
        // triangles share an edge but not their UVs.
        if (d < best) {
            best = d;
            uv = uvs[i0] * w.x + uvs[i1] * w.y + uvs[i2] * w.z;
        }
    }
    distance = best;
    return std::isfinite(best);
}

// Uses the hit's own texture coordinate when the collider is a non-convex mesh with UVs and a
// triangle was hit. Other colliders carry no such UV, so the hit point is matched to the nearest
// surface, at whatever distance.
bool PaintCanvas::ByHit(const PaintBrush& brush, const engine::RaycastHit& hit, bool erase) {
    auto* mesh = dynamic_cast<const engine::MeshCollider*>(hit.collider.get());
    if (mesh && !mesh->convex() && hit.triangleIndex >= 0 && !mesh->sharedMesh().uv.empty()) {
        return Stamp(brush, hit.textureCoord, erase);
    }
    return ByNearest(brush, hit.point, erase);
}

bool PaintCanvas::ByPoint(const PaintBrush& brush, Vector3 point, bool erase) {
    Vector2 uv;
    float distance = 0;
    // Unlike ByNearest, refuses a point farther from the surface than surfaceTolerance.
    if (!NearestUV(point, uv, distance) || distance > surfaceTolerance) return false;
    return Stamp(brush, uv, erase);
}

bool PaintCanvas::ByNearest(const PaintBrush& brush, Vector3 point, bool erase) {
    Vector2 uv;
    float distance = 0;
    if (!NearestUV(point, uv, distance)) return false;
    return Stamp(brush, uv, erase);
}

bool PaintCanvas::Stamp(const PaintBrush& brush, Vector2 uv, bool erase) {
    Initialize();
    if (!texture_ || !std::isfinite(uv.x) || !std::isfinite(uv.y)) return false;
    engine::Image& pixels = texture_->pixels();
    const int width = pixels.Width(), height = pixels.Height();
    // At least half a texel, so a brush of size 0 still covers about one texel and the divisions
    // by radius are never by zero.
    const float radius = std::max(0.5f, brush.size * 0.5f);
    const float cx = uv.x * width, cy = uv.y * height;
    // Limits the work to the stamp's box, cut at the image's edges without wrapping: width 256,
    // uv.x 0.5 and size 16 give a centre of 128 and columns 120 to 136.
    const int x0 = std::max(0, int(std::floor(cx - radius))),
              x1 = std::min(width - 1, int(std::ceil(cx + radius)));
    const int y0 = std::max(0, int(std::floor(cy - radius))),
              y1 = std::min(height - 1, int(std::ceil(cy + radius)));
    const engine::Texture2D* shape = brush.texture.get();
    bool touched = false;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Texel centres, relative to the stamp's centre, in units of its radius.
            const float dx = (x + 0.5f - cx) / radius, dy = (y + 0.5f - cy) / radius;
            engine::Color ink = brush.color;
            float weight = 0;
            if (shape && shape->width() > 0) {
                // A texture fills the whole square from -1 to 1, which the next line maps to 0 to
                // 1; texels outside it are skipped.
                if (std::abs(dx) > 1 || std::abs(dy) > 1) continue;
                const engine::Color texel = shape->GetPixelBilinear(dx * 0.5f + 0.5f, dy * 0.5f + 0.5f);
                ink = ink * texel;
                weight = texel.a;
            } else {
                const float r = std::sqrt(dx * dx + dy * dy);
                // Softens the rim over one texel: the weight is 1 half a texel inside the radius,
                // 0.5 on it and 0 half a texel outside.
                weight = engine::Mathf::Clamp01((1.0f - r) * radius + 0.5f);
            }
            // Erasing ignores the colour's alpha, so a faint brush erases as fully as a strong
            // one.
            weight *= erase ? 1.0f : brush.color.a;
            if (weight <= 0) continue;
            touched = true;
            const engine::Color now = pixels.GetPixel(x, y);
            engine::Color next;
            if (erase) {
                // Hard-edged, so erasing with the brush that painted restores every texel it touched.
                next = original_.GetPixel(x, y);
            } else if (brush.blend == BlendMode::Replace) {
                // Replace has no soft rim: a weight of 0.4 leaves the texel as it is, while 0.5
                // makes it opaque ink.
                if (weight < 0.5f) continue;
                next = {ink.r, ink.g, ink.b, 1.0f};
            } else {
                next = engine::Color::Lerp(now, {ink.r, ink.g, ink.b, 1.0f}, weight);
                // Overrides the alpha that Lerp gave, so paint never makes a texel more
                // transparent: alpha 0.5 under a weight of 0.25 stays 0.5.
                next.a = std::max(now.a, weight);
            }
            pixels.SetPixel(x, y, engine::Color32(next));
        }
    }
    // Applied once for the whole stamp rather than per texel, and not at all when the stamp missed
    // the image.
    if (touched) texture_->Apply(false);
    return touched;
}

ENGINE_REFLECT(PaintCanvas, "libs.meshpaint.PaintCanvas") {
    type.Base<engine::Behaviour>();
    type.Field("textureSize", &PaintCanvas::textureSize);
    type.Field("surfaceTolerance", &PaintCanvas::surfaceTolerance);
}

}  // namespace libs::meshpaint
