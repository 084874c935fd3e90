// Where the rendering, physics and animation modules meet without depending on one another:
// run-time 2D colliders take their object's sprite size, and animation clips can drive sprite
// colours and sprites.
#include <optional>

#include "engine/anim/AnimationBindings.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {
const bool installed = [] {
    Collider2D::defaultSizeProvider = [](const GameObject& object) -> std::optional<Rect> {
        const SpriteRenderer* renderer = object.GetComponent<SpriteRenderer>();
        if (!renderer || !renderer->sprite) return std::nullopt;
        Bounds bounds = renderer->localBounds();
        return Rect{bounds.min().x, bounds.min().y, bounds.size().x, bounds.size().y};
    };
    AnimationBindings::RegisterSetter<SpriteRenderer, Color>(
        "SpriteRenderer.color", [](SpriteRenderer& renderer, const Color& value) { renderer.color = value; });
    AnimationBindings::RegisterSetter<SpriteRenderer, Sprite*>(
        "SpriteRenderer.sprite", [](SpriteRenderer& renderer, Sprite* const& value) { renderer.SetSprite(value); });
    return true;
}();
}  // namespace
}  // namespace engine
