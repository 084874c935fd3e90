#pragma once
#include "app/bakery/DecorationPart.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Bakery {

// A slot that collects draggable stickers: each pick places a copy of CardDecorationPartTemplate
// at a random spot of the slot's area, in front of the earlier ones, up to maxSpawnCount (unless
// CanSpawnInfinite).
class CardDecorationPart : public DecorationPart {
public:
    // Carries a sprite renderer, a 2D box collider and a SpawnedObject.
    engine::Ref<engine::GameObject> CardDecorationPartTemplate;
    // Local to the slot.
    engine::Vector2 MinSpawnPosition{0.0f, 0.0f};
    engine::Vector2 MaxSpawnPosition{0.0f, 0.0f};
    engine::Vector3 SpawnScale{1.0f, 1.0f, 1.0f};
    bool CanSpawnInfinite = false;

    void spawnPart(engine::Sprite* partSprite) override;
};

}  // namespace Bakery
