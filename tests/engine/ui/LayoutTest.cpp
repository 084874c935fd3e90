/*
 * Builds small groups of UI rects, runs the layout code on them and compares the resulting child
 * boxes with numbers worked out by hand. A test calls MakeGroup, which stores the new group in a
 * shared pointer, sets sizes through Element and Item, triggers a rebuild and then reads positions
 * back through BoxOf. Since those helpers work through that pointer, they refer to the group made
 * last. The first three tests force an immediate rebuild, while the size fitter test relies on
 * running whole frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {
// A child's box in its group's terms: left edge from the group's left, top edge down from the
// group's top, and its size.
struct Box {
    float left, top, width, height;
};

// Fixture whose helpers share the group pointer, which is null until MakeGroup runs. Item, Element
// and BoxOf dereference it unchecked, so MakeGroup has to come first in a test.
struct LayoutTest : ::testing::Test {
    engine::testing::World world;
    RectTransform* group = nullptr;

    // A 400x100 rect at the root holding `count` children.
    template <class Group>
    Group& MakeGroup(int count, Vector2 size = Vector2(400, 100)) {
        // The object has to be created with a RectTransform, because the static_cast on the next
        // line and those in Item do no run-time check.
        GameObject& object = GameObject::CreateWith<RectTransform>("Group");
        group = static_cast<RectTransform*>(&object.transform());
        group->SetSizeDelta(size);
        auto& layout = object.AddComponent<Group>();
        for (int i = 0; i < count; ++i) {
            GameObject& child = GameObject::CreateWith<RectTransform>("Item" + std::to_string(i));
            child.transform().SetParent(group, false);
        }
        return layout;
    }
    RectTransform& Item(int i) { return static_cast<RectTransform&>(group->GetChild(i)); }
    // Returns the child's LayoutElement and adds one on first use, so repeated calls for the same
    // child set values on one component instead of stacking several.
    engine::LayoutElement& Element(int i) {
        auto* element = Item(i).gameObject().GetComponent<engine::LayoutElement>();
        return element ? *element : Item(i).gameObject().AddComponent<engine::LayoutElement>();
    }
    // The child's rect is measured from its own pivot and its local position from the group's
    // pivot, so adding them gives edges in the group's space. With a 400x100 group pivoted at its
    // centre, a 50x40 child at (-165, 25) has left -165 - 25 + 200 = 10 and top 50 - (25 + 20) =
    // 5.
    Box BoxOf(int i) {
        RectTransform& child = Item(i);
        engine::Rect r = child.rect();
        engine::Vector3 at = child.localPosition();
        return {at.x + r.xMin() - group->rect().xMin(), group->rect().yMax() - (at.y + r.yMax()), r.width,
                r.height};
    }
    // Checks as many children as there are expected boxes, in child order. Children beyond the end
    // of the list go unchecked.
    void ExpectBoxes(const std::vector<Box>& expected) {
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("child " + std::to_string(i));
            Box b = BoxOf(int(i));
            EXPECT_NEAR(b.left, expected[i].left, 1e-3f);
            EXPECT_NEAR(b.top, expected[i].top, 1e-3f);
            EXPECT_NEAR(b.width, expected[i].width, 1e-3f);
            EXPECT_NEAR(b.height, expected[i].height, 1e-3f);
        }
    }
};
}  // namespace

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenByTheirSizes) {
    struct Case {
        const char* what;
        // The two width switches are varied separately: one hands out spare width, the other
        // decides whether the group sets child widths at all. With forced expansion, 400 less 20
        // padding and 20 spacing leaves 360; the preferred widths use 180, so each child gains 60
        // and becomes 110, 120 or 130 wide.
        bool forceExpandWidth, controlWidth;
        engine::TextAnchor alignment;
        // For the centred case the content is 180 + 20 = 200 wide inside 380, which leaves 90 on
        // either side, and 10 of padding makes the first left edge 100. For the lower right case
        // three 30-wide children and two gaps take 110, so they start at 390 - 110 = 280.
        std::vector<Box> expected;
    };
    // Padding 10 left and right, 5 top and bottom, spacing 10; preferred sizes 50, 60, 70 by 40.
    const Case cases[] = {
        {"preferred sizes from the top-left",
         false,
         true,
         engine::TextAnchor::UpperLeft,
         {{10, 5, 50, 40}, {70, 5, 60, 40}, {140, 5, 70, 40}}},
        {"force expand shares the surplus",
         true,
         true,
         engine::TextAnchor::UpperLeft,
         {{10, 5, 110, 40}, {130, 5, 120, 40}, {260, 5, 130, 40}}},
        {"centred content",
         false,
         true,
         engine::TextAnchor::MiddleCenter,
         {{100, 30, 50, 40}, {160, 30, 60, 40}, {230, 30, 70, 40}}},
        {"without width control children keep their own width",
         false,
         false,
         engine::TextAnchor::LowerRight,
         {{280, 55, 30, 40}, {320, 55, 30, 40}, {360, 55, 30, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& layout = MakeGroup<engine::HorizontalLayoutGroup>(3);
        layout.padding = {10, 10, 5, 5};
        layout.spacing = 10;
        layout.childAlignment = c.alignment;
        layout.childForceExpandWidth = c.forceExpandWidth;
        // Height expansion is off so that the children stay 40 high; the 90 units between the
        // paddings would otherwise leave 50 to hand out.
        layout.childForceExpandHeight = false;
        layout.childControlWidth = c.controlWidth;
        for (int i = 0; i < 3; ++i) {
            Element(i).SetPreferredWidth(50.0f + 10.0f * float(i));
            Element(i).SetPreferredHeight(40);
            // The own size differs from the preferred size on purpose. Width 30 survives just in
            // the case without width control, while height becomes 40 in all four cases because
            // height control is left at its default.
            Item(i).SetSizeDelta(Vector2(30, 30));
        }
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
        ExpectBoxes(c.expected);
        // The finished group stays in the world but inactive, and the next MakeGroup call points
        // the helpers at a new one. Reusing the item names does no harm, since children are looked
        // up by index under the group.
        group->gameObject().SetActive(false);
    }
}

TEST_F(LayoutTest, VerticalGroupShrinksTowardsMinAndSkipsIgnoredChildren) {
    auto& layout = MakeGroup<engine::VerticalLayoutGroup>(3, Vector2(200, 100));
    layout.childForceExpandHeight = false;
    layout.spacing = 10;
    for (int i = 0; i < 3; ++i) {
        // Minimum heights plus spacing need 50 and preferred heights plus spacing need 130. The
        // group is 100 high, so each child gets (100 - 50) / (130 - 50) = 0.625 of the way from 20
        // to 60, which is 45.
        Element(i).SetMinHeight(20);
        Element(i).SetPreferredHeight(60);
    }
    // The middle child is given the same heights as the others before it is ignored, so counting
    // it by mistake would change the result. Its gap must vanish too: the last child starts at 45
    // + 10 = 55.
    Element(1).SetIgnoreLayout(true);
    Item(1).SetSizeDelta(Vector2(11, 11));
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
    // Two children need 20..60 each plus 10 spacing in 100: both land half way, at 45.
    Box first = BoxOf(0), last = BoxOf(2);
    EXPECT_NEAR(first.top, 0, 1e-3f);
    EXPECT_NEAR(first.height, 45, 1e-3f);
    EXPECT_NEAR(first.width, 200, 1e-3f) << "force-expanded across the column";
    EXPECT_NEAR(last.top, 55, 1e-3f);
    EXPECT_NEAR(last.height, 45, 1e-3f);
    EXPECT_NEAR(Item(1).rect().width, 11, 1e-3f) << "an ignored child keeps its own size";

    // Reversing swaps the order in which children are placed, not their indices, so child 2 now
    // takes the top slot. The rebuild has to be repeated before the boxes are read.
    layout.reverseArrangement = true;
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
    EXPECT_NEAR(BoxOf(2).top, 0, 1e-3f);
}

TEST_F(LayoutTest, GridGroupFillsCellsFromItsStartCorner) {
    using Grid = engine::GridLayoutGroup;
    // One row of the table: where filling starts, which direction fills first, and what limits the
    // columns or rows. Neighbouring cells are 110 apart across and 55 apart down.
    struct Case {
        const char* what;
        Grid::Corner corner;
        Grid::GridAxis axis;
        Grid::Constraint constraint;
        // From the upper right the first cell is at 220, not 240: three columns take 320 of the
        // 340 units, and that block stays against the left edge while the filling order inside it
        // is mirrored.
        std::vector<Vector2> cells;  // left, top of each of five children
    };
    // Cells 100x50 with spacing 10x5 in a 340-wide group: three fit across.
    const Case cases[] = {
        {"rows from the upper left",
         Grid::Corner::UpperLeft,
         Grid::GridAxis::Horizontal,
         Grid::Constraint::Flexible,
         {{0, 0}, {110, 0}, {220, 0}, {0, 55}, {110, 55}}},
        {"rows from the upper right",
         Grid::Corner::UpperRight,
         Grid::GridAxis::Horizontal,
         Grid::Constraint::Flexible,
         {{220, 0}, {110, 0}, {0, 0}, {220, 55}, {110, 55}}},
        {"two fixed columns",
         Grid::Corner::UpperLeft,
         Grid::GridAxis::Horizontal,
         Grid::Constraint::FixedColumnCount,
         {{0, 0}, {110, 0}, {0, 55}, {110, 55}, {0, 110}}},
        {"columns first with two fixed rows",
         Grid::Corner::UpperLeft,
         Grid::GridAxis::Vertical,
         Grid::Constraint::FixedRowCount,
         {{0, 0}, {0, 55}, {110, 0}, {110, 55}, {220, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& grid = MakeGroup<Grid>(5, Vector2(340, 300));
        grid.cellSize = Vector2(100, 50);
        grid.spacing = Vector2(10, 5);
        grid.startCorner = c.corner;
        grid.startAxis = c.axis;
        grid.constraint = c.constraint;
        // The count is set in all cases, but the flexible ones still expect three columns, so it
        // must take effect just with a fixed constraint. With two fixed rows, five children need
        // three columns.
        grid.constraintCount = 2;
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
        for (size_t i = 0; i < c.cells.size(); ++i) {
            SCOPED_TRACE("child " + std::to_string(i));
            Box b = BoxOf(int(i));
            EXPECT_NEAR(b.left, c.cells[i].x, 1e-3f);
            EXPECT_NEAR(b.top, c.cells[i].y, 1e-3f);
            EXPECT_NEAR(b.width, 100, 1e-3f);
            EXPECT_NEAR(b.height, 50, 1e-3f);
        }
        group->gameObject().SetActive(false);
    }
}

TEST_F(LayoutTest, ContentSizeFitterSizesAGroupToItsChildrenEveryFrame) {
    // The screen size is static state shared by all tests, so it is set before the canvas exists
    // and reset at the end. The checks in between are of the non-fatal kind, so a failing one
    // doesn't skip the reset.
    engine::Screen::width = 800;
    engine::Screen::height = 600;
    GameObject& canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // The starting height of 10 is far from the expected 95, so the first check can't pass unless
    // the fitter has resized the group.
    auto& layout = MakeGroup<engine::VerticalLayoutGroup>(2, Vector2(200, 10));
    group->SetParent(&canvas.transform(), false);
    layout.padding = {0, 0, 4, 6};
    layout.spacing = 5;
    auto& fitter = group->gameObject().AddComponent<engine::ContentSizeFitter>();
    fitter.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    Element(0).SetPreferredHeight(30);
    Element(1).SetPreferredHeight(50);
    world.Frame();
    EXPECT_NEAR(group->rect().height, 4 + 30 + 5 + 50 + 6, 1e-3f);

    // A child added at run time is laid out on the next frame.
    GameObject& extra = GameObject::CreateWith<RectTransform>("Extra");
    // The new object becomes the group's third child, which is why BoxOf(2) finds it below. It
    // adds one more gap and its own height: 95 + 5 + 20 = 120.
    extra.transform().SetParent(group, false);
    extra.AddComponent<engine::LayoutElement>().SetPreferredHeight(20);
    world.Frame();
    EXPECT_NEAR(group->rect().height, 4 + 30 + 5 + 50 + 5 + 20 + 6, 1e-3f);
    EXPECT_NEAR(BoxOf(2).top, 4 + 30 + 5 + 50 + 5, 1e-3f);
    engine::Screen::Reset();
}
