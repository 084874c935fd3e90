#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/ILayoutGroup.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

// Base of the layout groups: places the active child rects of its object (those not ignoring
// layout) inside its rect minus `padding`, aligned by `childAlignment` when they need less room,
// and reports the room they need as its own layout sizes. Lengths are the object's rect units.
// A child placed by a group has its anchors on the group's top-left edges along each axis.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    ~LayoutGroup() override;
    void Awake() override;

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }
    int layoutPriority() const override { return 0; }

    // The children laid out in the last pass, in sibling order.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

protected:
    LayoutGroup();
    // The group's own rect; nullptr on an object without a RectTransform (the group is inert).
    RectTransform* rect() const;
    float TotalMin(int axis) const { return totalMin_[axis]; }
    float TotalPreferred(int axis) const { return totalPreferred_[axis]; }
    float TotalFlexible(int axis) const { return totalFlexible_[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Where content of `requiredSpace` (without padding) starts along an axis: the leading
    // padding plus the alignment's share of the room left over.
    float GetStartOffset(int axis, float requiredSpace) const;
    // 0, 0.5 or 1: the alignment's place along an axis (0 is left, or top).
    float GetAlignmentOnAxis(int axis) const;
    // Places a child `position` units from the leading edge (left or top) with `size` along the
    // axis, its scale taken into account; the second form keeps the child's own size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size,
                                  float scale = 1.0f);
    static void SetChildPositionAlongAxis(RectTransform& child, int axis, float position, float scale = 1.0f);

private:
    void CollectChildren();
    std::vector<RectTransform*> rectChildren_;
    Vector2 totalMin_;
    Vector2 totalPreferred_;
    Vector2 totalFlexible_;
};

}  // namespace engine
