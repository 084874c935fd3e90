/*
 * Drives presses, releases, drops and cake resets through a simulated world and checks which
 * object ends up handling each pointer. A press is offered to the objects under the finger one
 * after another until one accepts. That object is cached in the pointer's slot and is asked first
 * on release, after which the slot is empty again. The scrolling listener receives a press that no
 * probe takes. Each test gets a fresh fixture, so order matters only inside a test: what is needed
 * from an object must be read before it is destroyed.
 */
#include "tests/app/scene3d/cake_decorator/DecoratorFixture.h"

#include "engine/base/Time.h"
#include "engine/input/PointerEventData.h"

namespace cakeTest {
namespace {

const Vector2 CENTRE{640, 360};

TEST_F(DecoratorFixture, the_system_spawns_the_cake_and_registers_its_two_bodies) {
    ASSERT_NE(system->GetTargetObj(), nullptr);
    EXPECT_EQ(Cake().name, "Cake");
    EXPECT_EQ(RegisteredBodies(), 2);
    EXPECT_EQ(system->ScrollingListner(), scrolling);
    EXPECT_EQ(scrolling->targetObj.get(), &Cake());
    EXPECT_EQ(Cake().layer, 0) << "the cake body leaves the router's layer when it starts";
    // A half height of 3.6 gives a view 7.2 units high, and the 1280 by 720 screen makes it 7.2 *
    // 16 / 9 = 12.8 wide.
    EXPECT_NEAR(system->cameraSize.x, 2 * 3.6f * 1280 / 720, 1e-4f);
}

TEST_F(DecoratorFixture,
       a_press_goes_to_the_farthest_object_unless_the_palette_is_hit_and_a_decline_falls_through) {
    struct Case {
        bool pallete;
        bool nearAccepts, farAccepts;
        std::vector<std::string> calls;
        std::string winner;
    };
    // Near sits at distance 8 and Far at 12. In the third row there is no palette, so Far is asked
    // first, refuses, and Near wins; the fourth row is the mirror image with the palette present.
    const std::vector<Case> cases = {
        {false, true, true, {"Far down"}, "Far"},
        {true, true, true, {"Near down"}, "Near"},
        {false, true, false, {"Far down", "Near down"}, "Near"},
        {true, false, true, {"Near down", "Far down"}, "Far"},
        {false, false, false, {"Far down", "Near down"}, "ScrollingObject"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pallete ? "with" : "without") + " the palette, winner " + c.winner);
        std::vector<std::string> calls;
        Probe& nearProbe = AddProbe("Near", 8, &calls, c.nearAccepts);
        Probe& farProbe = AddProbe("Far", 12, &calls, c.farAccepts);
        // These handles turn empty when their object is destroyed, whereas the probe references
        // would dangle after a release that destroys the probe.
        engine::Ref<GameObject> nearProbeObject(&nearProbe.gameObject()),
            farProbeObject(&farProbe.gameObject());
        GameObject* pallete = nullptr;
        if (c.pallete) {
            // It has a collider but no component that could take a press, so it changes the order
            // of the candidates without becoming one.
            pallete = &world.Create("Pallete");
            pallete->layer = engine::LayerMask::NameToLayer("Isolated Layer 4");
            pallete->transform().SetPosition(OnCentreRay(4));
            pallete->AddComponent<engine::BoxCollider>();
        }
        Press(CENTRE);
        EXPECT_EQ(calls, c.calls);
        cakeMaker::IObject* listener = system->iInputSystem->GetPointerEventListener(0);
        ASSERT_NE(listener, nullptr);
        EXPECT_EQ(listener->gameObject().name, c.winner);
        Release(CENTRE);
        EXPECT_EQ(system->iInputSystem->GetPointerEventListener(0), nullptr);
        // A taken probe dropped off the cake has destroyed itself.
        GameObject::DestroyImmediate(engine::Ref<GameObject>(nearProbeObject));
        GameObject::DestroyImmediate(engine::Ref<GameObject>(farProbeObject));
        // A palette left behind would still lie on the centre ray and flip the expected order of
        // the next case.
        if (pallete) GameObject::DestroyImmediate(pallete);
        world.Frame();
    }
}

TEST_F(DecoratorFixture, a_press_on_empty_space_reaches_the_scrolling_listener) {
    Press({1100, 150});
    EXPECT_EQ(system->iInputSystem->GetPointerEventListener(0), scrolling);
    EXPECT_FALSE(scrolling->touchFail);
    Release({1100, 150});
    EXPECT_EQ(scrolling->pointerId, cakeMaker::IObject::EMPTY);
}

TEST_F(DecoratorFixture, pointer_ids_map_to_clamped_slots) {
    struct Case {
        int id, slot;
    };
    // Slots run from 0 to 9 and ids outside are clamped to the nearer end: 12 becomes 9 and -1
    // becomes 0.
    for (const Case& c : std::vector<Case>{{12, 9}, {-1, 0}, {0, 0}, {4, 4}, {9, 9}}) {
        EXPECT_EQ(cakeMaker::IInputSystem::SlotOf(c.id), c.slot) << c.id;
    }
    auto& event = engine::NewObject<engine::PointerEventData>();
    event.pointerId = 12;
    system->iInputSystem->cachePointerEventData(event, scrolling);
    EXPECT_EQ(system->iInputSystem->GetPointerEventListener(12), scrolling);
    // Cached under id 12 yet found under 9, because both ids lead to slot 9. Caching a null
    // listener through either id empties it for both.
    EXPECT_EQ(system->iInputSystem->GetPointerEventListener(9), scrolling);
    EXPECT_EQ(system->iInputSystem->pointerEvent(9).eventData.get(), &event);
    system->iInputSystem->cachePointerEventData(event, nullptr);
    EXPECT_EQ(system->iInputSystem->GetPointerEventListener(9), nullptr);
}

TEST_F(DecoratorFixture, a_release_the_listener_declines_or_whose_listener_is_gone_falls_through) {
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "listener destroyed in its press" : "listener declines");
        std::vector<std::string> calls;
        Probe& nearProbe = AddProbe("Near", 8, &calls, true, true);
        Probe& farProbe = AddProbe("Far", 12, &calls, true, false);
        engine::Ref<GameObject> nearObject(&nearProbe.gameObject()), farObject(&farProbe.gameObject());
        Press(CENTRE);
        ASSERT_EQ(system->iInputSystem->GetPointerEventListener(0), &farProbe);
        if (destroyed) {
            // Read while the probe still exists; the reference is dead once the next frame has
            // carried out the destruction.
            const int key = farProbe.GetTouchableInstanceID();
            GameObject::Destroy(farObject.get());
            world.Frame();
            EXPECT_EQ(system->iObjects.count(key), 0u);
        }
        // Drops the entries made by the press, so the comparison below sees the release alone.
        calls.clear();
        Release(CENTRE);
        // Declined: the far probe is asked again as a candidate, then the near one takes it.
        const std::vector<std::string> expected =
            destroyed ? std::vector<std::string>{"Near up"}
                      : std::vector<std::string>{"Far up", "Far up", "Near up"};
        EXPECT_EQ(calls, expected);
        GameObject::DestroyImmediate(nearObject);
        GameObject::DestroyImmediate(farObject);
        world.Frame();
    }
}

