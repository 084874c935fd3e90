#pragma once
#include <deque>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"

namespace YolBase::GameUtils::Scripts::Basic {

// A pool of MAX_COUNT copies of one tap particle, made once at start under "Particles Parent".
// A play takes the next free copy; with none free it is dropped. A copy played at a transform
// comes back once its system stops; one played at a position comes back 3 s later (real time).
// A copy without a particle system never comes back.
class ParticleEffectsHelper : public engine::Behaviour {
public:
    static constexpr int MAX_COUNT = 50;

    engine::Ref<engine::GameObject> tapParticle;

    void Start() override;

    void PlayParticleOnMultipleLocations(engine::Transform* playTransformPosition);
    void PlayParticleOnMultipleLocations(engine::Vector3 position);

    int freeCount() const { return int(_particles.size()); }

private:
    engine::GameObject* TakeCopy(engine::Vector3 position);
    engine::Routine RequeueWhenStopped(engine::Ref<engine::GameObject> copy);

    std::deque<engine::Ref<engine::GameObject>> _particles;
    engine::Ref<engine::Transform> _parentTransform;
};

}  // namespace YolBase::GameUtils::Scripts::Basic
