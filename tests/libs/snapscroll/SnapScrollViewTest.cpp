/*
 * Exercises a horizontal scroll view that settles on one of its panels, using simulated pointer
 * input and timed frames. The fixture builds the hierarchy once per test and records each
 * centred-panel event as a pair of centred and selected index. Tests then move the content by
 * dragging or by asking for a panel, let time pass, and compare the content's x, the reported
 * panel and the recorded events. Event counts matter as much as positions, since a snap that is
 * cut short must stay silent.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "libs/snapscroll/SnapScrollView.h"
#include "tests/engine/ui/widgets/UITestUtil.h"

namespace libs::snapscroll {
namespace {

using namespace engine;
using engine::ui_test::UITest;

// A 100 x 60 view in the centre (pixels 50..149) over five 100-wide panels side by side: panel
// i is centred when the content's x is -100 i.
class SnapScrollViewTest : public UITest {
protected:
    SnapScrollViewTest() {
        AddEventSystem();
        GameObject& object = Child("Scroll", {100, 60});
        object.AddComponent<ui::Image>();
        scroll = &object.AddComponent<ScrollRect>();
        scroll->vertical = false;
        GameObject& view = Child("Viewport", {0, 0}, {0, 0}, &object);
        // Anchors at opposite corners with a zero size make the viewport exactly as large as the
        // scroll object.
        Rect(view).SetAnchorMin({0, 0});
        Rect(view).SetAnchorMax({1, 1});
        view.AddComponent<RectMask2D>();
        GameObject& c = Child("Content", {500, 60}, {0, 0}, &view);
        // Pivot and anchor both sit on the left edge, so x = 0 lines the content up with the
        // view's left side. Panel i has its centre at 50 + 100 i and the view at 50, which gives
        // -100 i as the centring position.
        Rect(c).SetPivot({0, 0.5f});
        Rect(c).SetAnchorMin({0, 0.5f});
        Rect(c).SetAnchorMax({0, 0.5f});
        content = &Rect(c);
        for (int i = 0; i < 5; ++i) {
            GameObject& panel = Child("Panel" + std::to_string(i), {100, 60}, {0, 0}, &c);
            Rect(panel).SetAnchorMin({0, 0.5f});
            Rect(panel).SetAnchorMax({0, 0.5f});
            Rect(panel).SetAnchoredPosition({50.0f + 100.0f * float(i), 0});
            panel.AddComponent<ui::Image>();
        }
        scroll->viewport = Ref<RectTransform>(&Rect(view));
        scroll->content = Ref<RectTransform>(content);
        snap = &object.AddComponent<SnapScrollView>();
        snap->onPanelCentered.AddListener([this](int centred, int selected) { events.emplace_back(centred, selected); });
        world.Frame();
    }

    // Drags the pointer from the view's centre by `dx` pixels over `steps` frames and lets go.
    void Drag(float dx, int steps) {
        // The press gets a frame of its own, so the moves that follow are seen as a drag of a
        // button already held.
        Input::PointerDown({100, 50});
        world.Frame();
        for (int i = 1; i <= steps; ++i) {
            // The speed is dx / steps per frame: -130 over 13 frames is 10 pixels a frame, -60
            // over 3 is 20. The step count is thus what makes a drag slow or a flick fast.
            Input::PointerMove({100 + dx * float(i) / float(steps), 50});
            world.Frame();
        }
        Input::PointerUp({100 + dx, 50});
        world.Frame();
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    SnapScrollView* snap = nullptr;
    std::vector<std::pair<int, int>> events;
};

TEST_F(SnapScrollViewTest, StartsCentredOnTheStartingPanel) {
    EXPECT_EQ(snap->panelCount(), 5);
    EXPECT_EQ(snap->content(), content);
    EXPECT_EQ(snap->centeredPanel(), 0);
    EXPECT_NEAR(content->anchoredPosition().x, 0.0f, 0.01f);
}

TEST_F(SnapScrollViewTest, ReleasedDragSnapsToTheNearestPanelAndReportsIt) {
    // With panels at multiples of 100, an offset near 130 is closer to 100 than to 200 and one
    // near 240 is closer to 200 than to 300. The two flicks differ only in inertia, so their
    // different results come from coasting alone.
    struct Case {
        const char* name;
        float dx;
        int steps;
        bool inertia;
        int expected;
    };
    // A slow drag of 130 px left lands nearer panel 1 than 2; a short one falls back to 0. A fast
    // flick coasts on and only snaps once it has slowed down.
    const Case cases[] = {
        {"slow, past half a panel", -130, 13, false, 1},
        {"slow, under half a panel", -40, 4, false, 0},
        {"slow, two and a half panels less a bit", -240, 24, false, 2},
        {"short flick without inertia", -60, 3, false, 0},
        {"the same flick with inertia coasts on", -60, 3, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so position, leftover velocity and recorded events are
        // reset; otherwise one case would start from where the last one ended.
        content->SetAnchoredPosition({0, 0});
        scroll->StopMovement();
        scroll->inertia = c.inertia;
        events.clear();
        Drag(c.dx, c.steps);
        // Three seconds leave time for both the coasting and the snap that follows it.
        world.Seconds(3.0f);
        EXPECT_FALSE(snap->snapping());
        EXPECT_EQ(snap->centeredPanel(), c.expected);
        EXPECT_NEAR(content->anchoredPosition().x, -100.0f * float(c.expected), 0.5f);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0], std::make_pair(c.expected, c.expected));
    }
}

TEST_F(SnapScrollViewTest, GoToPanelTweensThereThenRaisesTheEventOnce) {
    snap->snapDuration = 0.5f;
    snap->GoToPanel(3);
    // The selection changes at once, whereas the centred panel and the event wait for the content
    // to arrive.
    EXPECT_EQ(snap->selectedPanel(), 3);
    world.Seconds(0.25f);
    const float midway = content->anchoredPosition().x;
    // The bounds only ask that the content is under way between 0 and -300, which leaves the shape
    // of the easing free.
    EXPECT_LT(midway, -1.0f);
    EXPECT_GT(midway, -299.0f);
    // Nothing has cleared the list since the fixture was built, so this also demands that start-up
    // raised no event.
    EXPECT_TRUE(events.empty());
    world.Seconds(0.5f);
    EXPECT_NEAR(content->anchoredPosition().x, -300.0f, 0.01f);
    EXPECT_EQ(snap->centeredPanel(), 3);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(3, 3));
    // Already there: the event still comes, at once.
    snap->GoToPanel(3);
    // No frame runs after the second call, so the event has to be raised inside it.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(SnapScrollViewTest, GoToPanelOutOfRangeClampsAndWarns) {
    snap->GoToPanel(9);
    world.Seconds(1.0f);
    // The warning names the index that was asked for, not the clamped one, which is 4, the last of
    // five panels.
    EXPECT_TRUE(world.LogContains("no panel 9"));
    EXPECT_EQ(snap->centeredPanel(), 4);
    EXPECT_NEAR(content->anchoredPosition().x, -400.0f, 0.01f);
}

TEST_F(SnapScrollViewTest, DragInterruptsASnapInProgress) {
    // A one second snap is still running after 0.2 seconds, so the press lands in the middle of
    // it.
    snap->snapDuration = 1.0f;
    snap->GoToPanel(4);
    world.Seconds(0.2f);
    scroll->inertia = false;
    Input::PointerDown({100, 50});
    world.Frame();
    for (int i = 1; i <= 3; ++i) {
        Input::PointerMove({100 - 10.0f * float(i), 50});
        world.Frame();
    }
    EXPECT_FALSE(snap->snapping());
    Input::PointerUp({70, 50});
    world.Frame();
    world.Seconds(2.0f);
    // Only the snap after the release reports; the cut-off one never does.
    ASSERT_EQ(events.size(), 1u);
    // Where the tween stood when it was cut off depends on its easing, so the expected panel is
    // taken from the view and not written as a number.
    EXPECT_EQ(events[0].first, snap->NearestPanel());
    EXPECT_NEAR(content->anchoredPosition().x, -100.0f * float(snap->centeredPanel()), 0.5f);
}

}  // namespace
}  // namespace libs::snapscroll
