/*
 * Lets a pointer drag an object across 3D surfaces and judges the drop by physics contact. Awake
 * prepares a child holding a collider and a CollisionDetection, which records what that child
 * touches. Each drag step casts a ray from the main camera and moves the object to the hit,
 * carrying the child along. On release the child's contacts are searched for the drop target's
 * interaction collider, and the correct or incorrect event follows. Targets use the same class and
 * the same child but ignore the pointer.
 */
#include "app/YolBase/GameUtils/Scripts/core3d/DragDropHandler.h"

#include "app/YolBase/GameUtils/Scripts/core3d/CollisionDetection.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/input/PointerEventData.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace YolCore3d {

namespace {

// A copy of `own` on `child`, or null for a kind the kit does not copy.
engine::Collider* CopyCollider(const engine::Collider& own, engine::GameObject& child) {
    // Only the shape is copied here; the caller sets the trigger flag and the layer.
    if (auto* box = dynamic_cast<const engine::BoxCollider*>(&own)) {
        auto& copy = child.AddComponent<engine::BoxCollider>();
        copy.SetCenter(box->center());
        copy.SetSize(box->size());
        return &copy;
    }
    if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&own)) {
        auto& copy = child.AddComponent<engine::SphereCollider>();
        copy.SetCenter(sphere->center());
        copy.SetRadius(sphere->radius());
        return &copy;
    }
    if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&own)) {
        auto& copy = child.AddComponent<engine::CapsuleCollider>();
        copy.SetCenter(capsule->center());
        copy.SetRadius(capsule->radius());
        copy.SetHeight(capsule->height());
        copy.SetDirection(capsule->direction());
        return &copy;
    }
    if (auto* mesh = dynamic_cast<const engine::MeshCollider*>(&own)) {
        auto& copy = child.AddComponent<engine::MeshCollider>();
        copy.SetConvex(mesh->convex());
        copy.SetSharedMesh(mesh->sharedMesh());
        return &copy;
    }
    return nullptr;
}

}  // namespace

void DragDropHandler::Awake() {
    // The order matters: the own collider is the model for the child's copy, and the target's body
    // is added to that child.
    _selfCollider = GetComponent<engine::Collider>();
    MakeInteractionObject();
    if (IsDropTarget) AddTargetBody();
    _mainCamera = engine::Camera::main();
}

void DragDropHandler::MakeInteractionObject() {
    for (engine::Transform* child : transform().children()) {
        engine::GameObject& object = child->gameObject();
        // The first child of this name is used as it is, with its own collider and layer. If it
        // has no collider, GetInteractionCollider returns null and a drop on this object is
        // incorrect.
        if (object.name != INTERACTION_COLLIDER) continue;
        _interactionObject = &object;
        _interactionCollider = object.GetComponent<engine::Collider>();
        auto* detection = object.GetComponent<CollisionDetection>();
        _collisionDetection = detection ? detection : &object.AddComponent<CollisionDetection>();
        return;
    }
    engine::Collider* own = _selfCollider.get();
    // Tested before the child is created, so a failure leaves no empty child behind. The kinds
    // must match those in CopyCollider, whose result is used below without a null check.
    const bool copyable = own && (dynamic_cast<engine::BoxCollider*>(own) || dynamic_cast<engine::SphereCollider*>(own) ||
                                  dynamic_cast<engine::CapsuleCollider*>(own) || dynamic_cast<engine::MeshCollider*>(own));
    if (!copyable) {
        engine::Log::Error(gameObject().name + ": " +
                           (own ? "its collider " + own->TypeName() + " cannot be copied" : std::string("no 3D collider")) +
                           "; no interaction collider is made, so every release is incorrect");
        return;
    }
    engine::GameObject& object = engine::GameObject::Create(INTERACTION_COLLIDER);
    const int layer = engine::LayerMask::NameToLayer(INTERACTION_LAYER);
    if (layer < 0) engine::Log::Error("The physics layer \"" + INTERACTION_LAYER + "\" is missing from the project settings");
    // Without the named layer the child falls back to layer 0, after the error is logged.
    object.layer = layer < 0 ? 0 : layer;
    engine::Transform& t = object.transform();
    // With an identity local transform under this object, the copied centre and sizes cover the
    // same space as the original collider and follow it as it moves.
    t.SetParent(&transform(), false);
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotation(engine::Quaternion::identity);
    t.SetLocalScale({1, 1, 1});
    _interactionObject = &object;
    _collisionDetection = &object.AddComponent<CollisionDetection>();
    engine::Collider* copy = CopyCollider(*own, object);
    copy->SetIsTrigger(own->isTrigger());
    _interactionCollider = copy;
}

