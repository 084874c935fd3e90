/*
 * Turns a touch into chops that split the mesh in front of the blade into two physical pieces. The
 * controller tracks the hold and passes Cut on to the blade, which waits briefly, casts a ray
 * forward and either reports an item that can't be sliced or cuts the target. The plane is taken
 * from the blade's pose, the left half stays on the target object and the right half gets a new
 * one. One chop runs at a time, and a new cut cancels the one before it through a shared cancel
 * source. CutAndNotify is a second way in that delivers its pieces through a callback.
 */
#include "app/scene3d/cutting/Blade.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

#include "app/extensions/ComponentExtensions.h"
#include "app/scene3d/cutting/Items.h"
#include "app/scene3d/cutting/MeshExtensions.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/RaycastHit.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace CuttingGame {

using engine::Vector3;

void BladeController::Update() {
    if (engine::Input::touchCount() <= 0) return;
    engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        OnCuttingStart.Invoke();
        _isHolding = true;
        _holdStartTime = engine::Time::time;
    } else if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
        // The hold outlives the finger by 0.05 seconds, longer than the 0.03 second wait of a
        // short chop, so a chop begun just before the release can still count as held.
        Library::Extensions::ComponentExtensions::Invoke(
            *this, [this] { _isHolding = false; }, 0.05f);
    }
}

void BladeController::Cut() {
    if (_blade) _blade->CutEvent();
}

// Plays the down movement again while the finger stays on, so a hold goes on chopping.
void BladeController::OnBladeUp() {
    if (_isHolding && _downTweensAnimation) _downTweensAnimation->RecreateTweenAndPlay();
}

// Pressed at 2.0, this is still false at 2.3 and true at 2.5.
bool BladeController::LongHold() const {
    return _isHolding && engine::Time::time - _holdStartTime > 0.4f;
}

// The blade owns this source through a raw pointer; ReplaceCancelSource is the other place that
// deletes it.
Blade::~Blade() {
    delete _previousTaskCancel;
}

void Blade::Start() {
    for (auto* table : {&_specialItemsEventsSetup, &_nonSlicibleEventsSetup}) {
        // The maps store pointers to the events inside the setup tables, so the tables' entries
        // must not move after Start.
        auto& map =
            table == &_specialItemsEventsSetup ? _specialItemsDictionary : __nonSlicibleItemsDictionary;
        for (auto& item : *table) {
            // A repeated tag fails the start: the scene's tables must name each tag once.
            if (!map.emplace(item.Tag, &item.Event).second) {
                engine::Log::Error("Blade: the tag \"" + item.Tag + "\" is listed twice");
                return;
            }
        }
    }
    StartRoutine(ChopRoutine(0.01f));
}

void Blade::CutEvent() {
    // A call that comes while a chop is pending is dropped, not queued.
    if (_invoke) return;
    bool longHold = _bladeController && _bladeController->LongHold();
    // A long hold shortens the wait before the ray from 0.03 to 0.01 seconds.
    StartRoutine(ChopRoutine(longHold ? 0.01f : 0.03f));
}

engine::Routine Blade::ChopRoutine(float delay) {
    _invoke = true;
    co_await engine::WaitForSeconds(delay);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(transform().position(), transform().forward(), hit) && hit.collider) {
        engine::GameObject& target = hit.collider->gameObject();
        // Tested before the renderer, so an item of this kind is never sliced even though it can
        // be drawn. One already invoked is passed over without events.
        if (auto* bad = target.GetComponent<NonSliceableItem>()) {
            if (!bad->isInvoked()) {
                OnNonSlicibleItemCut.Invoke();
                bad->Cut();
                auto found = __nonSlicibleItemsDictionary.find(bad->GetTag());
                if (found != __nonSlicibleItemsDictionary.end()) found->second->Invoke();
            }
        } else if (target.GetComponent<engine::Renderer>()) {
            // The timeout source is local, which is enough because Cut finishes before this block
            // ends.
            engine::CancellationTokenSource timeout(5000);
            Cut(target, timeout.Token());
        }
    }
    // Reached on a miss as well; while the flag stays set, CutEvent refuses every chop.
    _invoke = false;
}

// Catches the errors of the steps so that ChopRoutine goes on to clear _invoke and the blade can
// chop again.
void Blade::Cut(engine::GameObject& target, engine::CancellationToken cancellationToken) {
    try {
        CutSteps(target, cancellationToken);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Blade: the cut failed: ") + error.what());
    }
}

