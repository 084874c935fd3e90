#pragma once
#include <map>
#include <memory>

#include "app/scene3d/cake_decorator/IInputSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"

namespace cakeMaker {

class IObject;
class CakeColoring;
class IOScrollingObject;

// The decorator's root: it receives the engine's presses and releases on its own 2D box, hands
// them to its router, runs every registered object's IUpdate each frame in key order, and makes
// the cake from its template (and replaces it on reset). Its Awake must run before the Awake of
// the interaction objects under it, which register with it.
class InteractiveSystem : public engine::Behaviour,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
public:
    InteractiveSystem();
    ~InteractiveSystem() override;

    std::unique_ptr<IInputSystem> iInputSystem;
    std::map<int, engine::Ref<IObject>> iObjects;
    engine::Ref<engine::Camera> camera;
    engine::Vector3 targetSize;
    engine::Vector3 cameraSize;  // visible width and height, world units
    engine::Vector3 cameraPosition, cameraRotation;
    engine::Ref<engine::MeshCollider> targetCollider;
    engine::Ref<engine::MeshFilter> targetMeshFilter;
    bool scroll = true;
    engine::Ref<engine::GameObject> targetTemplateObj;
    bool shouldSpawn = true;
    engine::Ref<engine::Transform> cakePosition;
    engine::Ref<engine::GameObject> tempCake;
    engine::Ref<engine::GameObject> icingCakeObj;
    engine::Ref<engine::GameObject> mainIcingObj;
    engine::Ref<CakeColoring> cakeColoring, icingColoring;
    engine::Ref<engine::MeshCollider> aboveCollider;
    engine::Ref<engine::ParticleSystem> cakeParticle;
    bool isUnicornCake = false;
    engine::Ref<engine::GameObject> unicornIcingObj1, unicornIcingObj2, unicornIcingObj3, unicornIcingObj4,
        unicornIcingObj5, unicornIcingObj6, unicornIcingObj7;
    engine::Ref<IOScrollingObject> scrollingListner;

    engine::Camera* Camera() const { return camera.get(); }
    engine::Vector3 CameraPosition() const { return cameraPosition; }
    engine::Vector3 CameraRotation() const { return cameraRotation; }
    engine::Vector3 TargetSize() const { return targetSize; }
    engine::Vector3 TargetPosition() const;
    IOScrollingObject* ScrollingListner() const { return scrollingListner.get(); }

    // Adds the object under its key unless the key is taken.
    void RegisterIObject(IObject& object);
    void RemoveIObject(IObject& object);
    // The registered, live object under a key, or nullptr.
    IObject* Registered(int key) const;
    engine::GameObject* GetTargetObj() const { return tempCake.get(); }
    // The spawn run on creation.
    void AddNewCake();
    // The reset: a fresh cake always, with the references handed on to the scrolling listener,
    // the palette and the finale.
    static void AddNewCake(InteractiveSystem* system);
    void ResetCake() { AddNewCake(this); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    void DeleteCake();
    bool MakeCake();
    void TakeCakeParts(bool registerIcingAfterUnicorns, InteractiveSystem* directSystem);
    void assignUnicornCakeObjs();
};

}  // namespace cakeMaker
