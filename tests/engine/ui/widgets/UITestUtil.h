/*
 * Gives the widget tests a common fixture: a small screen, one canvas, and helpers that build
 * child objects, solid sprites and textures, run frames and read pixels back. Objects are added
 * under the canvas, a frame renders them, and pixels are then read from the last frame. Tests that
 * use the pointer must also add the event system.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerInputModule.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ColorNear.h"

namespace engine::ui_test {

// A 200 x 100 screen with one overlay canvas at scale 1: canvas units are pixels and the
// canvas origin is the screen centre, so local (x, y) lands on pixel (100 + x, 50 + y).
class UITest : public ::testing::Test {
protected:
    // The screen size is set before the canvas is created, so the canvas never meets another size.
    UITest() {
        Screen::width = 200;
        Screen::height = 100;
        canvasObject = &GameObject::CreateWith<RectTransform>("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<GraphicRaycaster>();
    }
    // Screen size is static and would otherwise carry over into the next test.
    ~UITest() override { Screen::Reset(); }

    void AddEventSystem() {
        GameObject& es = world.Create("EventSystem");
        es.AddComponent<EventSystem>();
        es.AddComponent<PointerInputModule>();
    }

    // A child of `parent` (the canvas when null) of `size` centred `offset` from its centre.
    GameObject& Child(const std::string& name, Vector2 size, Vector2 offset = {0, 0}, GameObject* parent = nullptr) {
        GameObject& object = GameObject::CreateWith<RectTransform>(name);
        object.transform().SetParent(&(parent ? parent : canvasObject)->transform(), false);
        Rect(object).SetSizeDelta(size);
        Rect(object).SetAnchoredPosition(offset);
        return object;
    }
    // Valid only for objects created with a RectTransform, as Child and the canvas are; on another
    // transform type the cast is undefined behaviour.
    static RectTransform& Rect(GameObject& object) { return static_cast<RectTransform&>(object.transform()); }

    static Texture2D& SolidTexture(int width, int height, Color32 color) {
        Texture2D& texture = NewObject<Texture2D>(engine::Image(width, height, ImageFormat::RGBA32, color));
        texture.filterMode = FilterMode::Point;
        return texture;
    }
    static Sprite& SolidSprite(int width, int height, Color32 color) {
        // The sprite covers the whole texture and has its pivot in the middle.
        return Sprite::Create(SolidTexture(width, height, color), {0, 0, float(width), float(height)}, {0.5f, 0.5f});
    }

    // Advances the world by one frame, so it moves time on as well as drawing.
    void Render() { world.Frame(1); }
    // Reads the frame last drawn; call Render or run a frame first.
    static Color32 Pixel(int x, int y) { return Graphics::frame().GetPixel(x, y); }

    // As a member it exists before the constructor body creates objects and outlives the
    // destructor body.
    engine::testing::World world;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

using engine::testing::BLACK;
using engine::testing::BLUE;
using engine::testing::GREEN;
using engine::testing::Near;
using engine::testing::RED;
using engine::testing::WHITE;

}  // namespace engine::ui_test