void Blade::CutSteps(engine::GameObject& target, engine::CancellationToken cancellationToken) {
    bool holding = _bladeController && _bladeController->IsHold();
    engine::Log::Info(std::string("Blade: holding ") + (holding ? "true" : "false"));
    // Leaves before anything is changed or any event is fired.
    if (!holding) return;
    engine::Ref<engine::GameObject> targetRef(&target);
    if (auto* item = target.GetComponent<SliceableItem>()) {
        // Stays set after this cut: a later target without a SliceableItem is capped with the same
        // material.
        CapMaterial = item->_insideMaterial;
        auto found = _specialItemsDictionary.find(item->GetTag());
        if (found != _specialItemsDictionary.end()) found->second->Invoke();
        // The event's listeners may have destroyed the target, and the reference would then
        // dangle; the Ref shows it.
        if (!targetRef) return;
    }
    engine::CancellationToken token = ReplaceCancelSource(cancellationToken);
    token.ThrowIfCancellationRequested();

    auto* renderer = target.GetComponent<engine::MeshRenderer>();
    auto* filter = target.GetComponent<engine::MeshFilter>();
    // The exception ends up in Cut, which logs it. The target's mesh is untouched at this point.
    if (!renderer || !filter || !filter->sharedMesh())
        throw std::runtime_error("the target has no mesh to cut");
    std::vector<engine::Material*> materials = renderer->sharedMaterials();
    int capIndex = CapIndexIn(materials);
    auto [left, right] = CuttingGame::Extensions::MeshExtensions::Cut(
        *filter->sharedMesh(), PlaneIn(target.transform()), capIndex, token);

    engine::GameObject& rightSide = ShowPieces(target, left, right, materials);
    auto& rightCollider = rightSide.AddComponent<engine::MeshCollider>();
    auto* rightFilter = rightSide.GetComponent<engine::MeshFilter>();
    if (!rightFilter || !rightFilter->sharedMesh()) {
        engine::Log::Info("Mesh filter or shared mesh is missing!");
    } else {
        // 2102 indices is the largest right piece that still gets a convex collider and a body.
        std::vector<int> triangles = right->triangles();
        // Indices come three to a triangle, so 700 triangles (2100) pass and 701 (2103) don't. A
        // larger piece is given no body here.
        if (triangles.size() <= 2102) {
            rightCollider.SetConvex(true);
            if (!rightSide.GetComponent<engine::Rigidbody>()) rightSide.AddComponent<engine::Rigidbody>();
        }
        rightCollider.SetMesh(right->vertices(), triangles);
    }
    // A piece cut before already has a body, so none is added twice.
    if (!target.GetComponent<engine::Rigidbody>()) target.AddComponent<engine::Rigidbody>();
    // The pieces' meshes are owned by the scene objects from here on.
    keptMeshes_.push_back(left);
    keptMeshes_.push_back(right);
    // Fired last, when both pieces are in place; a failed or cancelled cut doesn't get here.
    OnItemCut.Invoke();
}

// Cancels the cut before, then links a new source to the caller's token, so either the caller or
// the next cut can stop this one. The blade keeps the source until the next call or its own end.
engine::CancellationToken Blade::ReplaceCancelSource(engine::CancellationToken cancellationToken) {
    if (_previousTaskCancel) _previousTaskCancel->Cancel();
    auto* linked = new engine::CancellationTokenSource(
        engine::CancellationTokenSource::CreateLinkedTokenSource(cancellationToken));
    delete _previousTaskCancel;
    _previousTaskCancel = linked;
    return linked->Token();
}

// The cap's faces use the slot of CapMaterial. With materials A and B, a cap of B gives 1 and
// leaves the list alone; a cap of C is appended and gives 2. The caller must put the changed list
// on both pieces.
int Blade::CapIndexIn(std::vector<engine::Material*>& materials) const {
    auto at = std::find(materials.begin(), materials.end(), CapMaterial.get());
    int capIndex = int(at - materials.begin());
    if (at == materials.end()) materials.push_back(CapMaterial.get());
    return capIndex;
}

// Mesh vertices are in the target's local space, so the blade's right axis (the normal) and its
// position are brought there.
engine::Plane Blade::PlaneIn(const engine::Transform& target) const {
    return engine::Plane(target.InverseTransformDirection(transform().right()),
                         target.InverseTransformPoint(transform().position()));
}

