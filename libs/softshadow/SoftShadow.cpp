/*
 * Draws a blurred silhouette of another graphic by stacking faint, shifted copies of its
 * triangles. PopulateBatches finds the source, collects its batches, works out the shifts and a
 * per-copy alpha, and emits one shadow batch for each source batch. Texture and material are
 * borrowed from the source, so the copies keep its shape. Nothing is cached here: the source is
 * looked up again on each call.
 */
#include "libs/softshadow/SoftShadow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Color32.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/reflect/TypeRegistry.h"

namespace libs::softshadow {

using engine::Graphic;
using engine::UIDrawBatch;
using engine::UIVertex;
using engine::Vector2;

namespace {

// Rings of eight copies each, plus the centre one: enough for a smooth falloff at UI sizes.
constexpr int BLUR_RINGS = 2;
constexpr int RING_COPIES = 8;

// A maskable graphic may give several batches, each with its own texture. Any other graphic fills
// one batch, whose texture is left at its default.
std::vector<UIDrawBatch> SourceBatches(const Graphic& src) {
    std::vector<UIDrawBatch> batches;
    if (auto* maskable = dynamic_cast<const engine::MaskableGraphic*>(&src)) {
        maskable->PopulateBatches(batches);
    } else {
        UIDrawBatch batch;
        src.PopulateDraw(batch.vertices);
        batches.push_back(std::move(batch));
    }
    return batches;
}

// Appends to what the target already holds, so base must be read before the first AddVert:
// triangle indices count from the copy's own first vertex.
void AppendShifted(engine::VertexHelper& to, const engine::VertexHelper& from, Vector2 shift, engine::Color tint) {
    const int base = to.currentVertCount();
    for (const UIVertex& v : from.vertices()) {
        UIVertex copy = v;
        copy.position.x += shift.x;
        copy.position.y += shift.y;
        // The source's own colour is dropped and only its alpha kept, so faded parts of the
        // graphic cast a fainter shadow.
        const engine::Color source = v.color;
        copy.color = engine::Color32(engine::Color(tint.r, tint.g, tint.b, tint.a * source.a));
        to.AddVert(copy);
    }
    const std::vector<int>& indices = from.indices();
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        to.AddTriangle(base + indices[i], base + indices[i + 1], base + indices[i + 2]);
}

}  // namespace

SoftShadow::SoftShadow() { raycastTarget = false; }

Graphic* SoftShadow::sourceGraphic() const {
    // Choosing the shadow itself counts as no source, since PopulateBatches would otherwise call
    // itself without end.
    if (Graphic* chosen = source.get()) return chosen == this ? nullptr : chosen;
    // The automatic choice passes over other SoftShadows too, so two shadows on one object both
    // copy the real graphic.
    for (Graphic* graphic : gameObject().GetComponents<Graphic>())
        if (graphic != this && !dynamic_cast<SoftShadow*>(graphic)) return graphic;
    return nullptr;
}

Vector2 SoftShadow::offset() const {
    // With the defaults, angle -45 and distance 5, the offset is about (3.54, -3.54).
    const float radians = angle * engine::Mathf::Deg2Rad;
    return {std::cos(radians) * distance, std::sin(radians) * distance};
}

engine::Texture* SoftShadow::mainTexture() const {
    // The cast gives null both for a missing source and for one that is not maskable, so either
    // case yields no texture.
    auto* src = dynamic_cast<const engine::MaskableGraphic*>(sourceGraphic());
    return src ? src->mainTexture() : nullptr;
}

engine::Material* SoftShadow::materialForRendering() const {
    // A material set on the shadow itself wins over the source's; the base class's choice is the
    // last resort.
    if (material.get()) return MaskableGraphic::materialForRendering();
    const Graphic* src = sourceGraphic();
    return src ? src->materialForRendering() : MaskableGraphic::materialForRendering();
}

// Walks the components in order, and whichever of the two comes first decides. A source on another
// object gives false, so it is never redrawn here.
bool SoftShadow::DrawnAfterSource(const Graphic& src) const {
    if (&src.gameObject() != &gameObject()) return false;
    for (const auto& component : gameObject().components()) {
        if (component.get() == &src) return true;
        if (component.get() == this) return false;
    }
    return false;
}

void SoftShadow::PopulateBatches(std::vector<UIDrawBatch>& out) const {
    const Graphic* src = sourceGraphic();
    if (!src || !src->isActiveAndEnabled()) return;
    const std::vector<UIDrawBatch> batches = SourceBatches(*src);
    const Vector2 centre = offset();
    engine::Color tint = shadowColor;
    tint.r *= color().r;
    tint.g *= color().g;
    tint.b *= color().b;
    tint.a *= color().a;

    // Copies spread over a disc of radius size / 2: each layer's alpha is set so the fully
    // covered middle adds up to the shadow's alpha, and the rim fades over `size`.
    std::vector<Vector2> shifts{centre};
    // A negative size counts as 0, which leaves only the centre copy and a hard edge.
    const float radius = std::max(0.0f, size) * 0.5f;
    if (radius > 0.0f) {
        for (int ring = 1; ring <= BLUR_RINGS; ++ring) {
            // Size 10 gives radius 5, with rings at 2.5 and 5.
            const float r = radius * float(ring) / float(BLUR_RINGS);
            for (int k = 0; k < RING_COPIES; ++k) {
                // The second ring is turned by half a step: ring 1 sits at 0, 45, 90 degrees and
                // so on, ring 2 at 22.5, 67.5 and so on, so the copies do not line up in spokes.
                const float a = (float(k) + 0.5f * float(ring - 1)) * 2.0f * engine::Mathf::PI / float(RING_COPIES);
                shifts.push_back(centre + Vector2(std::cos(a) * r, std::sin(a) * r));
            }
        }
    }
    engine::Color layer = tint;
    // Stacked layers multiply what they let through, so each takes the n-th root of the wanted
    // transparency. Alpha 0.5 over 17 copies gives about 0.04 each, since 0.96 to the 17th is
    // about 0.5. The clamp stops just short of 1, where every copy would be opaque and the soft
    // rim would be lost.
    layer.a = 1.0f - std::pow(1.0f - std::clamp(tint.a, 0.0f, 0.999f), 1.0f / float(shifts.size()));

    for (const UIDrawBatch& batch : batches) {
        UIDrawBatch shadow;
        shadow.texture = batch.texture;
        for (const Vector2& shift : shifts) AppendShifted(shadow.vertices, batch.vertices, shift, layer);
        out.push_back(std::move(shadow));
    }
    // These must follow the shadow batches in out, because later batches cover earlier ones.
    if (DrawnAfterSource(*src)) {
        for (const UIDrawBatch& batch : batches) out.push_back(batch);
    }
}

ENGINE_REFLECT(SoftShadow, "libs.softshadow.SoftShadow") {
    type.Base<engine::MaskableGraphic>();
    type.Field("source", &SoftShadow::source);
    type.Field("size", &SoftShadow::size);
    type.Field("distance", &SoftShadow::distance);
    type.Field("angle", &SoftShadow::angle);
    type.Field("shadowColor", &SoftShadow::shadowColor);
}

}  // namespace libs::softshadow
