#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Places children in a grid of equal cells (`cellSize`, `spacing` apart, rect units), filling
// rows (or columns, by startAxis) from `startCorner`. Without a constraint as many cells fit
// across as the width allows; a constraint fixes the column or row count. The group's layout
// sizes are what its cells need, so a content size fitter can size it.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class GridAxis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner = Corner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCells();
};

}  // namespace engine
