/*
 * Draws a texture as a single quad over the rect and can size the rect to the texture's pixels.
 */
#include "engine/ui/RawImage.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::SetNativeSize() {
    const Texture* t = texture.get();
    RectTransform* rt = rectTransform();
    if (!t || !rt) return;
    // Putting both anchors on one point makes the parent's span zero, so sizeDelta is the full
    // size. A 256x128 texture with a uvRect 0.5 wide and 1 high gives 128x128.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({t->image().Width() * uvRect.width, t->image().Height() * uvRect.height});
}

void RawImage::PopulateDraw(VertexHelper& vh) const {
    // Cleared before the early return, so a graphic without a rect transform leaves no old
    // geometry behind.
    vh.Clear();
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const Color32 c = color();
    vh.AddVert({r.xMin(), r.yMin(), 0}, c, {uvRect.xMin(), uvRect.yMin()});
    vh.AddVert({r.xMin(), r.yMax(), 0}, c, {uvRect.xMin(), uvRect.yMax()});
    vh.AddVert({r.xMax(), r.yMax(), 0}, c, {uvRect.xMax(), uvRect.yMax()});
    vh.AddVert({r.xMax(), r.yMin(), 0}, c, {uvRect.xMax(), uvRect.yMin()});
    // The two triangles share the diagonal from vertex 0 (bottom-left) to vertex 2 (top-right).
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

}  // namespace engine

ENGINE_REFLECT(engine::RawImage, "engine.RawImage") {
    using T = engine::RawImage;
    type.Base<engine::MaskableGraphic>();
    type.Field("texture", &T::texture);
    type.Field("uvRect", &T::uvRect);
}
