/*
 * Supplies the default behaviour of a drawable canvas element: finding its canvas, its place in
 * the drawing order, its pointer test and its quad. Canvas lookup and pointer test both climb the
 * parent chain from the graphic's own object. Nothing is drawn here: setters mark dirty flags, and
 * PopulateDraw produces vertices on request.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

void Graphic::SetColor(Color value) {
    // An equal colour leaves the flags alone. A new one dirties the vertices, not the material,
    // because PopulateDraw writes the colour into each vertex.
    if (value == color_) return;
    color_ = value;
    SetVerticesDirty();
}

Material* Graphic::materialForRendering() const {
    return material.get();
}

RectTransform* Graphic::rectTransform() const {
    // Null when the object has a plain Transform; Raycast and PopulateDraw check for that.
    return dynamic_cast<RectTransform*>(&transform());
}

Canvas* Graphic::canvas() const {
    for (const Transform* at = &transform(); at; at = at->parent()) {
        for (Canvas* found : at->gameObject().GetComponents<Canvas>()) {
            // A disabled canvas is passed over and the search goes on upwards, so the result can
            // change when a canvas is toggled.
            if (found->enabled()) return found;
        }
    }
    return nullptr;
}

int Graphic::depth() const {
    Canvas* own = canvas();
    if (!own || !isActiveAndEnabled()) return -1;
    // The whole order is gathered and searched on each call, so the cost grows with the number of
    // graphics; avoid calling this in loops. The third graphic in the list gets 2.
    std::vector<Graphic*> order;
    const_cast<Canvas&>(own->sortingCanvas()).GraphicsInDrawOrder(order);
    auto it = std::find(order.begin(), order.end(), this);
    return it == order.end() ? -1 : int(it - order.begin());
}

bool Graphic::Raycast(Vector2 screenPoint, Camera* eventCamera) const {
    if (!isActiveAndEnabled()) return false;
    const RectTransform* rect = rectTransform();
    if (!rect || !RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera))
        return false;
    // Cleared once a group that ignores its parents has been passed. From then on groups higher up
    // are skipped, but other filters, such as masks, can still reject the point.
    bool groupsApply = true;
    for (const Transform* at = &transform(); at; at = at->parent()) {
        bool ignoreAbove = false;
        for (auto& component : at->gameObject().components()) {
            if (!component->IsEnabledSelf()) continue;
            auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(component.get());
            if (!filter) continue;
            if (auto* group = dynamic_cast<const CanvasGroup*>(component.get())) {
                if (!groupsApply) continue;
                if (group->ignoreParentGroups) ignoreAbove = true;
            }
            if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        }
        // Applied only after all components of this object were visited, so several groups on one
        // object count whatever their order.
        if (ignoreAbove) groupsApply = false;
    }
    return true;
}

void Graphic::PopulateDraw(VertexHelper& vertices) const {
    // Clearing comes first, so a graphic without a rect ends up with no vertices, not with old
    // ones.
    vertices.Clear();
    const RectTransform* rect = rectTransform();
    if (!rect) return;
    const Rect r = rect->rect();
    const Color32 tint(color_);
    // Corners run around the rect from (xMin, yMin) through (xMin, yMax), with texture coordinates
    // from 0 to 1 across it. Positions are in the rect's local space, so moving the object does
    // not change them.
    std::array<UIVertex, 4> quad = {
        UIVertex{Vector3(r.xMin(), r.yMin(), 0.0f), tint, Vector2(0.0f, 0.0f)},
        UIVertex{Vector3(r.xMin(), r.yMax(), 0.0f), tint, Vector2(0.0f, 1.0f)},
        UIVertex{Vector3(r.xMax(), r.yMax(), 0.0f), tint, Vector2(1.0f, 1.0f)},
        UIVertex{Vector3(r.xMax(), r.yMin(), 0.0f), tint, Vector2(1.0f, 0.0f)},
    };
    vertices.AddUIVertexQuad(quad);
}

}  // namespace engine

ENGINE_REFLECT(engine::Graphic, "engine.Graphic") {
    using T = engine::Graphic;
    type.Base<engine::Behaviour>();
    // Colour goes through its setter, so a write by reflection also dirties the vertices; the two
    // plain fields below set no flag.
    type.Property("color", &T::color, &T::SetColor);
    type.Field("raycastTarget", &T::raycastTarget);
    type.Field("material", &T::material);
}
