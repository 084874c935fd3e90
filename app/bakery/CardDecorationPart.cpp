/*
 * Spawns a sticker copy under this part, at a random place within the allowed area, and plays a
 * short punch with stars at its end. The spawn count both enforces the limit and sets the depth of
 * each copy, so it is raised only after a copy has been made.
 */
#include "app/bakery/CardDecorationPart.h"

#include "app/bakery/SpawnedObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"

namespace Bakery {

void CardDecorationPart::spawnPart(engine::Sprite* partSprite) {
    if (currentSpawnCount >= maxSpawnCount && !CanSpawnInfinite) return;
    if (!CardDecorationPartTemplate) {
        engine::Log::Error("CardDecorationPart: CardDecorationPartTemplate is not set");
        return;
    }
    engine::GameObject& copy = Instantiate(*CardDecorationPartTemplate, &transform(), false);
    if (auto* box = copy.GetComponent<engine::BoxCollider2D>()) {
        // The copy takes this part's collider size, not one fitted to the new sprite.
        if (auto* own = GetComponent<engine::BoxCollider2D>()) box->SetSize(own->size());
    }
    if (auto* renderer = copy.GetComponent<engine::SpriteRenderer>()) renderer->SetSprite(partSprite);
    if (auto* sticker = copy.GetComponent<SpawnedObject>()) sticker->SetScale(SpawnScale);
    const float x = engine::Random::Range(MinSpawnPosition.x, MaxSpawnPosition.x);
    const float y = engine::Random::Range(MinSpawnPosition.y, MaxSpawnPosition.y);
    engine::Transform& t = copy.transform();
    // Each spawn lies 0.01 nearer to negative z than the one before: counts 0, 1 and 2 give 0,
    // -0.01 and -0.02, so overlapping stickers do not share a depth.
    t.SetLocalPosition({x, y, -0.01f * float(currentSpawnCount)});
    // Set before the punch starts, so that the punch works from the final scale.
    t.SetLocalScale(SpawnScale);
    engine::Ref<engine::Transform> placed(&t);
    engine::Ref<engine::ParticleSystem> stars = SpawnStars;
    // Captures Refs, not `this` or raw pointers, because the copy may be gone when the tween ends;
    // then no stars play.
    engine::tween::PunchScale(t, {0.4f, 0.4f, 0.4f}, 0.3f, 1, 0.0f).OnComplete([placed, stars] {
        if (placed) PlayEffectAt(stars.get(), placed->position());
    });
    ++currentSpawnCount;
}

ENGINE_REFLECT(CardDecorationPart, "Bakery.CardDecorationPart") {
    using T = CardDecorationPart;
    type.Base<DecorationPart>();
    type.Field("CardDecorationPartTemplate", &T::CardDecorationPartTemplate);
    type.Field("MinSpawnPosition", &T::MinSpawnPosition);
    type.Field("MaxSpawnPosition", &T::MaxSpawnPosition);
    type.Field("SpawnScale", &T::SpawnScale);
    type.Field("CanSpawnInfinite", &T::CanSpawnInfinite);
}

}  // namespace Bakery
