/*
 * Drives the hover tools, two kinds of tongs and an eraser, against Container items. The anchor
 * test calls the tool's handlers directly, while the others go through pointer input: Press picks
 * up the tool, DragTo carries it over an item, and Release ends the action. A tool reacts to the
 * container under it whose tag equals the Draggable's tagToCompare, and the tongs change that tag
 * from the pick tag to the drop tag while they hold something. Waits in simulated seconds let the
 * follow, return and report delays run out before the results are read.
 */
#include <memory>
#include <string>

#include "TouchKitFixture.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Forceps.h"
#include "app/YolBase/GameUtils/Scripts/Basic/HoverAction/EraserHoverAction.h"
#include "app/YolBase/GameUtils/Scripts/Basic/HoverAction/ForcepsHoverAction.h"

using YolBase::GameUtils::Scripts::Forceps;
using YolBase::GameUtils::Scripts::Basic::Container;
using YolBase::GameUtils::Scripts::Basic::Draggable;
using YolBase::GameUtils::Scripts::Basic::HoverAction::EraserHoverAction;
using YolBase::GameUtils::Scripts::Basic::HoverAction::ForcepsHoverAction;
using Anchor = Draggable::AnchorDirection;

namespace {
struct HoverActionTest : TouchKitFixture {
    // The Draggable goes on before the tool component, and isHover is on so that dragging over a
    // container reaches the tool without a release.
    template <class Tool>
    std::pair<Draggable*, Tool*> MakeTool(engine::Vector2 at, engine::Vector2 size = {1, 1}) {
        auto& object = Box("Tool", at, size);
        object.GetComponent<engine::SpriteRenderer>()->sortingOrder = 5;  // pressed before items
        auto& draggable = object.AddComponent<Draggable>();
        draggable.isHover = true;
        auto& tool = object.AddComponent<Tool>();
        return {&draggable, &tool};
    }
    // The tag decides which tools react to the item, so it must equal the Draggable's current
    // tagToCompare for a hover or drop to count.
    Container& MakeItem(const char* name, engine::Vector2 at, const std::string& tag,
                        engine::Vector2 size = {1, 1}) {
        auto& container = Box(name, at, size).AddComponent<Container>();
        container.tagToCompare = tag;
        return container;
    }
    // Tongs look for "Item" while empty and for "Plate" once they hold something; the tests read
    // this switch back through tagToCompare.
    template <class Tool>
    void SetTongs(Tool& tongs) {
        tongs.pickContainerTag = "Item";
        tongs.dropContainerTag = "Plate";
    }
    // Drags the held tool to `to` and gives the follow move time to land.
    void DragTo(engine::Vector2 to) {
        MoveTo(to);
        world.Seconds(0.4f);
        // A second, slightly shifted move sends another drag event once the tool has caught up, so
        // the tool ends 0.05 to the right of the target.
        MoveTo(to + engine::Vector2(0.05f, 0));
    }
};

// The two tongs classes place an item differently, so each anchor has two expected local
// positions.
struct AnchorCase {
    Anchor anchor;
    engine::Vector2 edges;  // ForcepsHoverAction
    engine::Vector2 sizes;  // Forceps
};
}  // namespace

