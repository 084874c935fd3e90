/*
 * Runs the shared row-or-column layout with isVertical false, so axis 0 adds the children up and
 * axis 1 takes the largest.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Refills the child list the other passes read, so it comes first.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

}  // namespace engine

ENGINE_REFLECT(engine::HorizontalLayoutGroup, "engine.HorizontalLayoutGroup") {
    type.Base<engine::HorizontalOrVerticalLayoutGroup>();
}
