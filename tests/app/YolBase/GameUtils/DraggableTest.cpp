/*
 * Drives draggable objects with simulated presses, moves and releases and checks what becomes of
 * them after a drop: taken by a container with the same tag, sent home or left lying. Listeners
 * write each event into one string, so order and number are compared together. A held object
 * follows the finger with a delay, and the tests therefore wait 0.4 s before reading its position.
 * Further tests cover switching dragging off in mid-press, axis locks and a bounding box.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"

#include <string>

#include "TouchKitFixture.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "engine/input/PointerEventData.h"

using YolBase::GameUtils::Scripts::Basic::Container;
using YolBase::GameUtils::Scripts::Basic::Draggable;
using ResetType = Draggable::ObjectResetType;

namespace {
struct DraggableTest : TouchKitFixture {
    // Shared by all draggables of a test, so it has to be cleared between drops that are checked
    // separately.
    std::string events;
    Draggable& MakeDraggable(engine::Vector2 at, const std::string& tag = "A") {
        auto& draggable = Box("Item", at).AddComponent<Draggable>();
        draggable.tagToCompare = tag;
        draggable.onPointerDownEvent.AddListener([this] { events += "down "; });
        draggable.onPointerUpEvent.AddListener([this] { events += "up "; });
        draggable.onCorrectHandledEvent.AddListener([this] { events += "correct "; });
        draggable.onIncorrectHandledEvent.AddListener([this] { events += "incorrect "; });
        return draggable;
    }
    Container& MakeContainer(engine::Vector2 at, const std::string& tag) {
        auto& container = Box("Bowl", at, {2, 2}).AddComponent<Container>();
        container.tagToCompare = tag;
        return container;
    }
    static float X(const Draggable& d) { return d.transform().position().x; }
};

// Times are measured from the release. A negative stillAwayAt marks a type that does not travel
// back, so there is no halfway state to check.
struct ResetCase {
    ResetType type;
    float stillAwayAt;  // seconds after the release: not back, dragging blocked
    float backAt;       // seconds after the release: settled, dragging allowed
    float settledX;
};
}  // namespace

TEST_F(DraggableTest, ARejectedDropResetsByItsTypeWithTheTimingsOfEachType) {
    const ResetCase cases[] = {
        {ResetType::ShakeAndResetPosition, 0.8f, 1.15f, -3.0f},
        {ResetType::ResetPosition, 0.3f, 0.65f, -3.0f},
        {ResetType::None, -1.0f, 0.1f, 2.0f},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(int(c.type));
        Draggable& draggable = MakeDraggable({-3, 0});
        draggable.onIncorrectHandle = c.type;
        world.Frame();
        Press({-3, 0});
        EXPECT_EQ(draggable.SpriteRendererGroup()->SortingLayer(), "Selection");
        // Five moves of one unit take the finger from -3 to 2.
        for (int i = 1; i <= 5; ++i) MoveTo({-3.0f + i, 0});
        world.Seconds(0.4f);
        EXPECT_NEAR(X(draggable), 2.0f, 0.05f);
        Release({2, 0});
        EXPECT_EQ(events, "down up incorrect ");
        // Read after Release, which may run frames itself. The waits below subtract the time
        // already gone, so each check falls at its own moment after the release and not at a sum
        // of waits.
        const float released = engine::Time::time;
        if (c.stillAwayAt > 0) {
            world.Seconds(c.stillAwayAt - (engine::Time::time - released));
            EXPECT_FALSE(draggable.isDraggable);
            // Home is -3, so anything above -2.9 has not arrived yet. Until it does, the object
            // stays on the layer it was given when picked up.
            EXPECT_GT(X(draggable), -2.9f);
            EXPECT_EQ(draggable.SpriteRendererGroup()->SortingLayer(), "Selection");
        } else {
            EXPECT_EQ(draggable.SpriteRendererGroup()->SortingLayer(), "Default");
        }
        world.Seconds(c.backAt - (engine::Time::time - released));
        EXPECT_TRUE(draggable.isDraggable);
        EXPECT_NEAR(X(draggable), c.settledX, 0.05f);
        EXPECT_EQ(draggable.SpriteRendererGroup()->SortingLayer(), "Default");
        // The next case puts its item in the same place, where this one could catch the press. The
        // frame lets the destruction take effect.
        engine::Object::Destroy(&draggable.gameObject());
        world.Frame();
        events.clear();
    }
}

TEST_F(DraggableTest, AMatchingContainerTakesTheDropAndAnotherTagShakesBack) {
    Draggable& right = MakeDraggable({-3, 1}, "A");
    Draggable& wrong = MakeDraggable({-3, -1}, "B");
    Container& bowl = MakeContainer({2, 0}, "A");
    auto& storage = world.Create("Storage");
    // Attached without keeping its world position, so the storage lies at the bowl's centre and
    // moves with it.
    storage.transform().SetParent(&bowl.transform(), false);
    bowl.storageParent = engine::Ref<engine::Transform>(storage.transform());
    int handled = 0;
    // Adds 1 only when the transform passed is that of the matching object, so a call for the
    // other one would not count.
    bowl.onHandleInteraction.AddListener([&](engine::Transform* t) { handled += t == &right.transform(); });
    world.Frame();

    DragAndDrop({-3, -1}, {2, -0.5f});
    EXPECT_EQ(events, "down up incorrect ");
    // The shake and return are over by 1.15 s, as the table of the test above has it.
    world.Seconds(1.2f);
    EXPECT_NEAR(X(wrong), -3.0f, 0.05f);

    events.clear();
    DragAndDrop({-3, 1}, {2, 0.5f});
    EXPECT_EQ(events, "down up correct ");
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(right.transform().parent(), &storage.transform());
    EXPECT_EQ(right.transform().localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_TRUE(right.isDraggable);
}

TEST_F(DraggableTest, AReleaseAfterDraggingWasSwitchedOffOnlyEndsThePress) {
    Draggable& draggable = MakeDraggable({-3, 0});
    // The tag matches and the finger ends right on it, so a release treated as a drop would be
    // taken. The missing parent and events below show that it was not.
    MakeContainer({0, 0}, "A");
    world.Frame();
    Press({-3, 0});
    MoveTo({-2, 0});
    MoveTo({0, 0});
    // Switched off while the finger is still down, so the release that follows finds dragging
    // disabled.
    draggable.SetIsDraggable(false);
    world.Seconds(0.4f);
    const engine::Vector3 held = draggable.transform().position();
    Release({0, 0});
    EXPECT_EQ(events, "down ");
    EXPECT_FALSE(draggable.isPointerDown());
    EXPECT_EQ(draggable.transform().parent(), nullptr);

    // The game gives the object back: a stray drag without a new press moves nothing.
    draggable.SetIsDraggable(true);
    engine::PointerEventData stray;
    stray.position = Screen({3, 3});
    // Called directly, with no press before it. Allowing dragging again must not revive the press
    // that has ended.
    draggable.OnDrag(stray);
    world.Seconds(0.4f);
    EXPECT_EQ(draggable.transform().position(), held);
    EXPECT_EQ(events, "down ");
}

TEST_F(DraggableTest, AxisLocksAndTheBoundingBoxHoldTheObjectIn) {
    auto& area = world.Create("Area");
    auto& box = area.AddComponent<engine::BoxCollider2D>();
    // Centred on the origin, the area reaches from -5 to 5 in x and from -2 to 2 in y.
    box.SetSize({10, 4});
    Draggable& locked = MakeDraggable({-3, 0});
    locked.restrictXAxis = true;
    auto& boundedObject = Box("Bounded", {0, 1.5f}, {2, 1});
    auto& bounded = [&]() -> Draggable& {
        // The bounding box is read at creation, so it is set before the component wakes.
        boundedObject.SetActive(false);
        auto& d = boundedObject.AddComponent<Draggable>();
        d.boundingBox = engine::Ref<engine::BoxCollider2D>(box);
        boundedObject.SetActive(true);
        return d;
    }();
    world.Frame();
    // The component has taken the limits from the collider and then switched it off, so it does
    // not lie over the objects as a target for presses.
    EXPECT_FALSE(box.enabled());

    Press({-3, 0});
    MoveTo({-1, 2});
    world.Seconds(0.4f);
    // Much tighter than the tolerance for y, because a locked axis must not move at all while the
    // other follows the finger.
    EXPECT_NEAR(X(locked), -3.0f, 1e-4f);
    EXPECT_NEAR(locked.transform().position().y, 2.0f, 0.05f);
    Release({-1, 2});
    // Longer than the slowest reset, so the first object is at rest before the next press.
    world.Seconds(1.5f);

    Press({0, 1.5f});
    MoveTo({3, 1.5f});
    MoveTo({6, 1.5f});
    world.Seconds(0.4f);
    // The object is 2 wide, so its centre stops at 5 - 1 = 4 although the finger goes on to 6.
    EXPECT_NEAR(X(bounded), 4.0f, 0.05f);
    Release({6, 1.5f});
}
