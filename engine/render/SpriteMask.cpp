/*
 * Draws a sprite's shape into the stencil buffer without touching colour, and decides which
 * sorting positions the mask applies to. RenderMask builds a quad around the pivot and runs it
 * through a shader that discards low alpha, so the caller's reference value lands only where
 * fragments survive. Affects is a separate test on layer and order that does no drawing.
 */
#include "engine/render/SpriteMask.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderContext.h"
#include "engine/render/ShaderRegistry.h"

namespace engine {

namespace {
// Registers the shader on first use. Keeping the reference is sound because the registry never
// erases an entry.
const Shader& MaskShader() {
    static const Shader& shader = []() -> const Shader& {
        // Both ids are resolved once and captured, so fragments do not take the name table's lock.
        const int mainTex = PropertyToID("_MainTex");
        const int cutoff = PropertyToID("_Cutoff");
        return ShaderRegistry::Register(
            {"Hidden/SpriteMask", [mainTex, cutoff](const FragmentInput& in, const ShaderProperties& p,
                                                    const ShaderContext&, Color& out) {
                 const float a = p.SampleTexture(mainTex, in.uv).a;
                 // The cutoff itself is discarded: at 0.2, alpha 0.2 leaves no mark and 0.21 does.
                 // Even a cutoff of 0 drops fully transparent texels.
                 if (a <= p.GetFloat(cutoff, 0.2f)) return false;
                 out = {1.0f, 1.0f, 1.0f, 1.0f};
                 return true;
             }});
    }();
    return shader;
}

// Joins layer and order into one number in which the layer counts first: layer value 1 with order
// -5 gives 65531, still above layer value 0 with order 100. This holds while orders fit in 16
// signed bits.
long SortValue(int layerId, int order) {
    return long(SortingLayer::GetLayerValueFromID(layerId)) * 65536L + order;
}
}  // namespace

Bounds SpriteMask::bounds() const {
    Sprite* s = sprite.get();
    if (!s) return Bounds(transform().position(), Vector3::zero);
    return TransformBounds(s->bounds(), transform().localToWorldMatrix());
}

bool SpriteMask::Affects(int sortingLayerId, int order) const {
    if (!isCustomRangeActive) return true;
    const long value = SortValue(sortingLayerId, order);
    // The back end is excluded and the front end included: on one layer, back 0 and front 10 cover
    // orders 1 to 10.
    return value > SortValue(backSortingLayerID, backSortingOrder) &&
           value <= SortValue(frontSortingLayerID, frontSortingOrder);
}

void SpriteMask::RenderMask(RenderContext& context, uint8_t reference) {
    Sprite* s = sprite.get();
    if (!s || !s->texture()) return;
    const float ppu = s->pixelsPerUnit();
    const Rect uv = s->uvRect();
    const Vector2 p = s->pivot() / ppu, size = s->rect().size() / ppu;
    DrawVertex v[4];
    // Corners run bottom-left, top-left, top-right, bottom-right, and the index list depends on
    // that order. A 100 x 100 rect at 100 pixels per unit with a centred pivot spans -0.5 to 0.5
    // on both axes.
    v[0].position = {-p.x, -p.y, 0}, v[0].uv = {uv.xMin(), uv.yMin()};
    v[1].position = {-p.x, size.y - p.y, 0}, v[1].uv = {uv.xMin(), uv.yMax()};
    v[2].position = {size.x - p.x, size.y - p.y, 0}, v[2].uv = {uv.xMax(), uv.yMax()};
    v[3].position = {size.x - p.x, -p.y, 0}, v[3].uv = {uv.xMax(), uv.yMin()};
    static const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    ShaderProperties properties;
    properties.SetTexture(PropertyToID("_MainTex"), s->texture()->Binding());
    properties.SetFloat(PropertyToID("_Cutoff"), alphaCutoff);
    RenderState state;
    state.blend = BlendMode::Opaque;
    state.colorWrite = false;
    state.stencil.enabled = true;
    state.stencil.reference = reference;
    // Always with Replace stores the reference at each surviving fragment, whatever value was
    // there.
    state.stencil.compare = CompareFunction::Always;
    state.stencil.pass = StencilOp::Replace;
    // The context's own stencil setting is put aside for this draw and restored afterwards for the
    // draws that follow.
    const StencilState saved = context.stencil;
    context.stencil = {};
    context.Draw(v, indices, transform().localToWorldMatrix(), MaskShader(), properties, state);
    context.stencil = saved;
}

ENGINE_REFLECT(SpriteMask, "engine.SpriteMask") {
    type.Base<Renderer>();
    type.Field("sprite", &SpriteMask::sprite);
    type.Field("alphaCutoff", &SpriteMask::alphaCutoff);
    type.Field("isCustomRangeActive", &SpriteMask::isCustomRangeActive);
    type.Field("frontSortingLayerID", &SpriteMask::frontSortingLayerID);
    type.Field("frontSortingOrder", &SpriteMask::frontSortingOrder);
    type.Field("backSortingLayerID", &SpriteMask::backSortingLayerID);
    type.Field("backSortingOrder", &SpriteMask::backSortingOrder);
}

}  // namespace engine
