#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Places children in one row or column, `spacing` units apart. Along the row each child gets
// its min size, grows towards its preferred size as room allows and then shares what is left by
// its flexible size; across the row it fills the inner height up to its preferred size (its
// whole flexible room when flexible). With control off for an axis the group moves children
// but keeps their own size on it; force-expand makes every child at least flexible (1).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    // Lays the children out from the last to the first.
    bool reverseArrangement = false;

protected:
    // Totals of the children along `axis` for a row (isVertical false) or a column.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

}  // namespace engine
