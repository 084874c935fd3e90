// Paints the panels the SDK stand-ins show (ads, banners, the consent dialog) above everything the
// app draws, from AdOverlay's plain data: a user sees a full-screen ad with a close button, a
// banner strip, or a dialog with accept and decline.
#include <cmath>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/FrameHooks.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderPass.h"
#include "sdk/common/AdOverlay.h"

namespace sdk::common {
namespace {

using engine::Color;
using engine::DrawVertex;
using engine::Rect;
using engine::Vector3;

void AddQuad(std::vector<DrawVertex>& vertices, std::vector<uint32_t>& indices, const Rect& r, Color color, float z) {
    // Indices count from the vertices already present, so many shapes can share one pair of lists
    // and a single draw.
    uint32_t base = uint32_t(vertices.size());
    Vector3 corners[] = {{r.x, r.y, z}, {r.x, r.y + r.height, z}, {r.x + r.width, r.y + r.height, z}, {r.x + r.width, r.y, z}};
    for (auto& corner : corners) {
        DrawVertex v;
        v.position = corner;
        v.color = color;
        vertices.push_back(v);
    }
    // Clockwise on screen, the rasterizer's front face.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

// An "X" of two bars across a square button, so the close button reads without text.
void AddCross(std::vector<DrawVertex>& vertices, std::vector<uint32_t>& indices, const Rect& r, Color color, float z) {
    // A button 100 pixels wide gets bars 12 thick, with ends 25 in from its edges.
    const float inset = r.width * 0.25f, thickness = r.width * 0.12f;
    const float x0 = r.x + inset, x1 = r.x + r.width - inset, y0 = r.y + inset, y1 = r.y + r.height - inset;
    auto bar = [&](float ax, float ay, float bx, float by) {
        float dx = bx - ax, dy = by - ay, length = std::sqrt(dx * dx + dy * dy);
        // (nx, ny) is perpendicular to the bar and half its thickness long, so the corners lie
        // evenly on both sides of the line. The two ends must differ, or the length divided by is
        // zero.
        float nx = -dy / length * thickness * 0.5f, ny = dx / length * thickness * 0.5f;
        uint32_t base = uint32_t(vertices.size());
        Vector3 corners[] = {{ax + nx, ay + ny, z}, {bx + nx, by + ny, z}, {bx - nx, by - ny, z}, {ax - nx, ay - ny, z}};
        for (auto& corner : corners) {
            DrawVertex v;
            v.position = corner;
            v.color = color;
            vertices.push_back(v);
        }
        // Each triangle is listed in both windings, so the bars show whichever way round counts as
        // the front.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u, 0u, 2u, 1u, 0u, 3u, 2u}) indices.push_back(base + i);
    };
    bar(x0, y0, x1, y1);
    bar(x0, y1, x1, y0);
}

// The colour goes by the button's name, not its label; a name without a branch here gets the last
// colour.
Color ButtonColor(const std::string& name) {
    if (name == "close") return {0.85f, 0.25f, 0.25f, 1.0f};
    if (name == "accept") return {0.35f, 0.7f, 0.4f, 1.0f};
    if (name == "decline") return {0.6f, 0.6f, 0.6f, 1.0f};
    return {0.9f, 0.6f, 0.2f, 1.0f};
}

void DrawPanels(engine::RenderContext& context) {
    // Built at the first draw rather than during static initialisation, then kept for later
    // frames.
    static engine::Material material("Sprites/Default");
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    // All quads lie at z 0 in one draw, so the order they are added decides what covers what.
    // Panels come bottom to top, and each one's buttons follow its background.
    for (const OverlayPanel& panel : AdOverlay::VisiblePanels()) {
        switch (panel.kind) {
            case OverlayPanelKind::FullScreenAd:
                AddQuad(vertices, indices, panel.rect, {0.18f, 0.12f, 0.3f, 1.0f}, 0);
                // The inner box is centred: margins of 0.2 at each side leave 0.6 of the width,
                // and 0.25 above and below leave half the height.
                AddQuad(vertices, indices,
                        Rect{panel.rect.x + panel.rect.width * 0.2f, panel.rect.y + panel.rect.height * 0.25f,
                             panel.rect.width * 0.6f, panel.rect.height * 0.5f},
                        {0.95f, 0.8f, 0.35f, 1.0f}, 0);
                break;
            case OverlayPanelKind::Dialog:
                // Half-transparent black, oversized so that the screen size need not be asked. It
                // goes before the dialog's box, so it dims the panels added earlier but not the
                // box itself.
                AddQuad(vertices, indices, Rect{0, 0, 100000, 100000}, {0.0f, 0.0f, 0.0f, 0.5f}, 0);
                AddQuad(vertices, indices, panel.rect, {1.0f, 0.97f, 0.9f, 1.0f}, 0);
                break;
            case OverlayPanelKind::Banner:
                AddQuad(vertices, indices, panel.rect, {0.25f, 0.45f, 0.8f, 1.0f}, 0);
                break;
        }
        for (const OverlayButton& button : panel.buttons) {
            AddQuad(vertices, indices, button.rect, ButtonColor(button.name), 0);
            // Added after the button's quad, or the quad would cover it.
            if (button.name == "close") AddCross(vertices, indices, button.rect, {1, 1, 1, 1}, 0);
        }
    }
    if (vertices.empty()) return;
    engine::RenderState state;
    context.Draw(vertices, indices, engine::Matrix4x4::identity, material, state);
}

bool registered = false;

// Runs in every render phase; the flag keeps it from adding another provider each frame.
void EnsureRegistered() {
    if (registered) return;
    registered = true;
    engine::RenderPass::AddDrawProvider(engine::DrawProvider{nullptr, [](std::vector<engine::OverlayItem>& items) {
        // Visibility is tested whenever the provider is called, so it can stay registered while no
        // panel shows and then adds no item.
        if (!AdOverlay::VisiblePanels().empty()) items.push_back({1 << 20, [](engine::RenderContext& c) { DrawPanels(c); }});
    }});
}

// The render pass forgets its providers on a statics reset; the next render phase adds ours again.
[[maybe_unused]] const int renderHook =
    engine::FrameHooks::Add(engine::FramePhase::Render, [] { EnsureRegistered(); }, -40, "sdk overlay drawing");

}  // namespace

// If the flag stayed true, EnsureRegistered would return early and the panels would no longer be
// drawn after a reset.
ENGINE_STATICS_RESET(AdOverlayDrawing) { registered = false; }

}  // namespace sdk::common
