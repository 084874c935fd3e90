#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Collider;
class GameObject;
}  // namespace engine

namespace YolCore3d {

class CollisionDetection;

// Drags a 3D object over the surfaces of TouchInputLayer (the hit point plus TouchOffset, world
// space) and, on release, tells whether its interaction collider touches its one drop target's.
// On creation it finds or makes the child "Interaction Collider" on "Interaction Layer", a copy
// of its own box, sphere, capsule or mesh collider; a drop target's child gets a kinematic
// body so contacts with it are reported. It moves nothing on release.
class DragDropHandler : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
public:
    static inline const std::string INTERACTION_COLLIDER = "Interaction Collider";
    static inline const std::string INTERACTION_LAYER = "Interaction Layer";

    engine::Ref<DragDropHandler> DropTarget;
    bool IsDropTarget = false;
    int TouchInputLayer = 0;  // layers the drag ray may hit (bit i = layer i)
    engine::Vector3 TouchOffset{0.0f, 0.0f, 0.0f};
    engine::Event<> PointerDownEvent;
    engine::Event<> DragEvent;
    engine::Event<> CorrectEvent;
    engine::Event<> IncorrectEvent;

    // Backs the IsDraggable property (scene data sets it under that name).
    bool _isDraggable = false;
    bool IsDraggable() const { return _isDraggable; }
    void SetIsDraggable(bool value) { _isDraggable = value; }
    // The surface normal at the last drag hit.
    engine::Vector3 NormalVector() const { return normalVector_; }

    // Makes this object a target (adding the kinematic body when the child has none) or not
    // (removing the child's body).
    void SetIsDropTarget(bool value);
    // Null when no interaction collider could be made.
    engine::Collider* GetInteractionCollider() const;

    void Awake() override;
    void OnPointerDown(engine::PointerEventData& eventData) final;
    void OnDrag(engine::PointerEventData& eventData) final;
    void OnPointerUp(engine::PointerEventData& eventData) final;

    engine::Ref<engine::Collider> _selfCollider;
    engine::Ref<engine::GameObject> _interactionObject;
    engine::Ref<CollisionDetection> _collisionDetection;
    engine::Ref<engine::Collider> _interactionCollider;
    engine::Ref<engine::Camera> _mainCamera;

private:
    bool Accepts() const { return !IsDropTarget && _isDraggable; }
    void MakeInteractionObject();
    void AddTargetBody();

    engine::Vector3 normalVector_{0.0f, 0.0f, 0.0f};
};

}  // namespace YolCore3d
