#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/PointerInputModule.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/Screen.h"
#include "engine/raycasters/PhysicsRaycasters.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"

// A scene as the mini-games have it: the project's layers, an orthographic main camera with a
// 2D pointer raycaster that leaves the interaction layer out, and an event system. The pointer
// goes through the real input path: Input feeds the frame, the event system dispatches it.
// The camera shows 12.8 x 7.2 units around the origin at 100 pixels per unit.
struct TouchKitFixture : ::testing::Test {
    engine::testing::World world;

    TouchKitFixture() {
        engine::data::LoadProjectSettings(engine::testing::World::SourceDataPath() +
                                          "/settings/project.json");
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
        camera.orthographicSize = 3.6f;
        auto& raycaster = cameraObject.AddComponent<engine::Physics2DRaycaster>();
        raycaster.eventMask = ~engine::LayerMask::GetMask({"Interaction Layer"});
    }

    static engine::Vector2 Screen(engine::Vector2 world) {
        return {640 + world.x * 100, 360 + world.y * 100};
    }

    // One frame per pointer step.
    void Press(engine::Vector2 at) {
        engine::Input::PointerDown(Screen(at));
        world.Frame();
    }
    void MoveTo(engine::Vector2 at) {
        engine::Input::PointerMove(Screen(at));
        world.Frame();
    }
    void Release(engine::Vector2 at) {
        engine::Input::PointerUp(Screen(at));
        world.Frame();
    }
    // Press, move there in `steps` frames, release; the follow moves get time to land.
    void DragAndDrop(engine::Vector2 from, engine::Vector2 to, int steps = 6) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (float(i) / steps));
        world.Seconds(0.4f);
        Release(to);
    }

    // An object with a box touch collider of `size` (and a sprite renderer for the sorting tests).
    engine::GameObject& Box(const std::string& name, engine::Vector2 position,
                            engine::Vector2 size = {1, 1}) {
        auto& object = world.Create(name);
        object.transform().SetPosition({position.x, position.y, 0});
        object.AddComponent<engine::SpriteRenderer>();
        object.AddComponent<engine::BoxCollider2D>().SetSize(size);
        return object;
    }
};
