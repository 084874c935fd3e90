/*
 * Computes the size totals of a row or column, then divides the group's actual size among its
 * children. CalcAlongAxis stores the min, preferred and flexible totals of one axis and
 * SetChildrenAlongAxis reads them back, so an axis must be calculated before it is placed. Both
 * take the figures for a child from GetChildSizes with the same flags, which keeps totals and
 * placement in agreement. Axis 0 is x and axis 1 is y.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (controlSize) {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        min = child.sizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    }
    // Only the flexible size is raised, so a child whose size is not controlled gets a larger cell
    // and is aligned inside it, not stretched.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = float(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // Across the row the biggest child counts; along it they add up.
    const bool across = isVertical != (axis == 1);
    // Starting from the padding makes a group without children report just its padding.
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    const auto& children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float scale = useScale ? child->localScale()[axis] : 1.0f;
        if (across) {
            totalMin = std::max(min * scale + combinedPadding, totalMin);
            totalPreferred = std::max(preferred * scale + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            // Spacing is added after every child and the last one is taken off below: three
            // children of 10 with spacing 5 give 45, then 40.
            totalMin += min * scale + spacing;
            totalPreferred += preferred * scale + spacing;
            totalFlexible += flexible;
        }
    }
    if (!across && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // A preferred total below the min total would turn the interpolation range in
    // SetChildrenAlongAxis negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* self = rect();
    if (!self) return;
    const float size = self->rect().size()[axis];
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool across = isVertical != (axis == 1);
    const float combinedPadding = float(axis == 0 ? padding.horizontal() : padding.vertical());
    // A copy, because reversing must not disturb the stored sibling order.
    std::vector<RectTransform*> children = rectChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());

    if (across) {
        const float innerSize = size - combinedPadding;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            const float scale = useScale ? child->localScale()[axis] : 1.0f;
            // With a size of 100 and padding of 20, a child with min 20 and preferred 50 gets 50,
            // or the full 80 if it is flexible. If the inner size is below min, the child keeps
            // min and overflows.
            const float required = Mathf::Clamp(innerSize, min, flexible > 0.0f ? size : preferred);
            const float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required, scale);
            } else {
                // Aligns the unchanged child within its cell: a child of 50 in a cell of 80,
                // centred, moves by 15.
                const float inCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildPositionAlongAxis(*child, axis, start + inCell, scale);
            }
        }
        return;
    }

    float position = float(axis == 0 ? padding.left : padding.top);
    float flexibleShare = 0.0f;
    // With size 200, preferred total 140 and flexible sizes 1 and 2, the surplus of 60 gives a
    // share of 20, so the children grow by 20 and 40. With nothing flexible, the surplus moves the
    // whole block by the alignment instead.
    const float surplus = size - TotalPreferred(axis);
    if (surplus > 0.0f) {
        if (TotalFlexible(axis) == 0.0f) {
            // The stored total includes the padding and GetStartOffset accounts for padding
            // itself, so it is taken out here.
            position = GetStartOffset(axis, TotalPreferred(axis) - combinedPadding);
        } else {
            flexibleShare = surplus / TotalFlexible(axis);
        }
    }
    // Between min and preferred sizes, every child grows by the same fraction.
    float towardsPreferred = 0.0f;
    // Equal totals would divide by zero; the fraction then stays 0 and the children start from
    // min. Otherwise, size 150 between totals of 100 and 200 gives 0.5, and a child with min 20
    // and preferred 60 gets 40.
    if (TotalMin(axis) != TotalPreferred(axis)) {
        towardsPreferred = Mathf::Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
    }
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float scale = useScale ? child->localScale()[axis] : 1.0f;
        const float childSize = Mathf::Lerp(min, preferred, towardsPreferred) + flexible * flexibleShare;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, position, childSize, scale);
        } else {
            const float inCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildPositionAlongAxis(*child, axis, position + inCell, scale);
        }
        // Advances by the scaled cell, not by the child's own size, so children that are not
        // resized still keep their share of the row.
        position += childSize * scale + spacing;
    }
}

}  // namespace engine

ENGINE_REFLECT(engine::HorizontalOrVerticalLayoutGroup, "engine.HorizontalOrVerticalLayoutGroup") {
    using T = engine::HorizontalOrVerticalLayoutGroup;
    type.Base<engine::LayoutGroup>();
    type.Field("spacing", &T::spacing);
    type.Field("childForceExpandWidth", &T::childForceExpandWidth);
    type.Field("childForceExpandHeight", &T::childForceExpandHeight);
    type.Field("childControlWidth", &T::childControlWidth);
    type.Field("childControlHeight", &T::childControlHeight);
    type.Field("childScaleWidth", &T::childScaleWidth);
    type.Field("childScaleHeight", &T::childScaleHeight);
    type.Field("reverseArrangement", &T::reverseArrangement);
}