void DragDropHandler::AddTargetBody() {
    // Does nothing when a body is already there, so repeated calls do not add a second one.
    if (!_interactionObject || _interactionObject->GetComponent<engine::Rigidbody>()) return;
    auto& body = _interactionObject->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the body does not fall or get pushed away from its parent.
    body.SetIsKinematic(true);
    body.useGravity = false;
}

// Before Awake there is no child yet, so only the flag changes and Awake adds the body.
// Afterwards, use this method rather than the field, so that flag and body stay in step.
void DragDropHandler::SetIsDropTarget(bool value) {
    IsDropTarget = value;
    if (value) {
        AddTargetBody();
    } else if (_interactionObject) {
        if (auto* body = _interactionObject->GetComponent<engine::Rigidbody>()) engine::Object::Destroy(body);
    }
}

engine::Collider* DragDropHandler::GetInteractionCollider() const { return _interactionCollider.get(); }

void DragDropHandler::OnPointerDown(engine::PointerEventData&) {
    if (!Accepts()) return;
    PointerDownEvent.Invoke();
}

void DragDropHandler::OnDrag(engine::PointerEventData& eventData) {
    if (!Accepts()) return;
    if (!_mainCamera) {
        engine::Log::Error(gameObject().name + ": no main camera to drag along; the object stays");
        return;
    }
    const engine::Ray ray = _mainCamera->ScreenPointToRay({eventData.position.x, eventData.position.y, 0.0f});
    engine::RaycastHit hit;
    // TouchInputLayer is a bit mask, not a layer number: layer 8 alone is 256, and the default 0
    // hits nothing. On a miss the object, the stored normal and the listeners are left alone.
    if (!engine::Physics::Raycast(ray, hit, engine::Physics::INFINITY_DISTANCE, TouchInputLayer)) return;
    // A hit at (2, 0, 3) with the offset (0, 0.5, 0) puts the object at (2, 0.5, 3). The offset is
    // not turned to follow the surface.
    transform().SetPosition(hit.point + TouchOffset);
    normalVector_ = hit.normal;
    // Raised after the move, so listeners read the new position and normal.
    DragEvent.Invoke();
}

void DragDropHandler::OnPointerUp(engine::PointerEventData&) {
    // If dragging is switched off before the release, neither the correct nor the incorrect event
    // is raised.
    if (!Accepts()) return;
    DragDropHandler* target = DropTarget.get();
    // No target, no detection or a target without an interaction collider all count as incorrect,
    // as DetectCollision is false for null.
    if (target && _collisionDetection && _collisionDetection->DetectCollision(target->GetInteractionCollider())) {
        // The dragged object's listeners run before the target's.
        CorrectEvent.Invoke();
        target->CorrectEvent.Invoke();
    } else {
        IncorrectEvent.Invoke();
    }
}

ENGINE_REFLECT(DragDropHandler, "YolCore3d.DragDropHandler") {
    using T = DragDropHandler;
    type.Base<engine::Behaviour>();
    type.Field("DropTarget", &T::DropTarget);
    type.Field("IsDropTarget", &T::IsDropTarget);
    type.Field("TouchInputLayer", &T::TouchInputLayer);
    type.Field("TouchOffset", &T::TouchOffset);
    type.Field("IsDraggable", &T::_isDraggable);
    type.Field("PointerDownEvent", &T::PointerDownEvent);
    type.Field("DragEvent", &T::DragEvent);
    type.Field("CorrectEvent", &T::CorrectEvent);
    type.Field("IncorrectEvent", &T::IncorrectEvent);
    type.Method("SetIsDropTarget", &T::SetIsDropTarget);
    type.Method("SetIsDraggable", &T::SetIsDraggable);
}

}  // namespace YolCore3d
