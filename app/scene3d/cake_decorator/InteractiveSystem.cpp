/*
 * Spawns the cake and connects it to everything that works on it, and runs the touchable objects.
 * Objects register in iObjects under their touch identity; Update runs each of them once per
 * frame, while presses and releases go to the input system made in Awake. A new cake passes
 * through DeleteCake, MakeCake and TakeCakeParts in that order, since each step relies on tempCake
 * as the one before left it. When a cake is replaced, the listener and the palette are then given
 * the new parts.
 */
#include "app/scene3d/cake_decorator/InteractiveSystem.h"

#include <vector>

#include "app/scene3d/cake_decorator/CakeColoring.h"
#include "app/scene3d/cake_decorator/IEPalette.h"
#include "app/scene3d/cake_decorator/IOScrollingObject.h"
#include "app/scene3d/cake_decorator/IObject.h"
#include "engine/base/Log.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"

namespace cakeMaker {

InteractiveSystem::InteractiveSystem() = default;
InteractiveSystem::~InteractiveSystem() = default;

engine::Vector3 InteractiveSystem::TargetPosition() const {
    return transform().localPosition();
}

// A living object keeps its key: a second one with the same key is not stored, and registering the
// same object again has no effect. An entry whose reference has become empty is replaced.
void InteractiveSystem::RegisterIObject(IObject& object) {
    const int key = object.GetTouchableInstanceID();
    auto it = iObjects.find(key);
    if (it != iObjects.end() && it->second) return;
    iObjects[key] = engine::Ref<IObject>(&object);
    object.registeredKey_ = key;
    object.registered_ = true;
}

void InteractiveSystem::RemoveIObject(IObject& object) {
    // The stored key comes first because an object's identity can change after registration, as
    // when the scrolling object gains its box in Start.
    const int key = object.registered_ ? object.registeredKey_ : object.GetTouchableInstanceID();
    auto it = iObjects.find(key);
    if (it != iObjects.end() && (!it->second || it->second.get() == &object)) iObjects.erase(it);
    object.registered_ = false;
}

// Null both for an unknown key and for an entry whose object is gone.
IObject* InteractiveSystem::Registered(int key) const {
    auto it = iObjects.find(key);
    return it == iObjects.end() ? nullptr : it->second.get();
}

void InteractiveSystem::Awake() {
    camera = engine::Ref<engine::Camera>(GetComponentInChildren<engine::Camera>(true));
    // Has to precede AddNewCake, which registers the cake's parts; clearing later would lose them.
    iObjects.clear();
    iInputSystem = std::make_unique<IInputSystem>(*this);
    AddNewCake();
    if (camera) {
        const float s = camera->orthographicSize;
        // orthographicSize is half the visible height. A size of 5 on a 1920 by 1080 screen gives
        // a height of 10 and a width of about 17.78. The casts to float avoid an integer division.
        cameraSize = {2.0f * s * float(engine::Screen::width) / float(engine::Screen::height), 2.0f * s,
                      0.0f};
        cameraPosition = camera->transform().localPosition();
        cameraRotation = camera->transform().eulerAngles();
    }
}

void InteractiveSystem::Start() {
    if (!scroll) return;
    // A listener under the system that was not awake yet when the cake was spawned.
    if (!scrollingListner)
        scrollingListner = engine::Ref<IOScrollingObject>(GetComponentInChildren<IOScrollingObject>(true));
    if (!scrollingListner) {
        engine::GameObject& object = engine::GameObject::Create("ScrollingObject");
        // Parented before the component is added, because the listener's Awake looks for the
        // system among its parents.
        object.transform().SetParent(&transform(), false);
        auto& listener = object.AddComponent<IOScrollingObject>();
        object.transform().SetLocalPosition({0, 0, 30});
        listener.SetISystem();
        listener.targetObj = tempCake;
        // Reads the cake through iSystem, so it follows SetISystem.
        listener.SetReference();
        scrollingListner = engine::Ref<IOScrollingObject>(&listener);
    }
}

void InteractiveSystem::Update() {
    if (finalsceneManager::IsFinalSet() || !scroll) return;
    // A snapshot: an update may destroy objects (they leave the map when they go).
    std::vector<engine::Ref<IObject>> pass;
    pass.reserve(iObjects.size());
    for (const auto& [key, object] : iObjects) pass.push_back(object);
    // The check matters because an earlier update in this pass may have destroyed a later object.
    // Objects registered during the pass get their first update in the next frame.
    for (const engine::Ref<IObject>& object : pass) {
        if (object) object->IUpdate();
    }
}

void InteractiveSystem::OnPointerDown(engine::PointerEventData& eventData) {
    if (scroll && iInputSystem) iInputSystem->OnPointerDown(eventData);
}

void InteractiveSystem::OnPointerUp(engine::PointerEventData& eventData) {
    if (scroll && iInputSystem) iInputSystem->OnPointerUp(eventData);
}

// Unregisters the cake's parts before destroying them, so their entries do not linger in the map.
// Does nothing before the first cake exists.
void InteractiveSystem::DeleteCake() {
    if (!tempCake) return;
    if (cakeColoring) RemoveIObject(*cakeColoring);
    if (icingColoring) RemoveIObject(*icingColoring);
    engine::Object::Destroy(tempCake.get());
    engine::Log::Info("CAKE HAS BEEN DELETED");
}

// On false, tempCake is left as it was, so callers stop there. The new cake hangs from
// cakePosition, or from the system itself when that is empty.
bool InteractiveSystem::MakeCake() {
    if (!targetTemplateObj) {
        engine::Log::Error("InteractiveSystem: no cake template");
        return false;
    }
    engine::Transform* parent = cakePosition ? cakePosition.get() : &transform();
    engine::GameObject& cake = engine::Object::Instantiate(*targetTemplateObj, parent, false);
    cake.name = "Cake";
    // Resets the placement stored in the template, so the cake sits exactly on its parent at
    // normal scale.
    cake.transform().SetLocalPosition({0, 0, 0});
    cake.transform().SetLocalScale({1, 1, 1});
    tempCake = engine::Ref<engine::GameObject>(&cake);
    return true;
}

// Cake parts are found by child order: 0 is the icing, 1 the upper collider, 2 the main icing and
// 3 to 9 the unicorn icings. A template must keep that order; an index past the end gives null.
static engine::GameObject* ChildOf(engine::GameObject& parent, int index) {
    return index < parent.transform().childCount() ? &parent.transform().GetChild(index).gameObject()
                                                   : nullptr;
}

// Requires a cake in tempCake, so it is called only after MakeCake has returned true. `reset`
// decides how the cake gets its system: directly from directSystem, or by a search through its
// parents.
void InteractiveSystem::TakeCakeParts(bool reset, InteractiveSystem* directSystem) {
    engine::GameObject& cake = *tempCake;
    cakeColoring = engine::Ref<CakeColoring>(cake.GetComponent<CakeColoring>());
    engine::GameObject* above = ChildOf(cake, 1);
    aboveCollider =
        engine::Ref<engine::MeshCollider>(above ? above->GetComponent<engine::MeshCollider>() : nullptr);
    if (cakeColoring) {
        RegisterIObject(*cakeColoring);
        if (reset) {
            cakeColoring->iSystem = engine::Ref<InteractiveSystem>(directSystem);
        } else {
            cakeColoring->SetISystem();
        }
    }
    targetCollider = engine::Ref<engine::MeshCollider>(cake.GetComponent<engine::MeshCollider>());
    targetMeshFilter = engine::Ref<engine::MeshFilter>(cake.GetComponent<engine::MeshFilter>());
    icingCakeObj = engine::Ref<engine::GameObject>(ChildOf(cake, 0));
    mainIcingObj = engine::Ref<engine::GameObject>(ChildOf(cake, 2));
    icingColoring =
        engine::Ref<CakeColoring>(icingCakeObj ? icingCakeObj->GetComponent<CakeColoring>() : nullptr);
    // Together with the matching test below, this registers the icing once, whichever way `reset`
    // is set.
    if (!reset && icingColoring) RegisterIObject(*icingColoring);
    if (isUnicornCake) {
        engine::Log::Info("ASSIGNING UNICORN ICINGS");
        assignUnicornCakeObjs();
    }
    if (reset && icingColoring) RegisterIObject(*icingColoring);
    if (targetCollider) targetSize = targetCollider->bounds().size();
}

void InteractiveSystem::assignUnicornCakeObjs() {
    engine::Ref<engine::GameObject>* slots[] = {&unicornIcingObj1, &unicornIcingObj2, &unicornIcingObj3,
                                                &unicornIcingObj4, &unicornIcingObj5, &unicornIcingObj6,
                                                &unicornIcingObj7};
    // A template with only six children fills the first three slots and sets the remaining four to
    // null.
    for (int i = 0; i < 7; ++i) *slots[i] = engine::Ref<engine::GameObject>(ChildOf(*tempCake, 3 + i));
}

// The old cake goes even when shouldSpawn is false. The listener may not exist yet when Awake
// calls this; Start then looks again or creates one.
void InteractiveSystem::AddNewCake() {
    DeleteCake();
    if (!shouldSpawn) return;
    if (!MakeCake()) return;
    TakeCakeParts(false, this);
    if (!scrollingListner) {
        if (engine::GameObject* found = engine::GameObject::Find("ScrollingObject")) {
            scrollingListner = engine::Ref<IOScrollingObject>(found->GetComponent<IOScrollingObject>());
        }
    }
}

// Works wholly on the system passed in, not on this object, and does not consult its shouldSpawn.
void InteractiveSystem::AddNewCake(InteractiveSystem* system) {
    if (!system) return;
    engine::Log::Info("ADD NEW CAKE");
    system->DeleteCake();
    if (!system->MakeCake()) return;
    if (system->cakeParticle) system->cakeParticle->Play();
    system->TakeCakeParts(true, system);
    // The listener and the palette may still refer to the destroyed cake, so both are relinked,
    // after TakeCakeParts has filled in the parts passed here.
    if (IOScrollingObject::Instance) {
        IOScrollingObject::Instance->SetReference(system->tempCake.get(), system->icingCakeObj.get());
    }
    if (IEPalette::Instance) {
        if (system->isUnicornCake) {
            IEPalette::Instance->SetReference(system->aboveCollider.get(), system->icingCakeObj.get(),
                                              system->mainIcingObj.get(), system->unicornIcingObj1.get(),
                                              system->unicornIcingObj2.get(), system->unicornIcingObj3.get(),
                                              system->unicornIcingObj4.get(), system->unicornIcingObj5.get(),
                                              system->unicornIcingObj6.get(), system->unicornIcingObj7.get());
        } else {
            IEPalette::Instance->SetReference(system->aboveCollider.get(), system->icingCakeObj.get(),
                                              system->mainIcingObj.get());
        }
    }
}

// scrollingListner is reflected as well, so it can be supplied from outside; AddNewCake and Start
// then skip their searches.
ENGINE_REFLECT(InteractiveSystem, "cakeMaker.InteractiveSystem") {
    type.Base<engine::Behaviour>();
    type.Field("scroll", &InteractiveSystem::scroll);
    type.Field("targetTemplateObj", &InteractiveSystem::targetTemplateObj);
    type.Field("shouldSpawn", &InteractiveSystem::shouldSpawn);
    type.Field("cakePosition", &InteractiveSystem::cakePosition);
    type.Field("cakeParticle", &InteractiveSystem::cakeParticle);
    type.Field("isUnicornCake", &InteractiveSystem::isUnicornCake);
    type.Field("scrollingListner", &InteractiveSystem::scrollingListner);
    type.Method("ResetCake", &InteractiveSystem::ResetCake);
}

}  // namespace cakeMaker
