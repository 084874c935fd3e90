/*
 * Computes the size a grid of equal cells asks for and then places the children in it. The input
 * methods turn the child count and constraint into columns and rows, and these into layout sizes
 * for axis 0 (horizontal) and axis 1 (vertical). The two Set methods both run SetCells, which
 * works out the grid again from the actual rect. The flexible vertical input reads the rect's
 * current width, so the horizontal layout must be settled before it.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/reflect/Codec.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Division rounded up: 7 children at 3 per line give (7 + 2) / 3 = 3 lines. A `per` of 0 or less
// returns the count, which avoids dividing by zero.
int CeilDiv(int count, int per) {
    return per <= 0 ? count : (count + per - 1) / per;
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base step runs before the children are counted.
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = int(rectChildren().size());
    // A constraint count below 1 is treated as 1, here and in the other methods.
    const int fixedCount = std::max(1, constraintCount);
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = fixedCount;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, fixedCount);
    } else {
        // Flexible grids can shrink to one column but prefer a roughly square shape: 10 children
        // prefer 4 columns, as the root of 10 is about 3.16.
        preferredColumns = int(std::ceil(std::sqrt(float(count))));
    }
    const float pad = float(padding.horizontal());
    // n cells have n - 1 gaps, so one spacing is taken off again. With padding 20, cells of 100
    // and spacing 10, three columns need 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * float(minColumns) - spacing.x,
                          pad + (cellSize.x + spacing.x) * float(preferredColumns) - spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = int(rectChildren().size());
    const int fixedCount = std::max(1, constraintCount);
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(count, fixedCount);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixedCount;
    } else {
        // Without a rect the width counts as 0, and the lower bound below still gives one column.
        const float width = rect() ? rect()->rect().width : 0.0f;
        // One spacing is added because the last cell needs no gap after it. Width 340 with padding
        // 20, cells of 100 and spacing 10 gives 330.001 / 110, so 3 columns. The 0.001 keeps
        // rounding error from dropping a column that fits exactly.
        const int across =
            std::max(1, int(std::floor((width - float(padding.horizontal()) + spacing.x + 0.001f) /
                                       (cellSize.x + spacing.x))));
        rows = CeilDiv(count, across);
    }
    const float height = float(padding.vertical()) + (cellSize.y + spacing.y) * float(rows) - spacing.y;
    // Minimum and preferred height are equal, since the row count is already decided.
    SetLayoutInputForAxis(height, height, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // Both passes place both axes: in a flexible grid that fills columns first, the height decides
    // how many columns are used, so x positions can change once the height is final.
    SetCells();
}
void GridLayoutGroup::SetLayoutVertical() {
    SetCells();
}

void GridLayoutGroup::SetCells() {
    RectTransform* self = rect();
    if (!self) return;
    const auto& children = rectChildren();
    const int count = int(children.size());
    if (count == 0) return;
    const Vector2 size = self->rect().size();
    const auto fitting = [&](int axis) {
        const float step = cellSize[axis] + spacing[axis];
        if (step <= 0.0f) return INT_MAX;
        const float room = size[axis] - float(axis == 0 ? padding.horizontal() : padding.vertical());
        // The same fit as in the vertical input, for either axis, and at least one cell even in a
        // rect that is too small.
        return std::max(1, int(std::floor((room + spacing[axis] + 0.001f) / step)));
    };
    int columns = 1, rows = 1;
    const int fixedCount = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixedCount;
        rows = CeilDiv(count, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixedCount;
        columns = CeilDiv(count, rows);
    } else {
        columns = fitting(0);
        rows = fitting(1);
    }
    // Cells along the axis filled first, and how many of each the children really use.
    const int perLine = startAxis == GridAxis::Horizontal ? columns : rows;
    int usedColumns, usedRows;
    if (startAxis == GridAxis::Horizontal) {
        // Two children where five columns fit use only two, so the block is positioned by its real
        // width, not by that of five columns.
        usedColumns = std::clamp(columns, 1, count);
        usedRows = std::clamp(rows, 1, CeilDiv(count, perLine));
    } else {
        // Filling columns first can leave fixed columns unused: 5 children with 4 fixed columns
        // give 2 rows, and 2 per column fills only 3 columns.
        usedRows = std::clamp(rows, 1, count);
        usedColumns = std::clamp(columns, 1, CeilDiv(count, perLine));
    }
    // The block's size without padding, with one gap fewer than cells; the start offsets are
    // derived from it.
    const Vector2 required(float(usedColumns) * cellSize.x + float(usedColumns - 1) * spacing.x,
                           float(usedRows) * cellSize.y + float(usedRows - 1) * spacing.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    // Relies on the numbers of Corner: odd values are the right corners, and 2 and 3 the lower
    // ones.
    const bool fromRight = int(startCorner) % 2 == 1;
    const bool fromBottom = int(startCorner) / 2 == 1;
    for (int i = 0; i < count; ++i) {
        int column, row;
        if (startAxis == GridAxis::Horizontal) {
            // With 3 per line, child 4 lands in column 1, row 1.
            column = i % perLine;
            row = i / perLine;
        } else {
            column = i / perLine;
            row = i % perLine;
        }
        // Mirrors within the used columns: of 3, column 0 becomes 2. A last line that is not full
        // therefore stays on the side of the start corner.
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        // Sets size as well as position, so a child's own size is replaced by the cell size.
        SetChildAlongAxis(*children[size_t(i)], 0, start.x + (cellSize.x + spacing.x) * float(column),
                          cellSize.x);
        SetChildAlongAxis(*children[size_t(i)], 1, start.y + (cellSize.y + spacing.y) * float(row),
                          cellSize.y);
    }
}

}  // namespace engine

// These numbers must match the enum in the header, and SetCells does arithmetic on them, so
// corners can't be renumbered freely.
ENGINE_REFLECT_ENUM(engine::GridLayoutGroup::Corner, "engine.GridLayoutGroup.Corner",
                    {{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}});
ENGINE_REFLECT_ENUM(engine::GridLayoutGroup::GridAxis, "engine.GridLayoutGroup.Axis",
                    {{"Horizontal", 0}, {"Vertical", 1}});
ENGINE_REFLECT_ENUM(engine::GridLayoutGroup::Constraint, "engine.GridLayoutGroup.Constraint",
                    {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});

ENGINE_REFLECT(engine::GridLayoutGroup, "engine.GridLayoutGroup") {
    using T = engine::GridLayoutGroup;
    type.Base<engine::LayoutGroup>();
    type.Field("startCorner", &T::startCorner);
    type.Field("startAxis", &T::startAxis);
    type.Field("cellSize", &T::cellSize);
    type.Field("spacing", &T::spacing);
    type.Field("constraint", &T::constraint);
    // Stored as given; the lower bound of 1 is applied only where the value is used.
    type.Field("constraintCount", &T::constraintCount);
}
