#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

}  // namespace engine

ENGINE_REFLECT(engine::VerticalLayoutGroup, "engine.VerticalLayoutGroup") {
    type.Base<engine::HorizontalOrVerticalLayoutGroup>();
}