TEST_F(HoverActionTest, BothTongsHoldTheItemAtEachOfTheNineAnchors) {
    // Tongs 2 x 2; item 1 x 1 with its box shifted 0.5 right of its pivot, so edges and sizes differ.
    const AnchorCase cases[] = {
        {Anchor::TopLeft, {-2, 1.5f}, {-1.5f, 1.5f}},
        {Anchor::TopCenter, {0, 1.5f}, {0, 1.5f}},
        {Anchor::TopRight, {1, 1.5f}, {1.5f, 1.5f}},
        {Anchor::MiddleLeft, {-2, 0}, {-1.5f, 0}},
        {Anchor::MiddleCenter, {0, 0}, {0, 0}},
        {Anchor::MiddleRight, {1, 0}, {1.5f, 0}},
        {Anchor::BottomLeft, {-2, -1.5f}, {-1.5f, -1.5f}},
        {Anchor::BottomCenter, {0, -1.5f}, {0, -1.5f}},
        {Anchor::BottomRight, {1, -1.5f}, {1.5f, -1.5f}},
    };
    for (const AnchorCase& c : cases) {
        for (bool older : {false, true}) {
            SCOPED_TRACE(std::to_string(int(c.anchor)) + (older ? " Forceps" : " ForcepsHoverAction"));
            auto [draggable, tongs] =
                older ? MakeTool<Forceps>({0, 0}, {2, 2}) : MakeTool<ForcepsHoverAction>({0, 0}, {2, 2});
            SetTongs(*tongs);
            tongs->anchorDirection = c.anchor;
            // The z offset shows that followOffset is added on top of the anchor position.
            tongs->followOffset = {0, 0, -0.1f};
            Container& item = MakeItem("Item", {3, 3}, "Item");
            item.GetTouchCollider()->SetOffset({0.5f, 0});
            world.Frame();
            // Calling the handlers directly leaves pointer movement out, so the item's position
            // depends on the anchor and offset alone.
            tongs->OnPointerDown(*draggable);
            tongs->OnDrag(*draggable, item);
            const engine::Vector2 expected = older ? c.sizes : c.edges;
            EXPECT_EQ(item.transform().parent(), &draggable->transform());
            EXPECT_NEAR(item.transform().localPosition().x, expected.x, 1e-4f);
            EXPECT_NEAR(item.transform().localPosition().y, expected.y, 1e-4f);
            EXPECT_NEAR(item.transform().localPosition().z, -0.1f, 1e-4f);
            EXPECT_EQ(draggable->tagToCompare, "Plate");
            auto* group = item.GetComponent<YolBase::GameUtils::Scripts::SpriteRendererGroup>();
            // Only ForcepsHoverAction lifts the held item to the "Selection" layer. An item
            // without a group counts as "Default".
            EXPECT_EQ(group ? group->SortingLayer() : std::string("Default"),
                      older ? "Default" : "Selection");
            // The held item is a child of the tool and goes with it, so the next case starts
            // without leftovers at the same place.
            engine::Object::Destroy(&draggable->gameObject());
            world.Frame();
        }
    }
}

TEST_F(HoverActionTest, TongsCarryAnItemToAPlateOrBringItBack) {
    auto [draggable, tongs] = MakeTool<ForcepsHoverAction>({-4, -2});
    SetTongs(*tongs);
    tongs->anchorDirection = Anchor::MiddleCenter;
    tongs->dropOffset = {0, 0.5f, 0};
    Container& first = MakeItem("First", {-1, -2}, "Item");
    Container& second = MakeItem("Second", {-1, 1}, "Item");
    auto& shelf = world.Create("Shelf");
    // The second item gets a parent of its own, so that bringing it back can be told apart from
    // merely letting it go. The world position is kept.
    second.transform().SetParent(&shelf.transform(), true);
    Container& plate = MakeItem("Plate", {3, 1}, "Plate", {2, 2});
    int delivered = 0;
    plate.onHandleInteraction.AddListener([&](engine::Transform*) { ++delivered; });
    world.Frame();

    Press({-4, -2});
    // Moving over the first item is enough to pick it up; no release is needed.
    DragTo({-1, -2});
    EXPECT_EQ(tongs->holdingObject(), &first.transform());
    DragTo({3, 1});
    Release({3, 1});
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(first.transform().parent(), &plate.transform());
    EXPECT_EQ(first.GetComponent<YolBase::GameUtils::Scripts::SpriteRendererGroup>()->SortingLayer(),
              "Default");
    // Parent and layer are right at once, but the item still travels to dropOffset and the tongs
    // to their start, so positions are read after 0.6 seconds.
    world.Seconds(0.6f);
    EXPECT_NEAR(first.transform().localPosition().y, 0.5f, 1e-3f);
    EXPECT_NEAR(draggable->transform().position().x, -4.0f, 1e-3f);
    EXPECT_EQ(tongs->holdingObject(), nullptr);
    EXPECT_EQ(draggable->tagToCompare, "Item");

    Press({-4, -2});
    DragTo({-1, 1});
    EXPECT_EQ(tongs->holdingObject(), &second.transform());
    // No plate lies at this point, so the release counts as a miss and the item is handed back to
    // the shelf at once, then moves home.
    DragTo({1, -2});
    Release({1, -2});
    EXPECT_EQ(second.transform().parent(), &shelf.transform());
    world.Seconds(0.6f);
    EXPECT_NEAR(second.transform().position().x, -1.0f, 1e-3f);
    EXPECT_NEAR(second.transform().position().y, 1.0f, 1e-3f);
    EXPECT_EQ(tongs->holdingObject(), nullptr);
    // The tongs get a further 0.6 seconds after the item is back before their own return is
    // checked.
    world.Seconds(0.6f);
    EXPECT_NEAR(draggable->transform().position().x, -4.0f, 1e-3f);
    EXPECT_TRUE(draggable->isDraggable);
}