TEST_F(DecoratorFixture, the_base_drop_lands_on_the_cake_or_destroys_the_object) {
    for (bool onCake : {true, false}) {
        SCOPED_TRACE(onCake ? "on the cake" : "off the cake");
        Probe& probe = AddProbe("Topping", 5, nullptr);
        if (!onCake) probe.transform().SetPosition(probe.transform().position() + Vector3{0, 6, 0});
        // The key and the handle outlive the probe. Off the cake the object is gone after one
        // frame, and looking up its key must then find nothing.
        const int key = probe.GetTouchableInstanceID();
        engine::Ref<GameObject> topping(&probe.gameObject());
        probe.OnInteractee();
        world.Frame();
        if (onCake) {
            ASSERT_TRUE(topping);
            EXPECT_EQ(topping->transform().parent(), &Cake().transform());
            EXPECT_GT(topping->transform().position().y, Cake().transform().position().y - 1.5f);
            EXPECT_NE(system->Registered(key), nullptr);
            GameObject::DestroyImmediate(topping.get());
            EXPECT_EQ(system->Registered(key), nullptr);
        } else {
            EXPECT_FALSE(topping);
            EXPECT_EQ(system->Registered(key), nullptr);
        }
    }
}

TEST_F(DecoratorFixture, two_resets_leave_two_bodies_registered_and_hand_the_new_cake_on) {
    GameObject* first = system->GetTargetObj();
    // No frame runs between the two resets, so the second one replaces a cake that was only just
    // made. The count of two bodies must hold at once and again after a frame has passed.
    cakeMaker::InteractiveSystem::AddNewCake(system);
    cakeMaker::InteractiveSystem::AddNewCake(system);
    EXPECT_EQ(RegisteredBodies(), 2);
    world.Frame();
    EXPECT_EQ(RegisteredBodies(), 2);
    EXPECT_NE(system->GetTargetObj(), first);
    EXPECT_EQ(scrolling->targetObj.get(), system->GetTargetObj());
    EXPECT_EQ(world.CountLog("CAKE HAS BEEN DELETED"), 2);
    EXPECT_EQ(world.CountLog("ADD NEW CAKE"), 2);
}

TEST_F(DecoratorFixture, nothing_moves_once_the_finale_is_set) {
    auto& finale = world.Create("Finale").AddComponent<cakeMaker::finalsceneManager>();
    finale.finalSet = true;
    Cake().GetComponent<cakeMaker::CakeColoring>()->speedOfRotation = 100;
    const float yaw = CakeYaw();
    world.Seconds(0.5f);
    EXPECT_FLOAT_EQ(CakeYaw(), yaw);
    // Clearing the flag is the control: the same half second now turns the cake, which shows that
    // the flag had been holding it still.
    finale.finalSet = false;
    world.Seconds(0.5f);
    EXPECT_NE(CakeYaw(), yaw) << "the cake body spins between presses";
}

}  // namespace
}  // namespace cakeTest
