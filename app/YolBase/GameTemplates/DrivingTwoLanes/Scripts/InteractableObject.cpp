/*
 * Checks its own collider against the vehicle's on each Update until they first overlap, then
 * plays the effects and notifies the manager once. Init must supply the vehicle's collider first,
 * as Update returns early without it. _isPickable selects between the pickup and the hit reaction.
 */
#include "app/YolBase/GameTemplates/DrivingTwoLanes/Scripts/InteractableObject.h"

#include "app/YolBase/GameTemplates/DrivingTwoLanes/Scripts/DTLManager.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace YolBase::Core::GameTemplates::DrivingTwoLanes {
using YolBase::GameUtils::Scripts::SpriteRendererGroup;

void InteractableObject::Init(DTLManager* manager, engine::BoxCollider2D* interactionCollider,
                              SpriteRendererGroup* spriteRendererGroup, bool isPickable) {
    _manager = engine::Ref<DTLManager>(manager);
    _vehicleInteractionCol = engine::Ref<engine::BoxCollider2D>(interactionCollider);
    _spriteRendererGroup = engine::Ref<SpriteRendererGroup>(spriteRendererGroup);
    _isPickable = isPickable;
    // These flags record what was assigned when Init ran, so a sound or particle system set
    // afterwards is not played.
    _playPickSound = bool(_pickUpSound);
    _playHitSound = bool(_hitSound);
    _playPickParticle = bool(_pickUpParticle);
    _playHitParticle = bool(_hitParticle);
}

void InteractableObject::Update() {
    if (_processed || !_selfInteractionCol || !_vehicleInteractionCol) return;
    if (!_selfInteractionCol->Distance(*_vehicleInteractionCol).isOverlapped) return;
    auto* audio = Zavrin::Modules::AudioHandler::AudioHandler::Instance();
    if (_isPickable) {
        if (_playPickSound && audio) audio->PlaySound(_pickUpSound.get());
        if (_playPickParticle && _pickUpParticle) _pickUpParticle->Play();
    } else {
        if (_playHitSound && audio) audio->PlaySound(_hitSound.get());
        if (_playHitParticle && _hitParticle) _hitParticle->Play();
        // Only the hit branch blinks the vehicle; a pickup leaves its colour alone.
        StartRoutine(PlayBlinkEffectRoutine());
    }
    // Switches off _graphics and not this object, which still has the blink routine to run.
    if (_graphics) _graphics->SetActive(false);
    if (DTLManager* manager = _manager.get()) {
        if (_isPickable)
            manager->OnPickObject.Invoke();
        else
            manager->OnHitObject.Invoke();
    }
    // Without this latch the sound and the event would repeat on every frame the colliders stay
    // overlapped.
    _processed = true;
}

// Red at 0 s, white at 0.1, red at 0.2 and white at 0.3. The group is checked again after each
// wait because it may have gone in the meantime. The sprites end up white whatever colour they had
// before.
engine::Routine InteractableObject::PlayBlinkEffectRoutine() {
    const engine::Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
    if (_spriteRendererGroup) _spriteRendererGroup->SetColor(red);
    co_await engine::WaitForSeconds(0.1f);
    if (_spriteRendererGroup) _spriteRendererGroup->SetColor(white);
    co_await engine::WaitForSeconds(0.1f);
    if (_spriteRendererGroup) _spriteRendererGroup->SetColor(red);
    co_await engine::WaitForSeconds(0.1f);
    if (_spriteRendererGroup) _spriteRendererGroup->SetColor(white);
}

ENGINE_REFLECT(InteractableObject, "YolBase.Core.GameTemplates.DrivingTwoLanes.InteractableObject") {
    using T = InteractableObject;
    type.Base<engine::Behaviour>();
    type.Field("_selfInteractionCol", &T::_selfInteractionCol);
    type.Field("_graphics", &T::_graphics);
    type.Field("_pickUpSound", &T::_pickUpSound);
    type.Field("_hitSound", &T::_hitSound);
    type.Field("_pickUpParticle", &T::_pickUpParticle);
    type.Field("_hitParticle", &T::_hitParticle);
}

}  // namespace YolBase::Core::GameTemplates::DrivingTwoLanes
