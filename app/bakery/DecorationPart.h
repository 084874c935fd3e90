#pragma once
#include "app/bakery/CategoryList.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"

namespace Bakery {

// A slot of a decorated object. The single slot shows the picked picture on its own sprite
// renderer (only while maxSpawnCount is 1).
class DecorationPart : public engine::Behaviour {
public:
    CategoryList PartCategory = CategoryList::None;
    int maxSpawnCount = 1;
    int currentSpawnCount = 0;
    // Played where a sticker is thrown away, and where a new picture is placed.
    engine::Ref<engine::ParticleSystem> StarEffect;
    engine::Ref<engine::ParticleSystem> SpawnStars;

    // `partSprite` may be null (a name with no asset): the slot then shows no picture.
    virtual void spawnPart(engine::Sprite* partSprite);
    virtual void DecreaseSpawnCount();

protected:
    // Moves the effect to `position`, activates and plays it.
    static void PlayEffectAt(engine::ParticleSystem* effect, const engine::Vector3& position);
};

}  // namespace Bakery