TEST_F(HoverActionTest, TongsReleasedOnAnItemWithNothingHeldDoNothing) {
    auto [draggable, tongs] = MakeTool<ForcepsHoverAction>({0, 0});
    // Tool and item share one spot. The tool's higher sorting order makes it the one that is
    // pressed, and with no drag in between nothing is picked up.
    SetTongs(*tongs);
    Container& item = MakeItem("Item", {0, 0}, "Item");
    int taken = 0;
    item.onHandleInteraction.AddListener([&](engine::Transform*) { ++taken; });
    world.Frame();
    Press({0, 0});
    Release({0, 0});
    world.Seconds(0.6f);
    EXPECT_EQ(taken, 1);  // the item container accepted the empty tongs
    EXPECT_EQ(tongs->holdingObject(), nullptr);
    EXPECT_EQ(item.transform().parent(), nullptr);
    EXPECT_EQ(draggable->tagToCompare, "Item");
    EXPECT_TRUE(draggable->isDraggable);
}

TEST_F(HoverActionTest, ThePassEraserTakesOneStepPerPassOverTheItem) {
    auto [draggable, eraser] = MakeTool<EraserHoverAction>({-4, 0});
    draggable->tagToCompare = "Stain";
    // In pass mode this is the amount taken per pass, not per second: four passes of 0.25 bring
    // the alpha from 1 to 0.
    eraser->AlphaChangePerSecond = 0.25f;
    auto& sparkle = world.Create("Sparkle");
    eraser->TemplateToInstantiate = engine::Ref<engine::GameObject>(sparkle);
    Container& stain = MakeItem("Stain", {0, 0}, "Stain");
    int erased = 0, hoverEnters = 0;
    // The count goes up only when the event hands over the stain itself, so a wrong argument would
    // fail the test too.
    eraser->OnItemErase.AddListener([&](engine::Transform* t) { erased += t == &stain.transform(); });
    stain.OnHoverEnterEvent.AddListener([&] { ++hoverEnters; });
    world.Frame();
    auto* renderer = stain.GetComponent<engine::SpriteRenderer>();

    Press({-4, 0});
    const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f};
    for (float alpha : expected) {
        DragTo({0, 0});
        MoveTo({0.2f, 0});  // staying on it erases nothing more
        EXPECT_NEAR(renderer->color.a, alpha, 1e-4f);
        // Leaving the stain is what makes the next visit a new pass.
        DragTo({-3, 0});
    }
    EXPECT_EQ(erased, 1);
    EXPECT_EQ(stain.transform().childCount(), 2);  // its interaction collider and the sparkle
    EXPECT_FALSE(stain.GetInteractionCollider()->enabled());
    // The interaction collider is now off, so another visit finds nothing and the count stays at
    // one.
    DragTo({0, 0});
    EXPECT_EQ(erased, 1);
    Release({0, 0});
    EXPECT_EQ(eraser->itemsErased(), 1);
}

TEST_F(HoverActionTest, TheHoldEraserClearsAnItemInAboutFourSecondsAndReportsAfterTheRelease) {
    auto [draggable, eraser] = MakeTool<EraserHoverAction>({-4, 0});
    draggable->tagToCompare = "Stain";
    eraser->AlphaChangePerSecond = 0.25f;
    // With this on, the alpha falls by 0.25 for each second spent over the item, so a full item
    // lasts about 1 / 0.25 = 4 seconds.
    eraser->HoldToErase = true;
    eraser->NumItemsToErase = 1;
    int all = 0;
    eraser->OnAllItemsErased.AddListener([&] { ++all; });
    Container& stain = MakeItem("Stain", {0, 0}, "Stain");
    world.Frame();
    auto* renderer = stain.GetComponent<engine::SpriteRenderer>();

    Press({-4, 0});
    DragTo({0, 0});
    const float start = engine::Time::time;
    // After 3.5 seconds about 1 - 3.5 * 0.25 = 0.125 is left. The limit of 0.05 allows for erasing
    // that began shortly before the clock was read.
    world.Seconds(3.5f - (engine::Time::time - start));
    EXPECT_GT(renderer->color.a, 0.05f);
    EXPECT_EQ(eraser->itemsErased(), 0);
    world.Seconds(0.7f);
    EXPECT_EQ(eraser->itemsErased(), 1);
    Release({0, 0});
    // The report comes between 0.4 and 0.6 seconds after the release, although the single required
    // item was already erased while the pointer was down.
    world.Seconds(0.4f);
    EXPECT_EQ(all, 0);
    world.Seconds(0.2f);
    EXPECT_EQ(all, 1);
}
