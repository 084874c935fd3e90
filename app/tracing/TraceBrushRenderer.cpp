/*
 * Converts brush positions in picture pixels into quads in a 0..1 space and draws them into the
 * mask target. The line methods space out stamp centres, DrawStamps builds one mesh from them, and
 * DrawMesh submits it; DrawHole takes the same path for a single stamp with its own mesh. Clearing
 * is deferred to Update, which wipes the target before OnUpdate runs, so that anything drawn from
 * that callback lands on the cleared mask. Init, a target, and an image size above zero are needed
 * before stamps appear.
 */
#include "app/tracing/TraceBrushRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/core/Object.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace TraceCurve {

using engine::Vector2;
using engine::Vector3;

namespace {

// The order is top-left, top-right, bottom-right, bottom-left and must match the corner order in
// AddStamp, or the brush texture comes out flipped or twisted.
const std::vector<Vector2> QUAD_UV = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

// Four vertices per stamp, triangles 0-1-2 and 2-3-0 of each.
void FillStampMesh(engine::Mesh& mesh, std::vector<Vector3> vertices) {
    const size_t stamps = vertices.size() / 4;
    std::vector<Vector2> uv;
    std::vector<engine::Color> colors(vertices.size(), engine::Color::white);
    std::vector<int> triangles;
    uv.reserve(vertices.size());
    triangles.reserve(stamps * 6);
    for (size_t i = 0; i < stamps; ++i) {
        uv.insert(uv.end(), QUAD_UV.begin(), QUAD_UV.end());
        // Index of the stamp's first vertex: the second stamp has b = 4 and triangles 4-5-6 and
        // 6-7-4.
        const int b = int(i * 4);
        triangles.insert(triangles.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
    }
    mesh.Clear();
    mesh.SetVertices(std::move(vertices));
    mesh.SetUV(std::move(uv));
    mesh.SetColors(std::move(colors));
    mesh.SetTriangles(triangles);
}

}  // namespace

TraceBrushRenderer::~TraceBrushRenderer() {
    if (mesh) engine::Object::Destroy(mesh.get());
    if (quadMesh) engine::Object::Destroy(quadMesh.get());
}

void TraceBrushRenderer::Init(int quality, engine::Material* brushMaterial) {
    // DrawLine and DrawLines divide by this value, so it is kept at 1 or more.
    renderTextureQuality = std::max(quality, 1);
    brush = brushMaterial;
    commandBuffer.name = "ObjectRenderer";
    engine::Mesh& quad = engine::NewObject<engine::Mesh>();
    quad.MarkDynamic();
    FillStampMesh(quad, {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}});
    quadMesh = &quad;
}

void TraceBrushRenderer::Update() {
    // Further calls within one engine frame stop here, so OnUpdate is not run twice.
    if (lastFrameId == engine::Time::frameCount) return;
    lastFrameId = engine::Time::frameCount;
    if (isFirstFrame) {
        ClearTarget(engine::Color::clear);
        isFirstFrame = false;
    }
    if (OnUpdate) OnUpdate();
}

void TraceBrushRenderer::Fill() {
    // Full red is full coverage in the one-channel mask.
    ClearTarget(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
}

void TraceBrushRenderer::ClearTarget(engine::Color color) {
    if (!rti) return;
    commandBuffer.Clear();
    commandBuffer.SetRenderTarget(rti.get());
    commandBuffer.ClearRenderTarget(false, true, color);
    engine::Graphics::ExecuteCommandBuffer(commandBuffer);
}

// Brush texture size times the scale, in picture pixels. Without a texture the base size is 1 x 1.
Vector2 TraceBrushRenderer::StampSize() const {
    engine::Texture* texture = brush ? brush->mainTexture() : nullptr;
    const float w = texture ? float(texture->width()) : 1.0f;
    const float h = texture ? float(texture->height()) : 1.0f;
    return {w * brushScale.x, h * brushScale.y};
}

void TraceBrushRenderer::AddStamp(std::vector<Vector3>& vertices, Vector2 center) const {
    // The size is a divisor below, so an unset image yields no vertices.
    if (imageSize.x <= 0.0f || imageSize.y <= 0.0f) return;
    const Vector2 size = StampSize();
    // Corners become fractions of the picture. A 20 x 20 stamp centred at (100, 50) on a 200 x 100
    // picture spans 0.45 to 0.55 across and 0.4 to 0.6 up.
    const float left = (center.x - size.x / 2.0f) / imageSize.x;
    const float bottom = (center.y - size.y / 2.0f) / imageSize.y;
    const float right = left + size.x / imageSize.x;
    const float top = bottom + size.y / imageSize.y;
    vertices.insert(vertices.end(), {{left, top, 0}, {right, top, 0}, {right, bottom, 0}, {left, bottom, 0}});
}

void TraceBrushRenderer::DrawMesh(engine::Mesh& stamps) {
    if (!rti || !brush) return;
    commandBuffer.Clear();
    commandBuffer.SetRenderTarget(rti.get());
    // This projection maps 0..1 onto the whole target, so the stamps' fractions hold whatever the
    // mask resolution is.
    commandBuffer.SetViewProjectionMatrices(engine::Matrix4x4::identity,
                                            engine::Matrix4x4::Ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f));
    commandBuffer.DrawMesh(stamps, engine::Matrix4x4::identity, *brush);
    engine::Graphics::ExecuteCommandBuffer(commandBuffer);
}

