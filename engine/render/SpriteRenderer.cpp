/*
 * Builds a sprite's triangles in local space and submits them under the object's world matrix.
 * Render rebuilds the vertex and index buffers on each draw through BuildGeometry, which emits one
 * quad in simple mode or a three-by-three grid of patches in sliced mode. The bounds methods
 * repeat the sliced placement and the flips, so a change to pivot or flip handling has to be made
 * in both places.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void SpriteRenderer::SetSprite(Sprite* value) {
    sprite = Ref<Sprite>(value);
    // A 200x100 pixel rect at 100 pixels per unit gives a size of 2x1. A null sprite or sliced
    // mode leaves the old size as it was.
    if (value && drawMode == SpriteDrawMode::Simple) size = value->rect().size() / value->pixelsPerUnit();
}

Bounds SpriteRenderer::localBounds() const {
    Sprite* s = sprite.get();
    if (!s) return Bounds(Vector3::zero, Vector3::zero);
    Bounds b = s->bounds();
    if (drawMode == SpriteDrawMode::Sliced) {
        const Vector2 pivot = s->normalizedPivot();
        // The pivot sits at the local origin, so the centre is offset from it: size (4, 2) with
        // pivot (0, 0) puts the centre at (2, 1).
        b = Bounds(Vector3((0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f),
                   Vector3(size.x, size.y, 0.0f));
    }
    // Mirroring about the origin moves the centre but keeps the extents, so negating one
    // coordinate is enough.
    if (flipX) b.center.x = -b.center.x;
    if (flipY) b.center.y = -b.center.y;
    return b;
}

Bounds SpriteRenderer::bounds() const {
    return TransformBounds(localBounds(), transform().localToWorldMatrix());
}

void SpriteRenderer::BuildGeometry(std::vector<DrawVertex>& vertices, std::vector<uint32_t>& indices) const {
    // Cleared before the early return, so a missing sprite or texture yields empty buffers instead
    // of the last geometry.
    vertices.clear();
    indices.clear();
    Sprite* s = sprite.get();
    if (!s || !s->texture()) return;
    const float ppu = s->pixelsPerUnit();
    const Rect uv = s->uvRect();
    const Vector2 rectSize = s->rect().size();
    const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;

    float xs[4], ys[4], us[4], vs[4];
    int columns = 1, rows = 1;
    if (drawMode == SpriteDrawMode::Sliced) {
        const Vector2 pivot = s->normalizedPivot();
        const Vector4 border = s->border();
        const float x0 = -pivot.x * size.x, x1 = x0 + size.x;
        const float y0 = -pivot.y * size.y, y1 = y0 + size.y;
        float left = border.x / ppu, right = border.z / ppu, bottom = border.y / ppu, top = border.w / ppu;
        // Borders wider than the size shrink together, as the platform's slicing does.
        if (left + right > std::abs(size.x) && left + right > 0.0f) {
            // Borders of 1 and 3 units in a width of 2 give k = 0.5, so they become 0.5 and 1.5
            // and the middle column has no width.
            const float k = std::abs(size.x) / (left + right);
            left *= k, right *= k;
        }
        if (bottom + top > std::abs(size.y) && bottom + top > 0.0f) {
            const float k = std::abs(size.y) / (bottom + top);
            bottom *= k, top *= k;
        }
        const float tw = float(s->texture()->width()), th = float(s->texture()->height());
        xs[0] = x0, xs[1] = x0 + left, xs[2] = x1 - right, xs[3] = x1;
        ys[0] = y0, ys[1] = y0 + bottom, ys[2] = y1 - top, ys[3] = y1;
        // The uv cuts use the unshrunk pixel borders, so a squeezed border still shows its whole
        // strip of texture.
        us[0] = uv.xMin(), us[1] = uv.xMin() + border.x / tw, us[2] = uv.xMax() - border.z / tw,
        us[3] = uv.xMax();
        vs[0] = uv.yMin(), vs[1] = uv.yMin() + border.y / th, vs[2] = uv.yMax() - border.w / th,
        vs[3] = uv.yMax();
        columns = rows = 3;
    } else {
        // Here the pivot is in pixels, unlike the normalised one of the sliced branch, hence the
        // division.
        const Vector2 pivot = s->pivot() / ppu;
        xs[0] = -pivot.x, xs[1] = rectSize.x / ppu - pivot.x;
        ys[0] = -pivot.y, ys[1] = rectSize.y / ppu - pivot.y;
        us[0] = uv.xMin(), us[1] = uv.xMax();
        vs[0] = uv.yMin(), vs[1] = uv.yMax();
    }
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            DrawVertex v;
            // Only positions change sign; the uv stay with their vertices, which is what mirrors
            // the picture.
            v.position = {xs[i] * sx, ys[j] * sy, 0.0f};
            v.uv = {us[i], vs[j]};
            v.color = color;
            vertices.push_back(v);
        }
    }
    const uint32_t stride = uint32_t(columns + 1);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // Corners run a lower left, b lower right, c upper right, d upper left before any
            // flip. The first sliced patch has stride 4, so a = 0, b = 1, c = 5, d = 4.
            const uint32_t a = j * stride + i, b = a + 1, c = a + stride + 1, d = a + stride;
            indices.insert(indices.end(), {a, d, c, a, c, b});
        }
    }
}

void SpriteRenderer::Render(RenderContext& context) {
    Sprite* s = sprite.get();
    if (!s || !s->texture() || color.a <= 0.0f) return;
    BuildGeometry(vertices_, indices_);
    const Material& m = MaterialAt(0);
    ShaderProperties properties;
    m.CollectProperties(properties);
    // Set after the material's own properties so that the sprite's texture is the one drawn.
    properties.SetTexture(Material::MAIN_TEXTURE_ID(), s->texture()->Binding());
    RenderState state;
    state.blend = m.blendMode;
    // One flip reverses the triangles' winding, so culling would hide mirrored sprites.
    state.cull = CullMode::Off;
    state.depthTest = true;
    // Without depth writes, the transparent parts of a quad do not block what is drawn behind it
    // later.
    state.depthWrite = false;
    context.Draw(vertices_, indices_, transform().localToWorldMatrix(), m.shader(), properties, state);
}

ENGINE_REFLECT_ENUM(SpriteDrawMode, "engine.SpriteDrawMode", {{"Simple", 0}, {"Sliced", 1}});

ENGINE_REFLECT(SpriteRenderer, "engine.SpriteRenderer") {
    type.Base<Renderer>();
    type.Field("sprite", &SpriteRenderer::sprite);
    type.Field("color", &SpriteRenderer::color);
    type.Field("flipX", &SpriteRenderer::flipX);
    type.Field("flipY", &SpriteRenderer::flipY);
    type.Field("drawMode", &SpriteRenderer::drawMode);
    type.Field("size", &SpriteRenderer::size);
    type.Field("maskInteraction", &SpriteRenderer::maskInteraction);
}

}  // namespace engine
