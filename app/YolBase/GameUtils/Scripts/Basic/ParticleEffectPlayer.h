#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace YolBase::GameUtils::Scripts::Basic {

// One particle effect moved to a place and played. Without a system set, the template is
// copied once, at the first play, with no parent.
class ParticleEffectPlayer : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _particleEffectTemplate;
    engine::Ref<engine::ParticleSystem> _particleSystem;
    engine::Ref<engine::Transform> _particleSystemTF;

    void Start() override;
    void PlayParticleEffect(engine::Transform* particleEffectPositionTF);
};

}  // namespace YolBase::GameUtils::Scripts::Basic
