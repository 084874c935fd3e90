/*
 * Tests a container that takes in draggable objects with a matching tag, parks them under a
 * storage parent and reports hovering. Most tests hand an item straight to OnHandlingObject, which
 * skips the pointer, while the hover test drags one across with simulated touches. The fixture
 * makes a tray at the origin and items off to its right, and a frame is run after creating them so
 * that they can start before use.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"

#include "TouchKitFixture.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"

using YolBase::GameUtils::Scripts::Basic::Container;
using YolBase::GameUtils::Scripts::Basic::Draggable;

namespace {
struct ContainerTest : TouchKitFixture {
    engine::Transform* storage = nullptr;
    Container& MakeContainer(const std::string& tag = "A") {
        auto& container = Box("Tray", {0, 0}, {2, 2}).AddComponent<Container>();
        container.tagToCompare = tag;
        storage = &world.Create("Slots").transform();
        // Accepted items become children of this object, and their resting place is checked in its
        // local space.
        container.storageParent = engine::Ref<engine::Transform>(storage);
        return container;
    }
    Draggable& MakeItem(const std::string& tag = "A") {
        // The tray reaches to x = 1, so an item at x = 3 begins clear of it and hovers only when
        // it is dragged there.
        auto& item = Box("Item", {3, 0}).AddComponent<Draggable>();
        item.tagToCompare = tag;
        return item;
    }
};
}  // namespace

TEST_F(ContainerTest, FixedSlotsAreTakenInACycleAndRandomCornersStillCount) {
    Container& tray = MakeContainer();
    tray.useFixedPositions = true;
    tray.fixedPositions = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    world.Frame();
    // The fourth item wraps round to the first slot, as 3 modulo 3 is 0.
    const float expected[] = {1, 2, 3, 1};
    for (float x : expected) {
        Draggable& item = MakeItem();
        world.Frame();
        ASSERT_TRUE(tray.OnHandlingObject(item));
        EXPECT_EQ(item.transform().parent(), storage);
        EXPECT_EQ(item.transform().localPosition(), engine::Vector3(x, 0, 0));
    }
    tray.useFixedPositions = false;
    // With equal limits the random position can only be (5, 5, 0), which makes it testable.
    tray.minStoragePosition = tray.maxStoragePosition = {5, 5, 0};
    Draggable& item = MakeItem();
    world.Frame();
    ASSERT_TRUE(tray.OnHandlingObject(item));
    EXPECT_EQ(item.transform().localPosition(), engine::Vector3(5, 5, 0));
    // Four fixed places and one random one. The index counts on without wrapping, so it is the
    // lookup that has to take the remainder.
    EXPECT_EQ(tray.positionIndex(), 5);
}

TEST_F(ContainerTest, OtherTagsAndClosedContainersRefuseWithoutSideEffects) {
    Container& tray = MakeContainer("Cake");
    int hovers = 0;
    tray.OnHoverEnterEvent.AddListener([&] { ++hovers; });
    // Differs from the tray's tag in case alone, so the comparison has to be case sensitive.
    Draggable& lower = MakeItem("cake");
    Draggable& same = MakeItem("Cake");
    world.Frame();
    EXPECT_FALSE(tray.OnHandlingHoverObject(lower));
    EXPECT_FALSE(tray.OnHandlingObject(lower));
    // From here even an item with the right tag is turned away.
    tray.SetAcceptObjects(false);
    EXPECT_FALSE(tray.OnHandlingObject(same));
    EXPECT_EQ(hovers, 0);
    EXPECT_EQ(tray.positionIndex(), 0);
    EXPECT_EQ(lower.transform().parent(), nullptr);
}

TEST_F(ContainerTest, AJumpAppliesTheLayerHalfwayAndCompletesAtItsDuration) {
    Container& tray = MakeContainer();
    tray.animate = true;
    tray.animationType = Container::AnimationType::Jump;
    tray.animDuration = 1.0f;
    tray.setSortingLayer = true;
    tray.sortingLayer = "Foreground";
    tray.minStoragePosition = tray.maxStoragePosition = {0, 2, 0};
    // Engine time does not go below zero here, so a negative value means the completion has not
    // been raised yet.
    float completedAt = -1;
    tray.onHandleTweenCompletion.AddListener([&] { completedAt = engine::Time::time; });
    Draggable& item = MakeItem();
    world.Frame();
    ASSERT_TRUE(tray.OnHandlingObject(item));
    const float start = engine::Time::time;
    // Halfway is 0.5 s. The checks at 0.4 and 0.6 s lie on either side of it, and the last wait
    // goes to 1.2 s, past the end of the jump.
    world.Seconds(0.4f);
    EXPECT_EQ(item.SpriteRendererGroup()->SortingLayer(), "Default");
    world.Seconds(0.2f);
    EXPECT_EQ(item.SpriteRendererGroup()->SortingLayer(), "Foreground");
    EXPECT_LT(completedAt, 0);
    world.Seconds(0.6f);
    // The tolerance allows for the completion falling on a frame rather than exactly at 1 s.
    EXPECT_NEAR(completedAt - start, 1.0f, 0.05f);
    EXPECT_EQ(item.transform().localPosition(), engine::Vector3(0, 2, 0));
}

TEST_F(ContainerTest, HoverRaisesEnterOnceStayWhileOverlappingAndExitOnce) {
    Container& tray = MakeContainer();
    std::string log;
    tray.OnHoverEnterEvent.AddListener([&] { log += "enter "; });
    tray.OnHoverStayEvent.AddListener([&] { log += "stay "; });
    tray.OnHoverExitEvent.AddListener([&] { log += "exit "; });
    Draggable& item = MakeItem();
    // Set before the press, so the item reports to containers while it is being dragged.
    item.isHover = true;
    world.Frame();
    Press({3, 0});
    MoveTo({2, 0});
    MoveTo({1, 0});
    world.Seconds(0.4f);
    MoveTo({0.8f, 0});
    // Finding "enter " at 0 from both ends means it came first and came once.
    EXPECT_EQ(log.find("enter "), 0u);
    EXPECT_EQ(log.rfind("enter "), 0u);
    EXPECT_NE(log.find("stay "), std::string::npos);
    log.clear();
    MoveTo({4, 0});
    world.Seconds(0.4f);
    // The two searches also agree when nothing is found, so the next check is needed to prove that
    // an exit was raised at all.
    EXPECT_EQ(log.find("exit "), log.rfind("exit "));
    EXPECT_NE(log.find("exit "), std::string::npos);
    Release({4, 0});
}

TEST_F(ContainerTest, AfterResetAMatchingObjectIsTakenButParkedNowhere) {
    Container& tray = MakeContainer();
    tray.useFixedPositions = true;
    tray.fixedPositions = {{1, 1, 0}};
    tray.onHandleInteraction.AddListener([](engine::Transform*) { FAIL() << "reset keeps code listeners"; });
    // Clears the storage parent and the listeners but leaves the tag, so the tray still accepts
    // the item and has nowhere to put it.
    tray.ResetComponent();
    Draggable& item = MakeItem();
    world.Frame();
    EXPECT_TRUE(tray.OnHandlingObject(item));
    EXPECT_EQ(item.transform().parent(), nullptr);
    tray.storageParent = engine::Ref<engine::Transform>(storage);
    Draggable& next = MakeItem();
    world.Frame();
    EXPECT_TRUE(tray.OnHandlingObject(next));
    // The origin and not (1, 1, 0), so the reset has also dropped the use of fixed positions.
    EXPECT_EQ(next.transform().localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(tray.tagToCompare, "A");
}
