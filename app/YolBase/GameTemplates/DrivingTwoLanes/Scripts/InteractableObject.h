#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class AudioClip;
class BoxCollider2D;
class GameObject;
class ParticleSystem;
}  // namespace engine
namespace YolBase::GameUtils::Scripts {
class SpriteRendererGroup;
}

namespace YolBase::Core::GameTemplates::DrivingTwoLanes {

class DTLManager;

// A road object: a pickup or an obstacle. Once its collider overlaps the vehicle's it plays its
// sound and particles, hides its graphics, raises the manager's OnPickObject or OnHitObject and
// reacts no more; an obstacle also blinks the vehicle red twice.
class InteractableObject : public engine::Behaviour {
public:
    engine::Ref<engine::BoxCollider2D> _selfInteractionCol;
    engine::Ref<engine::GameObject> _graphics;
    engine::Ref<engine::AudioClip> _pickUpSound;
    engine::Ref<engine::AudioClip> _hitSound;
    engine::Ref<engine::ParticleSystem> _pickUpParticle;
    engine::Ref<engine::ParticleSystem> _hitParticle;

    // The references are kept as Refs; none of them needs to outlive this object.
    void Init(DTLManager* manager, engine::BoxCollider2D* interactionCollider,
              YolBase::GameUtils::Scripts::SpriteRendererGroup* spriteRendererGroup, bool isPickable);
    void Update() override;

    bool processed() const { return _processed; }
    bool isPickable() const { return _isPickable; }

private:
    engine::Routine PlayBlinkEffectRoutine();

    engine::Ref<DTLManager> _manager;
    engine::Ref<engine::BoxCollider2D> _vehicleInteractionCol;
    engine::Ref<YolBase::GameUtils::Scripts::SpriteRendererGroup> _spriteRendererGroup;
    bool _isPickable = false;
    bool _processed = false;
    bool _playPickSound = false;
    bool _playHitSound = false;
    bool _playPickParticle = false;
    bool _playHitParticle = false;
};

}  // namespace YolBase::Core::GameTemplates::DrivingTwoLanes
