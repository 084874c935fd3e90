#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Plane.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/routine/CancellationToken.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenAnimation.h"

namespace CuttingGame {

class Blade;

// The touch hold that gates cutting: the first finger (the mouse feeds it on the desktop);
// holding ends 0.05 s after the finger lifts, so a chop already in flight still lands.
class BladeController : public engine::Behaviour {
public:
    engine::Ref<Blade> _blade;
    engine::Ref<engine::tween::TweenAnimation> _downTweensAnimation;
    bool _isHolding = false;
    float _holdStartTime = 0.0f;
    engine::Event<> OnCuttingStart;

    void Update() override;
    void Cut();
    // While holding, plays the down stroke again so a held finger keeps chopping.
    void OnBladeUp();
    bool IsHold() const { return _isHolding; }
    // Held for more than 0.4 s of game time.
    bool LongHold() const;
};

// The knife: each chop casts a ray along its forward axis and cuts what it hits with the plane
// of its right axis, or tells a non-sliceable item it was hit.
class Blade : public engine::Behaviour {
public:
    struct SpecialItem {
        std::string Tag;
        engine::Event<> Event;
    };

    engine::Ref<BladeController> _bladeController;
    engine::Ref<engine::Material> CapMaterial;
    engine::Event<> OnItemCut;
    engine::Event<> OnNonSlicibleItemCut;
    bool _invoke = false;
    std::vector<SpecialItem> _specialItemsEventsSetup;
    std::vector<SpecialItem> _nonSlicibleEventsSetup;
    std::map<std::string, engine::Event<>*> _specialItemsDictionary;
    std::map<std::string, engine::Event<>*> __nonSlicibleItemsDictionary;

    ~Blade() override;
    void Start() override;
    // Asks for one chop; dropped while one is pending.
    void CutEvent();
    void SetCapMaterieal(engine::Material* material) {
        CapMaterial = engine::Ref<engine::Material>(material);
    }
    // Cuts `target` in two, blocking the frame until the cut is done. Errors (a canceled or
    // failed cut included) are logged and end the cut; before the meshes change, the target
    // stays whole.
    void Cut(engine::GameObject& target, engine::CancellationToken cancellationToken);
    // The frame goes on while the cut runs; the pieces appear once it is done. No hold check,
    // no item events, and a canceled or failed cut (or a target gone meanwhile) changes nothing.
    engine::Routine CutAndNotify(engine::Ref<engine::GameObject> target,
                                 engine::CancellationToken cancellationToken);

private:
    engine::Routine ChopRoutine(float delay);
    void CutSteps(engine::GameObject& target, engine::CancellationToken cancellationToken);
    engine::CancellationToken ReplaceCancelSource(engine::CancellationToken cancellationToken);
    // The cap's submesh index in `materials`, appending the cap material when it is not there.
    int CapIndexIn(std::vector<engine::Material*>& materials) const;
    engine::Plane PlaneIn(const engine::Transform& target) const;
    // The target becomes the left piece and a new "RightSide" object the right one.
    engine::GameObject& ShowPieces(engine::GameObject& target, const std::shared_ptr<engine::Mesh>& left,
                                   const std::shared_ptr<engine::Mesh>& right,
                                   const std::vector<engine::Material*>& materials);
    engine::CancellationTokenSource* _previousTaskCancel = nullptr;
    // Mesh filters only refer to meshes: the pieces' meshes live as long as the blade.
    std::vector<std::shared_ptr<engine::Mesh>> keptMeshes_;
};

}  // namespace CuttingGame
