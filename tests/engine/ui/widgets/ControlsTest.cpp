/*
 * Drives buttons, toggles and a slider with simulated pointer input and checks their colours,
 * values and callbacks. The fixture adds an event system, and Press, Move and Release each queue
 * one pointer event and run one frame, so its effects can be read straight afterwards. Listeners
 * record into local variables, which lets the tests check that a callback did not fire as well as
 * that it did. Toggle and slider setters are also called directly, without pointer input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/widgets/UITestUtil.h"

namespace engine::ui_test {
namespace {

// Each pointer helper runs a frame after its event, so two events never fall into the same frame
// and a click takes two frames.
class ControlsTest : public UITest {
protected:
    ControlsTest() { AddEventSystem(); }
    void Press(Vector2 at) {
        Input::PointerDown(at);
        world.Frame();
    }
    void Move(Vector2 at) {
        Input::PointerMove(at);
        world.Frame();
    }
    void Release(Vector2 at) {
        Input::PointerUp(at);
        world.Frame();
    }
};

TEST_F(ControlsTest, ButtonTintFollowsPointerAndInteractableStates) {
    GameObject& object = Child("Button", {60, 30});
    // The image is added before the button, and the test then reads targetGraphic without
    // assigning it, so the button has to find the image on its own object.
    object.AddComponent<ui::Image>();
    Button& button = object.AddComponent<Button>();
    // With no fade the tint reaches its final colour within the frame that changes the state,
    // which makes the exact comparisons below possible.
    button.colors.fadeDuration = 0.0f;
    button.colors.normalColor = {1, 1, 1, 1};
    button.colors.highlightedColor = {1, 1, 0, 1};
    button.colors.pressedColor = {1, 0, 0, 1};
    button.colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Graphic& graphic = *button.targetGraphic.get();

    world.Frame();
    EXPECT_EQ(Color32(graphic.color()), Color32(255, 255, 255, 255));
    Move({100, 50});
    EXPECT_EQ(Color32(graphic.color()), Color32(255, 255, 0, 255));
    Press({100, 50});
    EXPECT_EQ(Color32(graphic.color()), Color32(255, 0, 0, 255));
    // The click counts on release, not on press. The pointer is still over the button, so the tint
    // returns to highlighted and not to normal.
    Release({100, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Color32(graphic.color()), Color32(255, 255, 0, 255));
    // The button covers x 70..129 and y 35..64, so (10, 10) is well outside it.
    Move({10, 10});
    EXPECT_EQ(Color32(graphic.color()), Color32(255, 255, 255, 255));

    button.SetInteractable(false);
    world.Frame();
    // The disabled colour has alpha 0.5 too, and 0.5 * 255 rounds to 128 in all four channels.
    EXPECT_EQ(Color32(graphic.color()), Color32(128, 128, 128, 128));
    Press({100, 50});
    Release({100, 50});
    EXPECT_EQ(clicks, 1);

    // A canvas group that is not interactable disables it as well.
    button.SetInteractable(true);
    canvasObject->AddComponent<CanvasGroup>().interactable = false;
    world.Frame();
    EXPECT_EQ(button.currentSelectionState(), Selectable::SelectionState::Disabled);
    Press({100, 50});
    Release({100, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ButtonTintFadesOverItsDuration) {
    GameObject& object = Child("Button", {60, 30});
    object.AddComponent<ui::Image>();
    Button& button = object.AddComponent<Button>();
    button.colors.highlightedColor = {0, 0, 0, 1};
    button.colors.fadeDuration = 0.5f;
    Move({100, 50});
    const float r = button.targetGraphic->color().r;
    // After a single frame the red channel must lie strictly between its start and its end: below
    // 0.99 shows that the fade has begun, above 0.05 that it did not jump to the target.
    EXPECT_GT(r, 0.05f);
    EXPECT_LT(r, 0.99f);
    // 0.6 seconds is longer than the fade of 0.5, so the colour must have arrived and stayed
    // there.
    world.Seconds(0.6f);
    EXPECT_NEAR(button.targetGraphic->color().r, 0.0f, 1e-4f);
}

TEST_F(ControlsTest, ToggleNotifiesOnlyWhenItsValueChanges) {
    // One action with the callbacks it must cause, in order, and the resulting state of both
    // toggles. Steps build on each other: each starts from the state the previous one left, so
    // they can't be reordered or dropped freely.
    struct Step {
        const char* what;
        std::function<void(Toggle&, Toggle&)> act;
        // The order matters. When the second toggle turns on in a group, the first reports false
        // before the second reports true.
        std::vector<std::pair<int, bool>> calls;  // (toggle 0 or 1, value)
        bool aOn, bOn;
    };
    GameObject& groupObject = Child("Group", {10, 10}, {-90, -40});
    ToggleGroup& group = groupObject.AddComponent<ToggleGroup>();
    Toggle& a = Child("A", {40, 40}, {-40, 0}).AddComponent<Toggle>();
    Toggle& b = Child("B", {40, 40}, {40, 0}).AddComponent<Toggle>();
    // The images give the pointer something to hit, which the click at the end of the test depends
    // on.
    a.gameObject().AddComponent<ui::Image>();
    b.gameObject().AddComponent<ui::Image>();
    std::vector<std::pair<int, bool>> calls;
    a.onValueChanged.AddListener([&](bool v) { calls.push_back({0, v}); });
    b.onValueChanged.AddListener([&](bool v) { calls.push_back({1, v}); });
    const Step steps[] = {
        {"set on", [](Toggle& x, Toggle&) { x.SetIsOn(true); }, {{0, true}}, true, false},
        {"set on again", [](Toggle& x, Toggle&) { x.SetIsOn(true); }, {}, true, false},
        {"without notify", [](Toggle& x, Toggle&) { x.SetIsOnWithoutNotify(false); }, {}, false, false},
        {"set off while off", [](Toggle& x, Toggle&) { x.SetIsOn(false); }, {}, false, false},
        {"join a group", [&](Toggle& x, Toggle& y) { x.SetIsOn(true); x.SetGroup(&group); y.SetGroup(&group); },
         {{0, true}}, true, false},
        {"the other turns on", [](Toggle&, Toggle& y) { y.SetIsOn(true); }, {{0, false}, {1, true}}, false, true},
        {"the group's last on stays on", [](Toggle&, Toggle& y) { y.SetIsOn(false); }, {}, false, true},
        {"allowSwitchOff lets it go",
         [&](Toggle&, Toggle& y) {
             // The switch has to come before the call: the previous step makes the same
             // SetIsOn(false) call and the group refuses it without a callback.
             group.allowSwitchOff = true;
             y.SetIsOn(false);
         },
         {{1, false}}, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        calls.clear();
        s.act(a, b);
        EXPECT_EQ(calls, s.calls);
        EXPECT_EQ(a.isOn(), s.aOn);
        EXPECT_EQ(b.isOn(), s.bOn);
    }
    // A click flips it and notifies.
    calls.clear();
    // The point is the centre of toggle A, 40 left of the screen centre at 100. The last step left
    // both toggles off, so the click turns A on and B has nothing to report.
    Press({60, 50});
    Release({60, 50});
    EXPECT_EQ(calls, (std::vector<std::pair<int, bool>>{{0, true}}));
}

TEST_F(ControlsTest, ToggleShowsItsGraphicOnlyWhenOn) {
    Toggle& toggle = Child("T", {40, 40}).AddComponent<Toggle>();
    Graphic& check = Child("Check", {20, 20}, {0, 0}, &toggle.gameObject()).AddComponent<ui::Image>();
    toggle.graphic = Ref<Graphic>(&check);
    // Skipping the notification must not skip the visual update: the check mark has to be enabled
    // here as well.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check.enabled());
    toggle.SetIsOn(false);
    EXPECT_FALSE(check.enabled());
}

TEST_F(ControlsTest, SliderDragSetsTheValue) {
    // A 100-wide track centred on screen spans x 50..150.
    GameObject& object = Child("Slider", {100, 20});
    object.AddComponent<ui::Image>();
    Slider& slider = object.AddComponent<Slider>();
    // Anchors from 0 to 1 with zero size make this area as large as the slider, so positions along
    // the track map to the full 100 units for both fill and handle.
    GameObject& fillArea = Child("Fill Area", {0, 0}, {0, 0}, &object);
    Rect(fillArea).SetAnchorMin({0, 0});
    Rect(fillArea).SetAnchorMax({1, 1});
    GameObject& fill = Child("Fill", {0, 0}, {0, 0}, &fillArea);
    fill.AddComponent<ui::Image>();
    GameObject& handle = Child("Handle", {10, 20}, {0, 0}, &fillArea);
    slider.fillRect = Ref<RectTransform>(&Rect(fill));
    slider.handleRect = Ref<RectTransform>(&Rect(handle));
    slider.SetMinValue(0);
    slider.SetMaxValue(10);
    std::vector<float> values;
    slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });

    struct Case {
        const char* name;
        Slider::Direction direction;
        bool whole;
        // The value is the share of the track times the range: x 75 gives (75 - 50) / 100 * 10 =
        // 2.5, or 7.5 from right to left. With whole numbers x 131 gives 8.1, which becomes 8, and
        // x 190 lies past the end and is held at 10.
        float pressX, dragX;
        float afterPress, afterDrag;
    };
    const Case cases[] = {
        {"left to right", Slider::Direction::LeftToRight, false, 75, 125, 2.5f, 7.5f},
        {"whole numbers", Slider::Direction::LeftToRight, true, 74, 131, 2.0f, 8.0f},
        {"right to left", Slider::Direction::RightToLeft, false, 75, 140, 7.5f, 1.0f},
        {"past the end clamps", Slider::Direction::LeftToRight, false, 100, 190, 5.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slider.SetDirection(c.direction);
        slider.SetWholeNumbers(c.whole);
        Press({c.pressX, 50});
        EXPECT_NEAR(slider.value(), c.afterPress, 1e-3f);
        // The pointer passes through the midpoint, for instance 75, 100, 125, so the drag spans
        // several frames. Its y drifts as well, which must not affect a horizontal slider.
        Move({(c.pressX + c.dragX) / 2, 52});
        Move({c.dragX, 55});
        EXPECT_NEAR(slider.value(), c.afterDrag, 1e-3f);
        Release({c.dragX, 55});
    }
    // The list collects values over all cases, so its last entry comes from the clamped drag:
    // listeners get the limited value, not the raw one.
    EXPECT_EQ(values.back(), 10.0f);
    // The fill stretches to the value and the handle sits on it.
    slider.SetDirection(Slider::Direction::LeftToRight);
    slider.SetValue(3);
    // 3 out of 0..10 is 0.3 of the track. The fill ends there through its upper anchor, and the
    // handle is placed there through its lower one.
    EXPECT_NEAR(Rect(fill).anchorMax().x, 0.3f, 1e-5f);
    EXPECT_NEAR(Rect(handle).anchorMin().x, 0.3f, 1e-5f);
    values.clear();
    // Setting the value it already has must not notify; the list was cleared just before, so any
    // call would show.
    slider.SetValue(3);
    EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace engine::ui_test
