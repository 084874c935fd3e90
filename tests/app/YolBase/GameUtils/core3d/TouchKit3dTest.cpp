/*
 * Tests the 3D touch components: clicking, dragging onto drop targets, the copied interaction
 * colliders, and events raised by index. The fixture builds a scene in which one world unit is 100
 * pixels, and its pointer helpers queue an input step and run a frame so that the event system
 * delivers it. A dragged item follows the point where the touch meets its input layer, and the
 * release is judged by which interaction colliders are in contact. The event manager needs no
 * pointer, so its test uses a bare world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/YolBase/GameUtils/Scripts/core3d/ClickHandler.h"
#include "app/YolBase/GameUtils/Scripts/core3d/CollisionDetection.h"
#include "app/YolBase/GameUtils/Scripts/core3d/DragDropHandler.h"
#include "app/YolBase/GameUtils/Scripts/core3d/SceneEventManager.h"
#include "engine/base/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerInputModule.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/platform/Screen.h"
#include "engine/raycasters/PhysicsRaycasters.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// An orthographic main camera at z = -10 looking along +z, 100 pixels per unit on a 1280 x 720
// screen, with a 3D pointer raycaster that leaves the interaction layer out, an event system
// and a ground box on the "Ground" layer at z = 0.
struct TouchKit3dTest : ::testing::Test {
    engine::testing::World world;
    // Filled at the end of the constructor, once the project settings are loaded, and used by Item
    // as the surface that drags follow.
    int groundMask = 0;

    TouchKit3dTest() {
        // Comes first because the layer lookups further down use names from the project's
        // settings.
        engine::data::LoadProjectSettings(engine::testing::World::SourceDataPath() + "/settings/project.json");
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        auto& events = world.Create("EventSystem");
        events.AddComponent<engine::EventSystem>();
        events.AddComponent<engine::PointerInputModule>();
        auto& cameraObject = world.Create("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0, 0, -10});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.orthographic = true;
        // This is half the visible height, so 7.2 units cover 720 pixels, which gives the 100
        // pixels per unit that Screen relies on. Change the size, the resolution and Screen
        // together.
        camera.orthographicSize = 3.6f;
        // Interaction children sit on this layer in front of or around their owners, so leaving it
        // out lets pointer rays reach the owner's own collider.
        cameraObject.AddComponent<engine::PhysicsRaycaster>().eventMask =
            ~engine::LayerMask::GetMask({"Interaction Layer"});
        auto& ground = world.Create("Ground");
        ground.layer = engine::LayerMask::NameToLayer("Ground");
        ground.AddComponent<engine::BoxCollider>().SetSize({20, 20, 0.1f});
        groundMask = engine::LayerMask::GetMask({"Ground"});
    }

    // The world origin maps to the screen centre, so (1, 0) becomes pixel (740, 360). This holds
    // only while the camera stays centred on the origin.
    static Vector2 Screen(Vector2 world) { return {640 + world.x * 100, 360 + world.y * 100}; }
    void Press(Vector2 at) {
        engine::Input::PointerDown(Screen(at));
        world.Frame();
    }
    void MoveTo(Vector2 at) {
        engine::Input::PointerMove(Screen(at));
        world.Frame();
    }
    void Release(Vector2 at) {
        engine::Input::PointerUp(Screen(at));
        world.Frame();
    }
    // The fraction i / steps ends at exactly 1, so the last move lands on the destination. The
    // pause then lets following and contact detection catch up, since the release is judged by
    // current contacts.
    void Drag(Vector2 from, Vector2 to, int steps = 8) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (float(i) / steps));
        world.Seconds(0.2f);
        Release(to);
    }

    // A unit box in front of the ground; targets are triggers and drop targets.
    YolCore3d::DragDropHandler& Item(const std::string& name, Vector2 at, bool target = false) {
        GameObject& object = world.Create(name);
        // A layer apart from the ground keeps items out of groundMask, so the touch ray lands on
        // the ground behind a dragged item and not on the item itself.
        object.layer = engine::LayerMask::NameToLayer("Props");
        object.transform().SetPosition({at.x, at.y, -0.5f});
        object.AddComponent<engine::BoxCollider>().SetIsTrigger(target);
        // The object stays inactive while the handler is added and filled in, so that the handler
        // has its target flag, layer and offset by the time it becomes active.
        object.SetActive(false);
        auto& handler = object.AddComponent<YolCore3d::DragDropHandler>();
        handler.IsDropTarget = target;
        handler.TouchInputLayer = groundMask;
        // Half the depth of a unit box, towards the camera. The ground's face is at z = -0.05, so
        // a dragged item's centre sits at -0.55 and its back face rests on the ground.
        handler.TouchOffset = {0, 0, -0.5f};
        object.SetActive(true);
        return handler;
    }
};

TEST_F(TouchKit3dTest, ClicksHonourTheTimeLimitWhereverTheReleaseIs) {
    struct Case {
        float maxClickTime;
        float held;
        bool releaseOnObject;
        int clicks;
    };
    // With a limit of 0.5 s only the time matters: 0.3 s clicks even when released elsewhere, and
    // 0.7 s fails even on the object. With a limit of 0 the release position decides instead.
    const std::vector<Case> cases = {{0.5f, 0.3f, false, 1}, {0.5f, 0.7f, true, 0}, {0.0f, 0.1f, false, 0},
                                     {0.0f, 0.1f, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxClickTime) + " held " + std::to_string(c.held));
        GameObject& button = world.Create("Button");
        // In front of the ground's face at -0.05, so the ray from the camera at z = -10 meets the
        // button first.
        button.transform().SetPosition({0, 0, -1});
        button.AddComponent<engine::BoxCollider>();
        auto& click = button.AddComponent<YolCore3d::ClickHandler>();
        click.MaxClickTime = c.maxClickTime;
        int clicks = 0;
        click.ClickEvent.AddListener([&] { ++clicks; });
        Press({0, 0});
        world.Seconds(c.held);
        Release(c.releaseOnObject ? Vector2{0, 0} : Vector2{4, 2});
        world.Frame();
        EXPECT_EQ(clicks, c.clicks);
        // Removed at once, because the next case places its button on the same spot.
        GameObject::DestroyImmediate(&button);
    }
}

TEST_F(TouchKit3dTest, ADropOnItsTargetIsCorrectForBothAndElsewhereIncorrect) {
    auto& cherry = Item("Cherry", {-3, 0});
    auto& bowl = Item("Bowl", {3, 0}, true);
    auto& jar = Item("Jar", {0, 2.5f}, true);
    // The jar is a drop target as well, but not the cherry's, so it serves as the wrong place to
    // drop.
    cherry.DropTarget = &bowl;
    // Item does not turn dragging on, so a test that drags has to do it.
    cherry.SetIsDraggable(true);
    std::vector<std::string> events;
    cherry.CorrectEvent.AddListener([&] { events.push_back("cherry correct"); });
    cherry.IncorrectEvent.AddListener([&] { events.push_back("cherry incorrect"); });
    bowl.CorrectEvent.AddListener([&] { events.push_back("bowl correct"); });
    jar.CorrectEvent.AddListener([&] { events.push_back("jar correct"); });
    int drags = 0;
    cherry.DragEvent.AddListener([&] { ++drags; });

    ASSERT_TRUE(cherry.GetInteractionCollider());
    EXPECT_EQ(cherry._interactionObject->layer, engine::LayerMask::NameToLayer("Interaction Layer"));
    EXPECT_TRUE(bowl._interactionObject->GetComponent<engine::Rigidbody>()->isKinematic());

    Drag({-3, 0}, {0, 2.5f});  // onto the jar: another target
    EXPECT_NEAR(cherry.transform().position().x, 0.0f, 0.05f);
    EXPECT_NEAR(cherry.transform().position().z, -0.55f, 1e-3);  // the ground's face is at -0.05
    // The surface normal of the ground's front face, which points back at the camera along -z.
    EXPECT_NEAR(cherry.NormalVector().z, -1.0f, 1e-3);
    EXPECT_GT(drags, 0);
    // The cherry stayed where it was dropped, over the jar. At z = -0.55 it is 0.05 nearer to the
    // camera than the jar at -0.5, so the press picks up the cherry.
    Drag({0, 2.5f}, {3, 0});  // onto its bowl
    // One shared list fixes the order too: the dragged item reports before its target. A wrong
    // drop is reported by the dragged item alone, so the jar adds nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"cherry incorrect", "cherry correct", "bowl correct"}));
}

TEST_F(TouchKit3dTest, DragsOffTheSurfaceStayPutAndTargetsIgnoreTheFinger) {
    auto& cookie = Item("Cookie", {0, 0});
    cookie.SetIsDraggable(true);
    // The ground and the items are on other layers, so the touch ray finds no surface point to
    // move the cookie to.
    cookie.TouchInputLayer = engine::LayerMask::GetMask({"Water"});  // nothing there
    Drag({0, 0}, {2, 0});
    EXPECT_FLOAT_EQ(cookie.transform().position().x, 0.0f);

    auto& plate = Item("Plate", {-3, -2}, true);
    // Dragging is switched on deliberately, to show that being a drop target outweighs it: the
    // press raises no event and the plate does not move.
    plate.SetIsDraggable(true);
    int presses = 0;
    plate.PointerDownEvent.AddListener([&] { ++presses; });
    Drag({-3, -2}, {0, -2});
    EXPECT_EQ(presses, 0);
    EXPECT_FLOAT_EQ(plate.transform().position().x, -3.0f);

    plate.SetIsDropTarget(false);
    // Losing the target role removes the Rigidbody, which is checked only after a frame has
    // passed. Getting it back adds one at once, so the last check needs no frame.
    world.Frame();
    EXPECT_FALSE(plate._interactionObject->GetComponent<engine::Rigidbody>());
    plate.SetIsDropTarget(true);
    EXPECT_TRUE(plate._interactionObject->GetComponent<engine::Rigidbody>());
}

TEST_F(TouchKit3dTest, InteractionCollidersCopyTheirKindOrAreMissingWithAnError) {
    GameObject& ball = world.Create("Ball");
    ball.AddComponent<engine::SphereCollider>().SetRadius(0.75f);
    auto& ballHandler = ball.AddComponent<YolCore3d::DragDropHandler>();
    // The cast gives null for another collider kind, so it checks that a sphere was copied as a
    // sphere. The collider is available straight after the handler is added, without a frame.
    auto* sphere = dynamic_cast<engine::SphereCollider*>(ballHandler.GetInteractionCollider());
    ASSERT_TRUE(sphere);
    EXPECT_FLOAT_EQ(sphere->radius(), 0.75f);

    GameObject& pill = world.Create("Pill");
    auto& own = pill.AddComponent<engine::CapsuleCollider>();
    // Height, direction and trigger flag are set before the handler is added, so that they are in
    // place when it makes its copy.
    own.SetHeight(3.0f);
    own.SetDirection(2);
    own.SetIsTrigger(true);
    auto* capsule = dynamic_cast<engine::CapsuleCollider*>(pill.AddComponent<YolCore3d::DragDropHandler>().GetInteractionCollider());
    ASSERT_TRUE(capsule);
    EXPECT_FLOAT_EQ(capsule->height(), 3.0f);
    EXPECT_EQ(capsule->direction(), 2);
    EXPECT_TRUE(capsule->isTrigger());

    // An existing child of that name is reused.
    GameObject& jar = world.Create("Jar");
    jar.AddComponent<engine::BoxCollider>();
    GameObject& child = world.Create("Interaction Collider");
    child.transform().SetParent(&jar.transform(), false);
    auto& authored = child.AddComponent<engine::BoxCollider>();
    EXPECT_EQ(jar.AddComponent<YolCore3d::DragDropHandler>().GetInteractionCollider(), &authored);
    // A count of 1 rules out a second child created next to the authored one.
    EXPECT_EQ(jar.transform().childCount(), 1);

    // Without a collider there is nothing to copy: logged, and every release is incorrect.
    GameObject& ghost = world.Create("Ghost");
    auto& ghostHandler = ghost.AddComponent<YolCore3d::DragDropHandler>();
    EXPECT_TRUE(world.LogContains("Ghost: no 3D collider"));
    EXPECT_FALSE(ghostHandler.GetInteractionCollider());
    ghostHandler.SetIsDraggable(true);
    // A target is assigned so that the incorrect result comes from the absent collider and not
    // from having no target.
    ghostHandler.DropTarget = &ballHandler;
    int incorrect = 0;
    ghostHandler.IncorrectEvent.AddListener([&] { ++incorrect; });
    engine::PointerEventData data;
    // Called directly because an object without a collider cannot be hit by a pointer ray.
    ghostHandler.OnPointerUp(data);
    EXPECT_EQ(incorrect, 1);
}

TEST_F(TouchKit3dTest, ADestroyedPartnerLeavesTheContactList) {
    // Both boxes start on the same spot, so they touch without a drag once physics has run for a
    // moment.
    auto& cherry = Item("Cherry", {3, 0});
    auto& bowl = Item("Bowl", {3, 0}, true);
    cherry.DropTarget = &bowl;
    world.Seconds(0.1f);
    auto* detection = cherry._collisionDetection.get();
    ASSERT_TRUE(detection->DetectCollision(bowl.GetInteractionCollider()));
    // Fetched while the bowl still exists, because it cannot be asked for its collider afterwards.
    engine::Collider* gone = bowl.GetInteractionCollider();
    GameObject::DestroyImmediate(&bowl.gameObject());
    EXPECT_FALSE(detection->DetectCollision(gone));
    // Checked with no frame in between: destroying the partner must clear the contact immediately,
    // not at the next physics step.
    EXPECT_TRUE(detection->_touchingColliders.empty());
    world.Seconds(0.1f);
}

TEST(SceneEventManager, EventsRaiseByIndexWithDelaysAndSwitches) {
    engine::testing::World world;
    auto& manager = world.Create("Events").AddComponent<YolCore3d::SceneEventManager>();
    manager.EventList.resize(4);
    std::vector<int> raised;
    for (int i = 0; i < 4; ++i) manager.EventList[size_t(i)].Event.AddListener([&raised, i] { raised.push_back(i); });
    manager.EventList[1].Delay = 0.5f;

    manager.InvokeEventAtIndex(0);
    EXPECT_EQ(raised, (std::vector<int>{0}));
    manager.InvokeEventAtIndex(1);
    // The switch is read when an event is invoked, not when its delay ends. The first call
    // therefore still fires after 0.5 s, and the second is dropped, leaving a single 1 in the
    // list.
    manager.DisableEvent(1);  // already on its way: still fires
    manager.InvokeEventAtIndex(1);
    world.Seconds(0.6f);
    EXPECT_EQ(raised, (std::vector<int>{0, 1}));

    raised.clear();
    // The text holds the index, an underscore and the delay in seconds. Even a delay of 0 waits
    // for the next frame, whereas InvokeEventAtIndex(0) above raised its event inside the call.
    manager.InvokeEventAtIndexWithDelay("3_0");
    EXPECT_TRUE(raised.empty());
    world.Frame();
    EXPECT_EQ(raised, (std::vector<int>{3}));
    manager.InvokeEventAtIndexWithDelay("2_0.25");
    world.Seconds(0.3f);
    EXPECT_EQ(raised, (std::vector<int>{3, 2}));
    manager.InvokeEventAtIndexWithDelay("1_0");  // switched off
    world.Frame(2);
    EXPECT_EQ(raised, (std::vector<int>{3, 2}));

    // Covers an index or delay that is not a number, indices just outside 0 to 3, delays that are
    // not finite, a missing underscore, a decimal comma and empty parts. Each must log exactly one
    // error, and clearing the log first keeps the counts apart.
    for (const char* bad : {"x_1", "2_abc", "4_1", "-1_1", "2_inf", "2_nan", "21.5", "2_1,5", "_"}) {
        SCOPED_TRACE(bad);
        world.ClearLog();
        manager.InvokeEventAtIndexWithDelay(bad);
        EXPECT_EQ(world.CountLog("Error while parsing index and delay: "), 1);
    }
    world.Frame(3);
    EXPECT_EQ(raised, (std::vector<int>{3, 2}));
    // Methods that take the index as a number throw when it is out of range, while the text form
    // above only logs.
    EXPECT_THROW(manager.InvokeEventAtIndex(4), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(manager.EnableEvent(-1), engine::ArgumentOutOfRangeError);
}

}  // namespace
