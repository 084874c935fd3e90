/*
 * Checks how a scroll view maps between normalized and anchored positions, and how dragging,
 * movement limits, inertia and a tween move its content. The fixture nests content in a masked
 * viewport and hands both to the scroll component. Tests move the content by setter, pointer or
 * tween, run frames, and read the content's anchored position back. Expected numbers follow from
 * the hidden range, which is 300 - 100 = 200 across and 200 - 60 = 140 down.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITweens.h"
#include "tests/engine/ui/widgets/UITestUtil.h"

namespace engine::ui_test {
namespace {

// A 100 x 60 viewport in the centre (pixels 50..149 x 20..79) over 300 x 200 content.
class ScrollRectTest : public UITest {
protected:
    ScrollRectTest() {
        AddEventSystem();
        GameObject& object = Child("Scroll", {100, 60});
        object.AddComponent<ui::Image>();
        scroll = &object.AddComponent<ScrollRect>();
        GameObject& view = Child("Viewport", {0, 0}, {0, 0}, &object);
        // Anchors at opposite corners with a zero size delta stretch the viewport over the whole
        // 100 x 60 parent.
        Rect(view).SetAnchorMin({0, 0});
        Rect(view).SetAnchorMax({1, 1});
        view.AddComponent<RectMask2D>();
        GameObject& c = Child("Content", {300, 200}, {0, 0}, &view);
        // With pivot and anchors all at the top left, the anchored position is the offset between
        // the two top-left corners. Positive y moves the content up and reveals its lower part.
        Rect(c).SetPivot({0, 1});
        Rect(c).SetAnchorMin({0, 1});
        Rect(c).SetAnchorMax({0, 1});
        Rect(c).SetAnchoredPosition({0, 0});
        content = &Rect(c);
        scroll->viewport = Ref<RectTransform>(&Rect(view));
        scroll->content = Ref<RectTransform>(content);
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, NormalizedPositionIsZeroAtTheBottomLeft) {
    struct Case {
        Vector2 normalized;
        Vector2 anchored;  // content's top-left corner from the viewport's top-left
    };
    // The mapping is x = -200 * nx and y = 140 * (1 - ny), so (0.5, 0.5) gives (-100, 70).
    const Case cases[] = {
        {{0, 1}, {0, 0}}, {{0, 0}, {0, 140}}, {{1, 1}, {-200, 0}}, {{0.5f, 0.5f}, {-100, 70}}, {{1, 0}, {-200, 140}}};
    for (const Case& c : cases) {
        scroll->SetNormalizedPosition(c.normalized);
        EXPECT_NEAR(content->anchoredPosition().x, c.anchored.x, 1e-3f);
        EXPECT_NEAR(content->anchoredPosition().y, c.anchored.y, 1e-3f);
        // Tests the reverse direction: the position is set directly and the normalized value has
        // to be computed from it.
        content->SetAnchoredPosition(c.anchored);
        EXPECT_NEAR(scroll->normalizedPosition().x, c.normalized.x, 1e-4f);
        EXPECT_NEAR(scroll->normalizedPosition().y, c.normalized.y, 1e-4f);
    }
}

TEST_F(ScrollRectTest, DragMovesContentAndMovementTypeBoundsIt) {
    struct Case {
        ScrollRect::MovementType type;
        float dragY;         // pointer moves down by this (pulls past the top)
        float whileDragged;  // content y at the end of the drag (the drag starts past the 10 px threshold)
        float settled;       // content y a second after the release
    };
    // -1e9 marks a value with no exact expectation; the checks below recognise it by comparing
    // with -1e8. Of the 30 pixels dragged, 10 go to the threshold, which leaves -20 for the
    // unrestricted case.
    const Case cases[] = {
        {ScrollRect::MovementType::Unrestricted, -30, -20, -1e9f},
        {ScrollRect::MovementType::Clamped, -30, 0, 0},
        {ScrollRect::MovementType::Elastic, -30, -1e9f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        scroll->movementType = c.type;
        // Without inertia, movement after the release can come only from the movement type.
        scroll->inertia = false;
        content->SetAnchoredPosition({0, 0});
        world.Frame();
        Input::PointerDown({100, 50});
        world.Frame();
        for (int i = 1; i <= 3; ++i) {
            // The pointer goes down by 10 pixels a frame, to y 40, 30 and 20.
            Input::PointerMove({100, 50 + c.dragY * i / 3});
            world.Frame();
        }
        const float y = content->anchoredPosition().y;
        if (c.whileDragged > -1e8f) EXPECT_NEAR(y, c.whileDragged, 0.01f);
        else EXPECT_TRUE(y < 0 && y > c.dragY);  // elastic: rubber band, less than the pointer moved
        Input::PointerUp({100, 50 + c.dragY});
        world.Frame();
        // One second is the time allowed for the elastic pull to bring the content back to within
        // half a unit of the edge.
        world.Seconds(1.0f);
        if (c.settled > -1e8f) {
            EXPECT_NEAR(content->anchoredPosition().y, c.settled, 0.5f);
        }
    }
}

TEST_F(ScrollRectTest, InertiaKeepsContentMovingAfterRelease) {
    // Without bounds, nothing stops the coasting content or pulls it back.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    int changes = 0;
    scroll->onValueChanged.AddListener([&](Vector2) { ++changes; });
    Input::PointerDown({100, 50});
    world.Frame();
    for (int i = 1; i <= 5; ++i) {
        // Five moves of 8 pixels end at y 90, and the release happens at that same point, so it
        // adds no movement of its own.
        Input::PointerMove({100, 50 + 8.0f * i});
        world.Frame();
    }
    Input::PointerUp({100, 90});
    world.Frame();
    const float released = content->anchoredPosition().y;
    EXPECT_GT(scroll->velocity().y, 0.0f);
    world.Seconds(0.5f);
    EXPECT_GT(content->anchoredPosition().y, released + 1.0f);
    EXPECT_GT(changes, 5);
}

TEST_F(ScrollRectTest, NormalizedPositionTweenScrolls) {
    // The content starts at the top, which is 1 vertically, and scrolls to 0. Running 0.6 s leaves
    // a margin after the 0.5 s tween, and the bottom corresponds to y 140.
    tween::VerticalNormalizedPosTo(*scroll, 0.0f, 0.5f);
    world.Seconds(0.6f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition().y, 140.0f, 0.01f);
}

}  // namespace
}  // namespace engine::ui_test
