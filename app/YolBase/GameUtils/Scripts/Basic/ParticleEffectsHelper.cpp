/*
 * Plays a tap effect from a queue of ready-made copies. Both play overloads draw from TakeCopy,
 * which removes a copy from the front, and each hands it back at the back: one through a routine
 * that watches the system, the other through a delayed call. While it plays, a copy is absent from
 * the queue, so it can't be taken twice.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/ParticleEffectsHelper.h"

#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TweenControl.h"

namespace YolBase::GameUtils::Scripts::Basic {

void ParticleEffectsHelper::Start() {
    auto& parent = engine::GameObject::Create("Particles Parent");
    parent.transform().SetPosition({0, 0, 0});
    parent.transform().SetParent(&transform(), true);
    _parentTransform = engine::Ref<engine::Transform>(&parent.transform());
    engine::GameObject* templ = tapParticle.get();
    // Without a template the queue stays empty, and each play then ends quietly at TakeCopy's
    // null.
    if (!templ) return;
    for (int i = 0; i < MAX_COUNT; ++i) {
        auto& copy =
            engine::Object::Instantiate(*templ, {0, 0, 0}, engine::Quaternion::identity, &parent.transform());
        copy.SetActive(false);
        _particles.emplace_back(&copy);
    }
}

// Takes the copy that has waited longest.
engine::GameObject* ParticleEffectsHelper::TakeCopy(engine::Vector3 position) {
    while (!_particles.empty()) {
        engine::Ref<engine::GameObject> copy = _particles.front();
        _particles.pop_front();
        // A destroyed copy is discarded for good, so the pool shrinks: with 2 of 50 destroyed, at
        // most 48 can play at once.
        if (!copy) continue;
        copy->transform().SetPosition(position);
        copy->SetActive(true);
        return copy.get();
    }
    return nullptr;
}

void ParticleEffectsHelper::PlayParticleOnMultipleLocations(engine::Transform* playTransformPosition) {
    if (!playTransformPosition) return;
    engine::GameObject* copy = TakeCopy(playTransformPosition->position());
    if (!copy) return;
    if (auto* system = copy->GetComponent<engine::ParticleSystem>()) {
        system->Play();
        StartRoutine(RequeueWhenStopped(engine::Ref<engine::GameObject>(copy)));
    }
}

// Waits until the system stops, then queues the copy, which stays active. If the copy dies
// meanwhile, the condition turns false, the wait ends and nothing is queued.
engine::Routine ParticleEffectsHelper::RequeueWhenStopped(engine::Ref<engine::GameObject> copy) {
    // Named, not a temporary in the co_await: the compiler would release the captured Ref twice.
    const engine::WaitWhile playing([copy] {
        auto* system = copy ? copy->GetComponent<engine::ParticleSystem>() : nullptr;
        return system && system->isPlaying();
    });
    co_await playing;
    if (copy) _particles.push_back(copy);
}

void ParticleEffectsHelper::PlayParticleOnMultipleLocations(engine::Vector3 position) {
    engine::GameObject* copy = TakeCopy(position);
    if (!copy) return;
    auto* system = copy->GetComponent<engine::ParticleSystem>();
    if (!system) return;
    system->Play();
    engine::Ref<engine::GameObject> ref(copy);
    // Refs rather than raw pointers, because the copy or this pool may be gone when the call
    // fires.
    engine::Ref<ParticleEffectsHelper> self(this);
    engine::tween::DelayedCall(
        3.0f,
        [ref, self] {
            if (!ref || !self) return;
            self->_particles.push_back(ref);
            // Switched off on return, unlike a copy that comes back through RequeueWhenStopped;
            // TakeCopy switches it on again.
            ref->SetActive(false);
        },
        true)
        .SetLink(gameObject());
}

ENGINE_REFLECT(ParticleEffectsHelper, "YolBase.GameUtils.Scripts.Basic.ParticleEffectsHelper") {
    using T = ParticleEffectsHelper;
    type.Base<engine::Behaviour>();
    type.Field("tapParticle", &T::tapParticle);
    type.Method("PlayParticleOnMultipleLocations",
                static_cast<void (T::*)(engine::Transform*)>(&T::PlayParticleOnMultipleLocations));
}

}  // namespace YolBase::GameUtils::Scripts::Basic
