/*
 * Gives touchable objects their registration, dragging and dropping. Awake finds the system and
 * registers with it; a press then stores the grab offset and the pointer, IUpdate moves the object
 * towards the finger each frame, and the release hands over to OnInteractee. Hovering and dropping
 * share one ray cast, whose result stays in hitInfo for HitsCake to read. Subclasses change single
 * steps by overriding the virtual methods.
 */
#include "app/scene3d/cake_decorator/IObject.h"

#include "app/scene3d/cake_decorator/IOScrollingObject.h"
#include "app/scene3d/cake_decorator/InteractiveSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/math/Quaternion.h"
#include "engine/physics3d/Physics.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Waits.h"

namespace cakeMaker {

using engine::Vector3;

engine::Vector3 IObject::LocalPosition() const {
    return transform().localPosition();
}
void IObject::SetLocalPosition(Vector3 value) {
    transform().SetLocalPosition(value);
}

// Looked up on first use and kept; while none is found, each call searches again.
engine::Collider* IObject::TouchCollider() {
    if (!touchCollider) touchCollider = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
    return touchCollider.get();
}

// Unlike TouchCollider, this falls back to the children, inactive ones included, so the extents
// also work for an object whose shape is on a child.
engine::Collider* IObject::MainCollider() {
    if (mainCollider) return mainCollider.get();
    engine::Collider* found = GetComponent<engine::Collider>();
    if (!found) found = GetComponentInChildren<engine::Collider>(true);
    mainCollider = engine::Ref<engine::Collider>(found);
    return found;
}

engine::BoxCollider2D* IObject::ScrollingCollider() {
    if (!scrollingCollider)
        scrollingCollider = engine::Ref<engine::BoxCollider2D>(GetComponent<engine::BoxCollider2D>());
    return scrollingCollider.get();
}

float IObject::Left() {
    return MainCollider() ? MainCollider()->bounds().min().x : 0.0f;
}
float IObject::Right() {
    return MainCollider() ? MainCollider()->bounds().max().x : 0.0f;
}
float IObject::Top() {
    return MainCollider() ? MainCollider()->bounds().max().y : 0.0f;
}
float IObject::Bottom() {
    return MainCollider() ? MainCollider()->bounds().min().y : 0.0f;
}
float IObject::Width() {
    return MainCollider() ? MainCollider()->bounds().size().x : 0.0f;
}
float IObject::Height() {
    return MainCollider() ? MainCollider()->bounds().size().y : 0.0f;
}

void IObject::Awake() {
    gameObject().layer = engine::LayerMask::NameToLayer("Isolated Layer 4");
    forward = {0, 0, 50};
    SetISystem();
}

void IObject::OnDestroy() {
    // Whatever destroys the object, it leaves the registry, so the per-frame pass never meets it.
    if (registered_ && iSystem) {
        // Uses the key stored at registration, and erases the entry only if it is empty or holds
        // this object, because another object may occupy that key.
        auto it = iSystem->iObjects.find(registeredKey_);
        if (it != iSystem->iObjects.end() && (!it->second || it->second.get() == this))
            iSystem->iObjects.erase(it);
    }
    registered_ = false;
}

InteractiveSystem* IObject::GetISystem() const {
    return iSystem.get();
}

void IObject::SetISystem() {
    SetISystem(GetComponentInParent<InteractiveSystem>(true));
}

// A null system just clears the link. Registration with an earlier system is not undone here.
void IObject::SetISystem(InteractiveSystem* system) {
    iSystem = engine::Ref<InteractiveSystem>(system);
    if (system) system->RegisterIObject(*this);
}

int IObject::GetTouchableInstanceID() {
    engine::Collider* own = TouchCollider();
    return own ? own->GetInstanceID() : GetInstanceID();
}

// Without a camera the pixel coordinates are returned unchanged as a world point.
Vector3 IObject::TouchWorldPoint(engine::Vector2 screen) const {
    engine::Camera* camera = iSystem ? iSystem->Camera() : engine::Camera::main();
    if (!camera) return {screen.x, screen.y, 0};
    return camera->ScreenToWorldPoint({screen.x, screen.y, 0});
}

// Uses the pitch alone and ignores yaw and roll. A pitch of 30 gives about (0, -0.5, 0.866), a ray
// that slopes down onto the cake.
Vector3 IObject::PitchedForward() const {
    engine::Camera* camera = iSystem ? iSystem->Camera() : engine::Camera::main();
    const float pitch = camera ? camera->transform().eulerAngles().x : 0.0f;
    return engine::Quaternion::AngleAxis(pitch, Vector3::right) * Vector3{0, 0, 1};
}

bool IObject::CastPitched(Vector3 origin) {
    ray = engine::Ray(origin, PitchedForward());
    // Emptied before the cast so that a miss cannot leave an earlier collider for HitsCake to
    // find.
    hitInfo = engine::RaycastHit{};
    return engine::Physics::Raycast(ray, hitInfo, 50.0f, CAKE_MASK);
}

// The ray can also hit other things on the cake's layers, so the tag decides. Valid only after
// CastPitched.
bool IObject::HitsCake() const {
    return hitInfo.collider && hitInfo.collider->CompareTag("Cake");
}

Vector3 IObject::OnPositionUpdate(Vector3 newPosition) {
    transform().SetPosition(newPosition);
    return newPosition;
}

void IObject::IUpdate() {
    if (!targetData) return;
    engine::Log::Info("Touch catcher");
    touchPoint = TouchWorldPoint(targetData->position);
    if (draggingPointerId == EMPTY) return;
    currPos = targetPosition = touchPoint + offset;
    // prevPos is the position before the previous step, so the object keeps some momentum. With
    // the finger 1 unit away, a multiplier of 10 and a frame of 0.02 s, the first step is 0.2; the
    // next still measures a gap of 1 and adds another 0.2.
    speed = currPos - prevPos;
    prevPos = transform().position();
    const float dt = engine::Time::deltaTime;
    const Vector3 step{speed.x * speedMultiplier.x * dt, speed.y * speedMultiplier.y * dt,
                       speed.z * speedMultiplier.z * dt};
    OnPositionUpdate(transform().position() + step);
    OnHover();
}

IObject* IObject::OnPointerDown(engine::PointerEventData& eventData) {
    pallettePosition = LocalPosition();
    engine::Log::Info("OnDOwn IObject OutSide");
    if (draggingPointerId != EMPTY) return nullptr;
    engine::Log::Info("OnDown IObject");
    touchPoint = TouchWorldPoint(eventData.position);
    // Keeps the grabbed spot under the finger, so the object does not jump its centre to the
    // touch.
    offset = transform().position() - touchPoint;
    prevPos = currPos = transform().position();
    targetData = engine::Ref<engine::PointerEventData>(&eventData);
    draggingPointerId = eventData.pointerId;
    StartRoutine(OnTap());
    return this;
}

IObject* IObject::OnPointerUp(engine::PointerEventData& eventData) {
    engine::Log::Info("OnDOwn IObject OutSide");
    if (draggingPointerId != eventData.pointerId) return nullptr;
    engine::Log::Info("OnUp IObject");
    // The press is cleared before the drop, since OnInteractee may destroy the object.
    draggingPointerId = EMPTY;
    targetData = {};
    OnInteractee();
    return this;
}

// Compares local positions, so a parent that turns or moves does not count as a drag.
engine::Routine IObject::OnTap() {
    if ((LocalPosition() - pallettePosition).sqrMagnitude() >= 1e-10f) co_return;
    co_await engine::WaitForSeconds(0.1f);
    if ((LocalPosition() - pallettePosition).sqrMagnitude() < 1e-10f) co_await engine::NextFrame;
}

void IObject::OnInteractee() {
    if (CastPitched(transform().position()) && HitsCake()) {
        engine::GameObject* cakeObject = iSystem ? iSystem->GetTargetObj() : nullptr;
        // Keeps the world pose while changing parent, so from here on the object turns along with
        // the cake.
        if (cakeObject) transform().SetParent(&cakeObject->transform(), true);
        // Lifts the object by half its height so that its base rests on the surface: a hit at y =
        // 2 and a height of 1 give 2.5.
        transform().SetPosition({hitInfo.point.x, hitInfo.point.y + Height() * 0.5f, hitInfo.point.z});
        return;
    }
    // Leaving the registry first means no further updates, and OnDestroy then finds nothing to
    // erase.
    if (iSystem) iSystem->RemoveIObject(*this);
    engine::Object::Destroy(&gameObject());
}

// A miss leaves position and rotation as they are, so the object floats freely beside the cake.
void IObject::OnHover() {
    if (!CastPitched(transform().position()) || !HitsCake()) return;
    transform().SetPosition({hitInfo.point.x, hitInfo.point.y + Height() * 0.5f, hitInfo.point.z});
    transform().SetEulerAngles({0, 0, 0});
}

ENGINE_REFLECT(IObject, "cakeMaker.IObject") {
    type.Base<engine::Behaviour>();
    type.Field("speedMultiplier", &IObject::speedMultiplier);
}

}  // namespace cakeMaker
