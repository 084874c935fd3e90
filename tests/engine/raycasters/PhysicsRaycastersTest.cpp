/*
 * Feeds pointer presses through a small world and checks which colliders receive them. The fixture
 * sets up the screen, an event system with a pointer module and an orthographic main camera
 * without a raycaster, so a test that taps adds the 2D or 3D one it needs. Boxes carry a counting
 * handler, and a frame runs before the first tap. The final test sends no input and looks at the
 * size a new 2D collider picks up.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/Input.h"
#include "engine/input/PointerInputModule.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/platform/Screen.h"
#include "engine/raycasters/PhysicsRaycasters.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"

namespace {
struct Clicks : engine::Behaviour, engine::IPointerDownHandler, engine::IPointerClickHandler {
    int downs = 0, clicks = 0;
    void OnPointerDown(engine::PointerEventData&) override { ++downs; }
    void OnPointerClick(engine::PointerEventData&) override { ++clicks; }
};

struct RaycasterTest : ::testing::Test {
    engine::testing::World world;
    engine::Camera* camera = nullptr;
    RaycasterTest() {
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        auto& events = world.Create("EventSystem");
        events.AddComponent<engine::EventSystem>();
        events.AddComponent<engine::PointerInputModule>();
        auto& cameraObject = world.Create("Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->orthographic = true;
        // Half the view height is 3.6 units, so 720 pixels span 7.2 units: 100 pixels per unit,
        // with the world origin at pixel (640, 360). The tap positions in the tests depend on this
        // scale.
        camera->orthographicSize = 3.6f;
    }
    // Press and release share one point and are both reported before the world advances, so the
    // handler counts can be read only after the Frame call.
    void Tap(float x, float y) {
        engine::Input::PointerDown({x, y});
        engine::Input::PointerUp({x, y});
        world.Frame(3);
    }
};
}  // namespace

TEST_F(RaycasterTest, ATapOnA2DColliderReachesItsHandlersAndMissesBesideIt) {
    camera->gameObject().AddComponent<engine::Physics2DRaycaster>();
    auto& box = world.Create("Box");
    box.AddComponent<engine::BoxCollider2D>().SetSize({1, 1});
    auto& clicks = box.AddComponent<Clicks>();
    world.Frame();
    Tap(640, 360);
    EXPECT_EQ(clicks.downs, 1);
    EXPECT_EQ(clicks.clicks, 1);
    Tap(640 + 200, 360);  // 2 units to the right at 100 px per unit
    // The box spans x from -0.5 to 0.5, so a tap at x = 2 misses it and the count stays at the 1
    // left by the first tap.
    EXPECT_EQ(clicks.downs, 1);
}

TEST_F(RaycasterTest, TheEventMaskKeepsOtherLayersOut) {
    camera->gameObject().AddComponent<engine::Physics2DRaycaster>().eventMask = 1 << 8;
    auto& box = world.Create("Box");
    box.AddComponent<engine::BoxCollider2D>().SetSize({1, 1});
    auto& clicks = box.AddComponent<Clicks>();
    world.Frame();
    Tap(640, 360);
    EXPECT_EQ(clicks.downs, 0);
    // Bit 8 is the only one set in the mask, so moving the box to layer 8 is enough to let the
    // same tap through.
    box.layer = 8;
    Tap(640, 360);
    EXPECT_EQ(clicks.downs, 1);
}

TEST_F(RaycasterTest, The3DRaycasterHitsTheNearestColliderFirst) {
    camera->gameObject().AddComponent<engine::PhysicsRaycaster>();
    auto& near = world.Create("Near");
    near.transform().SetPosition({0, 0, 0});
    near.AddComponent<engine::BoxCollider>();
    auto& nearClicks = near.AddComponent<Clicks>();
    auto& far = world.Create("Far");
    // Both boxes lie on the line through the screen centre. The camera stands at z = -10, so this
    // one is 15 units away and the other 10.
    far.transform().SetPosition({0, 0, 5});
    far.AddComponent<engine::BoxCollider>();
    auto& farClicks = far.AddComponent<Clicks>();
    world.Frame();
    Tap(640, 360);
    EXPECT_EQ(nearClicks.downs, 1);
    EXPECT_EQ(farClicks.downs, 0);
}

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

TEST_F(RaycasterTest, AColliderAddedAtRunTimeTakesItsSpritesSize) {
    auto& texture = engine::NewObject<engine::Texture2D>(200, 100);
    auto& object = world.Create("Card");
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(&engine::Sprite::Create(texture, engine::Rect{0, 0, 200, 100}, engine::Vector2(0.5f, 0.5f), 100.0f));
    // The sprite has to be set before the collider is added, as the size is read back with no
    // frame in between: 200 x 100 pixels at 100 per unit give 2 x 1.
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    EXPECT_NEAR(box.size().x, 2.0f, 1e-4f);
    EXPECT_NEAR(box.size().y, 1.0f, 1e-4f);
}