void TraceBrushRenderer::DrawStamps(const std::vector<Vector2>& centers) {
    std::vector<Vector3> vertices;
    vertices.reserve(centers.size() * 4);
    for (Vector2 c : centers) AddStamp(vertices, c);
    // Stored before the early return, so a run that yields no stamps reports 0.
    lastStampCount_ = int(vertices.size() / 4);
    if (vertices.empty()) return;
    // Made on the first run that has stamps, then refilled by later ones.
    if (!mesh) {
        engine::Mesh& made = engine::NewObject<engine::Mesh>();
        made.MarkDynamic();
        mesh = &made;
    }
    FillStampMesh(*mesh, std::move(vertices));
    DrawMesh(*mesh);
}

void TraceBrushRenderer::DrawHole(Vector2 drawPosition) {
    // Using the separate quad leaves the mesh of the last run untouched.
    if (!quadMesh) return;
    std::vector<Vector3> vertices;
    AddStamp(vertices, drawPosition);
    if (vertices.empty()) return;
    lastStampCount_ = 1;
    FillStampMesh(*quadMesh, std::move(vertices));
    DrawMesh(*quadMesh);
}

void TraceBrushRenderer::DrawLine(Vector2 a, Vector2 b) {
    const float distance = (b - a).magnitude() / float(renderTextureQuality);
    // The cap is applied while the value is still a float, because converting an oversized float
    // to int is undefined. A NaN or infinite length gives one stamp.
    const int n =
        std::clamp(std::isfinite(distance) ? int(std::min(distance, float(MAX_STAMPS))) : 1, 1, MAX_STAMPS);
    std::vector<Vector2> centers;
    centers.reserve(size_t(n));
    // Stamps start at a and stop short of b. A 10-pixel line at quality 2 gets five, at 0, 0.2,
    // 0.4, 0.6 and 0.8 of the way.
    for (int i = 0; i < n; ++i) centers.push_back(a + (b - a) * (float(i) / float(n)));
    DrawStamps(centers);
}

void TraceBrushRenderer::DrawLines(const std::vector<Vector2>& lines) {
    if (lines.size() < 2) return;
    std::vector<int> counts(lines.size() - 1);
    // A 64-bit sum, since many segments can each contribute up to MAX_STAMPS.
    long long total = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const float distance = (lines[i + 1] - lines[i]).magnitude() / float(renderTextureQuality);
        const float clamped =
            std::isfinite(distance) ? std::min(std::max(distance, 1.0f), float(MAX_STAMPS)) : 1.0f;
        counts[i] = int(clamped);
        total += counts[i];
    }
    // A run that needs more than the cap is thinned evenly, so the mesh never overflows and the
    // whole run still shows.
    if (total > MAX_STAMPS) {
        const double ratio = double(MAX_STAMPS) / double(total);
        // Two segments of 16384 stamps total 32768, so the ratio is 0.5 and each keeps 8192.
        // Raising small counts to 1 can push the sum over the cap again, hence the size checks in
        // the loops below.
        for (int& count : counts) count = std::max(1, int(count * ratio));
    }
    std::vector<Vector2> centers;
    centers.reserve(size_t(std::min<long long>(total, MAX_STAMPS)));
    for (size_t i = 0; i + 1 < lines.size() && int(centers.size()) < MAX_STAMPS; ++i) {
        const Vector2 a = lines[i], d = lines[i + 1] - lines[i];
        // Each segment leaves out its own end, so a joint is stamped once, as the start of the
        // following segment.
        for (int k = 0; k < counts[i] && int(centers.size()) < MAX_STAMPS; ++k)
            centers.push_back(a + d * (float(k) / float(counts[i])));
    }
    DrawStamps(centers);
}

}  // namespace TraceCurve
