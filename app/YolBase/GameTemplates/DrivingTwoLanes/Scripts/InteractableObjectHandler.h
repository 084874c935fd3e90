#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace YolBase::GameUtils::Scripts {
class SpriteRendererGroup;
}

namespace YolBase::Core::GameTemplates::DrivingTwoLanes {

class DTLManager;

// Lays out the road objects when it starts: `_count` copies of the templates in turn, `_deltaX`
// apart from `_startX`, each in a lane chosen at random. An empty template list logs an error
// and places nothing.
class InteractableObjectHandler : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> _interactableObjectTemplates;
    float _startX = 0.0f;  // world units
    float _deltaX = 5.0f;  // world units
    float _minY = 0.0f;
    float _maxY = 0.0f;
    int _count = 0;
    bool _isPickable = false;
    engine::Ref<DTLManager> _manager;
    engine::Ref<engine::Transform> _vehicleInteractable;
    engine::Ref<YolBase::GameUtils::Scripts::SpriteRendererGroup> _vehicleSpriteRendererGroup;

    void Start() override;
};

}  // namespace YolBase::Core::GameTemplates::DrivingTwoLanes
