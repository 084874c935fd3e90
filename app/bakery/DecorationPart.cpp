/*
 * Shows a sprite on a slot's own renderer, then moves a particle effect to the slot and plays it.
 */
#include "app/bakery/DecorationPart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace Bakery {

void DecorationPart::PlayEffectAt(engine::ParticleSystem* effect, const engine::Vector3& position) {
    if (!effect) return;
    effect->transform().SetPosition(position);
    effect->gameObject().SetActive(true);
    effect->Play();
}

void DecorationPart::spawnPart(engine::Sprite* partSprite) {
    // This tests the configured limit, not currentSpawnCount, so a single slot can have its
    // picture replaced any number of times.
    if (maxSpawnCount != 1) return;
    // A slot without a renderer skips the picture but still plays the effect below.
    if (auto* renderer = GetComponent<engine::SpriteRenderer>()) renderer->SetSprite(partSprite);
    PlayEffectAt(SpawnStars.get(), transform().position());
}

void DecorationPart::DecreaseSpawnCount() {
    --currentSpawnCount;
}

ENGINE_REFLECT(DecorationPart, "Bakery.DecorationPart") {
    using T = DecorationPart;
    type.Base<engine::Behaviour>();
    type.Field("PartCategory", &T::PartCategory);
    type.Field("maxSpawnCount", &T::maxSpawnCount);
    type.Field("currentSpawnCount", &T::currentSpawnCount);
    type.Field("StarEffect", &T::StarEffect);
    type.Field("SpawnStars", &T::SpawnStars);
}

}  // namespace Bakery
