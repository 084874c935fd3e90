/*
 * Places a row of road objects once, at Start, and hands each one the manager, vehicle collider
 * and sprite group it needs to react to the vehicle. One _isPickable value serves the whole row,
 * so mixing pickups and obstacles takes more than one handler.
 */
#include "app/YolBase/GameTemplates/DrivingTwoLanes/Scripts/InteractableObjectHandler.h"

#include "app/YolBase/GameTemplates/DrivingTwoLanes/Scripts/DTLManager.h"
#include "app/YolBase/GameTemplates/DrivingTwoLanes/Scripts/InteractableObject.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::Core::GameTemplates::DrivingTwoLanes {

void InteractableObjectHandler::Start() {
    // Also keeps the modulo below from dividing by zero. An empty list with a _count of 0 passes
    // silently.
    if (_count > 0 && _interactableObjectTemplates.empty()) {
        engine::Log::Error(gameObject().name +
                           ": _interactableObjectTemplates is empty; no road objects are placed");
        return;
    }
    // Without a vehicle collider the objects are still placed, but their Update returns early and
    // they never react.
    engine::BoxCollider2D* vehicleCollider =
        _vehicleInteractable ? _vehicleInteractable->gameObject().GetComponent<engine::BoxCollider2D>()
                             : nullptr;
    for (int i = 0; i < _count; ++i) {
        // Three templates and a _count of 5 give the order 0, 1, 2, 0, 1. An empty entry leaves a
        // gap, since x comes from i and not from the number placed.
        const auto& source = _interactableObjectTemplates[size_t(i) % _interactableObjectTemplates.size()];
        if (!source) continue;
        engine::GameObject& copy = engine::Object::Instantiate(*source, &transform());
        if (auto* object = copy.GetComponent<InteractableObject>())
            object->Init(_manager.get(), vehicleCollider, _vehicleSpriteRendererGroup.get(), _isPickable);
        const float y = engine::Random::Range(0, 2) == 0 ? _maxY : _minY;
        // Set in world space after parenting, so this handler's own position does not shift the
        // row. With _startX 10 and _deltaX 5 the third object lands at x 20.
        copy.transform().SetPosition({_startX + _deltaX * float(i), y, 0});
    }
}

ENGINE_REFLECT(InteractableObjectHandler,
               "YolBase.Core.GameTemplates.DrivingTwoLanes.InteractableObjectHandler") {
    using T = InteractableObjectHandler;
    type.Base<engine::Behaviour>();
    type.Field("_interactableObjectTemplates", &T::_interactableObjectTemplates);
    type.Field("_startX", &T::_startX);
    type.Field("_deltaX", &T::_deltaX);
    type.Field("_minY", &T::_minY);
    type.Field("_maxY", &T::_maxY);
    type.Field("_count", &T::_count);
    type.Field("_isPickable", &T::_isPickable);
    type.Field("_manager", &T::_manager);
    type.Field("_vehicleInteractable", &T::_vehicleInteractable);
    type.Field("_vehicleSpriteRendererGroup", &T::_vehicleSpriteRendererGroup);
}

}  // namespace YolBase::Core::GameTemplates::DrivingTwoLanes
