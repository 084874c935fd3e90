#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace CuttingGame {

// The item supply's data (a ".items" JSON file): the ordinary item templates and the rarer
// ones picked by chance.
//   {"ItemTemplates": [{"asset": "games/<Game>/apple.template"}, ...],
//    "ProbabilityItemTemplates": [...]}
class ItemContainer : public engine::Object {
public:
    std::vector<engine::Ref<engine::GameObject>> ItemTemplates;
    std::vector<engine::Ref<engine::GameObject>> ProbabilityItemTemplates;

    // The templates the references name, held as long as the container lives.
    std::vector<std::shared_ptr<engine::Object>> _heldAssets;
};

// Spawns items at its own position onto the carrier, the next one once the last has moved
// `_distanceBetweenObjects` away; the chain stops when the last spawned item is gone.
class ItemSpawner : public engine::Behaviour {
public:
    engine::Ref<ItemContainer> _itemContainer;
    float _probabilityItemChances = 0.0f;  // percent
    engine::Ref<engine::Transform> _movingParent;
    float _distanceBetweenObjects = 2.0f;
    engine::Ref<engine::GameObject> _lastSpawnedObject;

    void Update() override;
    void StartSpawning();
    void SpawnObject();
    void ChangeSpwaningDistance(float newDistance) { _distanceBetweenObjects = newDistance; }
    float GetDistance() const { return _distanceBetweenObjects; }
};

}  // namespace CuttingGame
