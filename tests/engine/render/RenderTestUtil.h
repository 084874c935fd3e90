/*
 * Provides a fixture for tests that render whole scenes and look at the finished frame. A test
 * makes a camera, adds sprites to the world, calls Render to advance it one frame and then reads
 * pixels from the shared Graphics frame. Pixel therefore shows the scene as of the last Render,
 * not changes made since.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"
#include "tests/engine/ColorNear.h"

namespace engine::render_test {

// A 200 x 100 screen seen by an orthographic camera of size 0.5 at z = -10: one world unit is
// 100 pixels and world (x, y) lands on pixel (100 + 100 x, 50 + 100 y).
class RenderTest : public ::testing::Test {
protected:
    // The world member is constructed before this body runs, so its constructor does not see these
    // values. They are static settings and are set again for each test, but not restored
    // afterwards.
    RenderTest() {
        Screen::width = 200;
        Screen::height = 100;
        // List position and id differ on purpose of comparison: "Default" has id 0 but stands
        // second, so sorting by id and by position give different results.
        ProjectSettings::sortingLayers() = {{"Background", 1}, {"Default", 0}, {"Foreground", 2}};
    }

    Camera& MakeCamera(Color background = {0, 0, 0, 1}) {
        GameObject& object = world.Create("Main Camera");
        object.tag = "MainCamera";
        object.transform().SetPosition({0, 0, -10});
        Camera& camera = object.AddComponent<Camera>();
        camera.orthographic = true;
        // Half the height of the view in world units, so the 100 pixel high screen shows exactly
        // one unit.
        camera.orthographicSize = 0.5f;
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = background;
        return camera;
    }

    static Texture2D& SolidTexture(int width, int height, Color32 color) {
        Texture2D& texture = NewObject<Texture2D>(Image(width, height, ImageFormat::RGBA32, color));
        // Point filtering keeps texel colours unmixed, so tests can compare exact pixels.
        texture.filterMode = FilterMode::Point;
        return texture;
    }

    // A sprite of `width` x `height` pixels at 100 px per unit, pivot in the centre.
    static Sprite& SolidSprite(int width, int height, Color32 color) {
        Texture2D& texture = SolidTexture(width, height, color);
        return Sprite::Create(texture, {0, 0, float(width), float(height)}, {0.5f, 0.5f}, 100.0f);
    }

    SpriteRenderer& AddSprite(const std::string& name, Sprite& sprite, Vector3 position = {0, 0, 0}) {
        GameObject& object = world.Create(name);
        object.transform().SetPosition(position);
        SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
        renderer.SetSprite(&sprite);
        return renderer;
    }

    void Render() { world.Frame(1); }
    // Needs a Render first; the frame is static, so it does not belong to this fixture.
    static Color32 Pixel(int x, int y) { return Graphics::frame().GetPixel(x, y); }

    engine::testing::World world;
};

using engine::testing::BLACK;
using engine::testing::BLUE;
using engine::testing::GREEN;
using engine::testing::Near;
using engine::testing::RED;
using engine::testing::WHITE;

}  // namespace engine::render_test
