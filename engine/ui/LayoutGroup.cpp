/*
 * Gathers the children a layout group arranges and supplies the arithmetic its subclasses share.
 * The horizontal input pass rebuilds the child list and later passes reuse it, so it must run
 * first. Subclasses store their totals per axis through SetLayoutInputForAxis, then place children
 * with the offset and placement helpers. Awake registers the group with the rebuilder and the
 * destructor removes it.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/ILayoutIgnorer.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

LayoutGroup::LayoutGroup() = default;

LayoutGroup::~LayoutGroup() {
    LayoutRebuilder::Untrack(*this);
}

void LayoutGroup::Awake() {
    LayoutRebuilder::Track(*this);
    if (!dynamic_cast<RectTransform*>(&transform())) {
        Log::Warning("A layout group on " + gameObject().HierarchyPath() +
                     " needs a RectTransform; it does nothing.");
    }
}

RectTransform* LayoutGroup::rect() const {
    return dynamic_cast<RectTransform*>(&transform());
}

void LayoutGroup::CollectChildren() {
    rectChildren_.clear();
    for (Transform* child : transform().children()) {
        auto* childRect = dynamic_cast<RectTransform*>(child);
        if (!childRect || !child->gameObject().activeInHierarchy()) continue;
        bool ignored = false;
        for (auto& component : child->gameObject().components()) {
            auto* ignorer = dynamic_cast<ILayoutIgnorer*>(component.get());
            // One enabled ignorer is enough to drop the child; a disabled one has no say.
            if (ignorer && component->IsEnabledSelf() && ignorer->ignoreLayout()) ignored = true;
        }
        if (!ignored) rectChildren_.push_back(childRect);
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // Relies on the enum running row by row in threes: MiddleRight is 5, so its column 2 gives 1
    // and its row 1 gives 0.5.
    const int anchor = int(childAlignment);
    return axis == 0 ? float(anchor % 3) * 0.5f : float(anchor / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpace) const {
    const float available = (rect() ? rect()->rect().size()[axis] : 0.0f) -
                            float(axis == 0 ? padding.horizontal() : padding.vertical());
    // Size 100 with padding 10 on both sides and 40 required leaves 40, so centred content starts
    // at 30. When content is too large the surplus is negative, and centred content spills over
    // both ends.
    const float surplus = available - requiredSpace;
    return float(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size, float scale) {
    const RectTransform::Edge edge = axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top;
    // The inset puts the scaled rect's leading edge at `position`; the pivot stays where it is.
    const float pivot = child.pivot()[axis];
    // The y pivot is measured from the bottom but the inset from the top, hence the flip.
    const float leading = axis == 0 ? pivot : 1.0f - pivot;
    // Scaling shrinks the rect around its pivot, so the unscaled inset must make up for it.
    // Position 10, size 100, pivot 0.5 and scale 0.5 give -15: the pivot lands at 35 and the
    // scaled edge at 10.
    const float inset = position + size * leading * scale - size * leading;
    child.SetInsetAndSizeFromParentEdge(edge, inset, size);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float position, float scale) {
    SetChildAlongAxis(child, axis, position, child.sizeDelta()[axis], scale);
}

}  // namespace engine

// GetAlignmentOnAxis computes with these values, so their order matters.
ENGINE_REFLECT_ENUM(engine::TextAnchor, "engine.TextAnchor",
                    {{"UpperLeft", 0},
                     {"UpperCenter", 1},
                     {"UpperRight", 2},
                     {"MiddleLeft", 3},
                     {"MiddleCenter", 4},
                     {"MiddleRight", 5},
                     {"LowerLeft", 6},
                     {"LowerCenter", 7},
                     {"LowerRight", 8}});

ENGINE_REFLECT(engine::RectOffset, "engine.RectOffset") {
    using T = engine::RectOffset;
    type.Field("left", &T::left);
    type.Field("right", &T::right);
    type.Field("top", &T::top);
    type.Field("bottom", &T::bottom);
}

ENGINE_REFLECT(engine::LayoutGroup, "engine.LayoutGroup") {
    using T = engine::LayoutGroup;
    type.Base<engine::Behaviour>();
    type.Field("padding", &T::padding);
    type.Field("childAlignment", &T::childAlignment);
}
