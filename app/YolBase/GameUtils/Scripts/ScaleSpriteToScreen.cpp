/*
 * Fits a sprite to an orthographic view by measuring the sprite and the view once and setting the
 * local scale from their ratio; later changes of screen size or camera are not followed.
 */
#include "app/YolBase/GameUtils/Scripts/ScaleSpriteToScreen.h"

#include "engine/base/Log.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace YolBase::GameUtils::Scripts {

void ScaleSpriteToScreen::Start() {
    engine::SpriteRenderer* renderer = spriteRenderer.get();
    if (!renderer) {
        engine::Log::Error("SpriteRenderer not assigned!");
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Error("ScaleSpriteToScreen: no main camera");
        return;
    }
    engine::Sprite* sprite = renderer->sprite.get();
    const engine::Vector3 size = sprite ? sprite->bounds().size() : engine::Vector3();
    // Both size components and the screen height are divisors below, so none may be zero.
    if (size.x <= 0.0f || size.y <= 0.0f || engine::Screen::height <= 0) {
        engine::Log::Error("ScaleSpriteToScreen: the sprite has no size");
        return;
    }
    const float s = camera->orthographicSize;
    const float W = float(engine::Screen::width), H = float(engine::Screen::height);
    // The view is 2 * s high and W / H times that wide. With s = 5 on a 1920 x 1080 screen it is
    // about 17.78 x 10 units, so a 2 x 2 sprite gets the scale (8.89, 5, 1). The axes scale
    // separately, so the picture's proportions can change.
    transform().SetLocalScale({2.0f * s * W / H / size.x, 2.0f * s / size.y, 1.0f});
}

ENGINE_REFLECT(ScaleSpriteToScreen, "YolBase.GameUtils.Scripts.ScaleSpriteToScreen") {
    type.Base<engine::Behaviour>();
    type.Field("spriteRenderer", &ScaleSpriteToScreen::spriteRenderer);
}

}  // namespace YolBase::GameUtils::Scripts
