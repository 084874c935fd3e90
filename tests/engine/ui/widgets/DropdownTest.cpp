/*
 * Drives a dropdown through simulated pointer presses and direct setter calls, then checks its
 * value, caption, notifications and shown list. The fixture builds the dropdown with its label,
 * icon and inactive template under the test canvas, and a listener appends each notified value to
 * a vector shared with the test bodies. Pointer input takes effect as frames run, so taps are
 * interleaved with frames and objects are looked up after them. The list must be open before its
 * items are read, because they are reached through the shown list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/widgets/UITestUtil.h"

namespace engine::ui_test {
namespace {

// An 80 x 20 dropdown at pixels x 60..140, y 70..90. Its template spans y 5..65 with the item
// at the top (y 45..65); the shown items stack downwards, item i centred on y 55 - 20 i.
class DropdownTest : public UITest {
protected:
    // Child offsets are relative to the parent's centre. The dropdown's centre is pixel (100, 80),
    // the template's is 80 - 45 = 35, and the content's is 35 + 20 = 55, which is where item 0
    // appears and what ItemAt relies on. Moving any of these means changing ItemAt and the literal
    // tap points too.
    DropdownTest() {
        AddEventSystem();
        GameObject& object = Child("Dropdown", {80, 20}, {0, 30});
        object.AddComponent<ui::Image>();
        GameObject& label = Child("Label", {80, 20}, {0, 0}, &object);
        GameObject& captionIcon = Child("Icon", {10, 10}, {-30, 0}, &object);
        GameObject& templ = Child("Template", {80, 60}, {0, -45}, &object);
        templ.AddComponent<ui::Image>();
        GameObject& content = Child("Content", {80, 20}, {0, 20}, &templ);
        GameObject& item = Child("Item", {80, 20}, {0, 0}, &content);
        item.AddComponent<ui::Image>();
        GameObject& check = Child("Check", {10, 10}, {-30, 0}, &item);
        GameObject& itemLabel = Child("Item Label", {60, 20}, {10, 0}, &item);
        Toggle& toggle = item.AddComponent<Toggle>();
        toggle.graphic = Ref<Graphic>(&check.AddComponent<ui::Image>());

        dropdown = &object.AddComponent<Dropdown>();
        dropdown->listTemplate = Ref<RectTransform>(&Rect(templ));
        dropdown->captionText = Ref<Text>(&label.AddComponent<Text>());
        dropdown->captionImage = Ref<ui::Image>(&captionIcon.AddComponent<ui::Image>());
        dropdown->itemText = Ref<Text>(&itemLabel.AddComponent<Text>());
        // The template starts hidden and stays so; opening shows a separate list, which the click
        // test confirms by checking that this object is still inactive.
        templ.SetActive(false);
        dropdown->AddOptions(std::vector<std::string>{"Apple", "Bun", "Cake"});
        // Listening starts after the options are added, so the vector holds nothing from the setup
        // itself.
        dropdown->onValueChanged.AddListener([this](int v) { calls.push_back(v); });
        world.Frame();
    }
    // Press and release are each followed by a frame, so the event system handles the press before
    // the release arrives.
    void Tap(Vector2 at) {
        Input::PointerDown(at);
        world.Frame();
        Input::PointerUp(at);
        world.Frame();
    }
    // Item 0 is at y 55, item 1 at 35 and item 2 at 15, all on the dropdown's centre column.
    static Vector2 ItemAt(int i) { return {100, 55.0f - 20.0f * float(i)}; }
    // Dereferences the shown list, so callers first assert that the dropdown is expanded. Toggles
    // inactive in the hierarchy are dropped, and callers index the result by option number.
    std::vector<Toggle*> ShownItems() const {
        std::vector<Toggle*> items;
        for (Toggle* t : dropdown->shownList()->GetComponentsInChildren<Toggle>())
            if (t->gameObject().activeInHierarchy()) items.push_back(t);
        return items;
    }

    Dropdown* dropdown = nullptr;
    // Notified values in order. Tests that count notifications across steps either clear it or
    // expect it to accumulate.
    std::vector<int> calls;
};

TEST_F(DropdownTest, ValueNotifiesOnlyWhenItChangesAndTheCaptionFollows) {
    Sprite& bun = SolidSprite(4, 4, RED);
    dropdown->options[1].image = Ref<Sprite>(&bun);
    struct Step {
        const char* what;
        std::function<void(Dropdown&)> act;
        std::vector<int> calls;
        int value;
        const char* caption;
    };
    // The steps share one dropdown and depend on their order. SetValue(7) clamps to 2, which the
    // silent step before it already set, so nothing is notified; SetValue(-3) then moves 2 to 0
    // and notifies {0}.
    const Step steps[] = {
        {"a new value", [](Dropdown& d) { d.SetValue(1); }, {1}, 1, "Bun"},
        {"the same value", [](Dropdown& d) { d.SetValue(1); }, {}, 1, "Bun"},
        {"without notify", [](Dropdown& d) { d.SetValueWithoutNotify(2); }, {}, 2, "Cake"},
        {"past the end clamps to the current last", [](Dropdown& d) { d.SetValue(7); }, {}, 2, "Cake"},
        {"below zero clamps to the first", [](Dropdown& d) { d.SetValue(-3); }, {0}, 0, "Apple"},
        {"clearing resets silently", [](Dropdown& d) { d.ClearOptions(); }, {}, 0, ""},
        {"no options ignores a value", [](Dropdown& d) { d.SetValue(1); }, {}, 0, ""},
        {"added options show the first", [](Dropdown& d) { d.AddOptions(std::vector<std::string>{"Donut", "Eclair"}); },
         {}, 0, "Donut"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Cleared per step, so each expectation covers the notifications of that one action.
        calls.clear();
        s.act(*dropdown);
        EXPECT_EQ(calls, s.calls);
        EXPECT_EQ(dropdown->value(), s.value);
        EXPECT_EQ(dropdown->captionText->text, s.caption);
    }

    // The caption image shows the chosen option's sprite and hides without one.
    dropdown->options = {{"Apple", {}}, {"Bun", Ref<Sprite>(&bun)}};
    // The value is still 0 from the last step, so choosing 1 is a real change and refreshes the
    // caption from the options just assigned.
    dropdown->SetValue(1);
    EXPECT_EQ(dropdown->captionImage->GetSprite(), &bun);
    EXPECT_TRUE(dropdown->captionImage->enabled());
    // Option 0 carries no sprite, so the image component must be switched off instead of keeping
    // the previous picture.
    dropdown->SetValue(0);
    EXPECT_FALSE(dropdown->captionImage->enabled());
}

TEST_F(DropdownTest, ClickShowsTheOptionsAndTappingAnItemChoosesItAndHides) {
    EXPECT_FALSE(dropdown->IsExpanded());
    Tap({100, 80});
    ASSERT_TRUE(dropdown->IsExpanded());
    std::vector<Toggle*> items = ShownItems();
    ASSERT_EQ(items.size(), 3u);
    const char* texts[] = {"Apple", "Bun", "Cake"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[size_t(i)]->GetComponentInChildren<Text>()->text, texts[i]);
        // The toggles mirror the value, which is 0 at this point, so just the first one is on.
        EXPECT_EQ(items[size_t(i)]->isOn(), i == 0);
    }
    EXPECT_FALSE(dropdown->listTemplate->gameObject().activeSelf());

    Tap(ItemAt(2));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(calls, std::vector<int>{2});
    EXPECT_EQ(dropdown->captionText->text, "Cake");
    // The closed state shows right after the tap, while the list and blocker objects need to be
    // gone only one frame later.
    world.Frame();
    EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr);
    EXPECT_EQ(GameObject::Find("Blocker"), nullptr);

    // Reopened, the chosen item is the one on; tapping it again changes nothing but closes.
    Tap({100, 80});
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_TRUE(ShownItems()[2]->isOn());
    Tap(ItemAt(2));
    EXPECT_FALSE(dropdown->IsExpanded());
    // The vector was not cleared, so the single entry is the one from the first choice; a second
    // notification would make it {2, 2}.
    EXPECT_EQ(calls, std::vector<int>{2});
}

TEST_F(DropdownTest, ClickOutsideTheListHidesItWithoutChoosing) {
    // Outside everything, then on the dropdown itself (covered by the blocker while open).
    for (Vector2 outside : {Vector2{10, 50}, Vector2{100, 80}}) {
        SCOPED_TRACE(outside.x);
        Tap({100, 80});
        ASSERT_TRUE(dropdown->IsExpanded());
        // The second point is the same one that opened the list, so this tap has to close it and
        // not open it again.
        Tap(outside);
        EXPECT_FALSE(dropdown->IsExpanded());
        // Gives the closed list and its blocker a frame to go away before the next round opens a
        // new one.
        world.Frame();
    }
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DropdownTest, DoesNotOpenWhenNotInteractableOrWithoutOptions) {
    dropdown->SetInteractable(false);
    Tap({100, 80});
    EXPECT_FALSE(dropdown->IsExpanded());
    // Interaction is restored first, so the empty option list is the one remaining reason for Show
    // to do nothing.
    dropdown->SetInteractable(true);
    dropdown->ClearOptions();
    dropdown->Show();
    EXPECT_FALSE(dropdown->IsExpanded());
}

}  // namespace
}  // namespace engine::ui_test