engine::GameObject& Blade::ShowPieces(engine::GameObject& target, const std::shared_ptr<engine::Mesh>& left,
                                      const std::shared_ptr<engine::Mesh>& right,
                                      const std::vector<engine::Material*>& materials) {
    engine::Transform& own = target.transform();
    target.name = "LeftSide";
    // The filter is handed a raw pointer; the shared owners that keep the mesh alive go into
    // keptMeshes_ below.
    if (auto* filter = target.GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(left.get());
    if (auto* renderer = target.GetComponent<engine::MeshRenderer>()) renderer->SetSharedMaterials(materials);

    engine::GameObject& rightSide = engine::GameObject::Create("RightSide");
    auto& rightFilter = rightSide.AddComponent<engine::MeshFilter>();
    auto& rightRenderer = rightSide.AddComponent<engine::MeshRenderer>();
    rightSide.transform().SetPositionAndRotation(own.position(), own.rotation());
    rightSide.transform().SetLocalScale(own.localScale());
    rightSide.transform().SetParent(own.parent(), true);
    rightFilter.SetSharedMesh(right.get());
    rightRenderer.SetSharedMaterials(materials);

    // The old collider has the uncut shape and must be gone before the new one is added, so its
    // removal isn't left for later.
    if (auto* collider = target.GetComponent<engine::Collider>()) engine::Object::DestroyImmediate(collider);
    auto& leftCollider = target.AddComponent<engine::MeshCollider>();
    leftCollider.SetConvex(true);
    leftCollider.SetMesh(left->vertices(), left->triangles());
    // The pieces' meshes are owned by the scene objects from here on.
    keptMeshes_.push_back(left);
    keptMeshes_.push_back(right);
    return rightSide;
}

// Unlike CutSteps, this asks for no hold, fires no item events and logs a missing mesh instead of
// throwing. The target comes as a Ref because it may be destroyed while the routine waits.
engine::Routine Blade::CutAndNotify(engine::Ref<engine::GameObject> target,
                                    engine::CancellationToken cancellationToken) {
    if (!target) co_return;
    engine::CancellationToken token = ReplaceCancelSource(cancellationToken);
    auto* renderer = target->GetComponent<engine::MeshRenderer>();
    auto* filter = target->GetComponent<engine::MeshFilter>();
    if (!renderer || !filter || !filter->sharedMesh()) {
        engine::Log::Error("Blade: the target has no mesh to cut");
        co_return;
    }
    std::vector<engine::Material*> materials = renderer->sharedMaterials();
    int capIndex = CapIndexIn(materials);
    // The cut works on a copy, so it doesn't depend on the filter's mesh staying as it is.
    auto source = std::make_shared<const engine::Mesh>(*filter->sharedMesh());
    auto done = [this, target, materials](std::shared_ptr<engine::Mesh> left,
                                          std::shared_ptr<engine::Mesh> right) {
        // A target destroyed while the cut ran gets no pieces: its end-of-frame removal would
        // leave the right side behind on its own.
        if (!target || target->IsDestroyRequested()) return;
        engine::GameObject& rightSide = ShowPieces(*target, left, right, materials);
        auto& rightCollider = rightSide.AddComponent<engine::MeshCollider>();
        // No size limit here: the right piece is made convex and given a body whatever its index
        // count.
        rightCollider.SetConvex(true);
        rightCollider.SetMesh(right->vertices(), right->triangles());
        if (!rightSide.GetComponent<engine::Rigidbody>()) rightSide.AddComponent<engine::Rigidbody>();
        if (!target->GetComponent<engine::Rigidbody>()) target->AddComponent<engine::Rigidbody>();
    };
    // The plane is worked out before the wait, so later movement of the blade or the target
    // doesn't shift the cut.
    co_await CuttingGame::Extensions::MeshExtensions::CutAndNotify(source, PlaneIn(target->transform()), done,
                                                                   capIndex, token);
}

// Both setup tables hold this pair; Start turns them into the lookups by tag.
ENGINE_REFLECT(Blade::SpecialItem, "CuttingGame.Blade.SpecialItem") {
    type.Field("Tag", &Blade::SpecialItem::Tag);
    type.Field("Event", &Blade::SpecialItem::Event);
}

ENGINE_REFLECT(BladeController, "CuttingGame.BladeController") {
    type.Base<engine::Behaviour>();
    type.Field("_blade", &BladeController::_blade);
    type.Field("_downTweensAnimation", &BladeController::_downTweensAnimation);
    type.Field("OnCuttingStart", &BladeController::OnCuttingStart);
    type.Method("Cut", &BladeController::Cut);
    type.Method("OnBladeUp", &BladeController::OnBladeUp);
}

// CutEvent isn't registered; the registered way to a chop is the controller's Cut.
ENGINE_REFLECT(Blade, "CuttingGame.Blade") {
    type.Base<engine::Behaviour>();
    type.Field("_bladeController", &Blade::_bladeController);
    type.Field("CapMaterial", &Blade::CapMaterial);
    type.Field("OnItemCut", &Blade::OnItemCut);
    type.Field("OnNonSlicibleItemCut", &Blade::OnNonSlicibleItemCut);
    type.Field("_specialItemsEventsSetup", &Blade::_specialItemsEventsSetup);
    type.Field("_nonSlicibleEventsSetup", &Blade::_nonSlicibleEventsSetup);
    type.Method("SetCapMaterieal", &Blade::SetCapMaterieal);
}

}  // namespace CuttingGame
