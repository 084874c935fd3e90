/*
 * Moves a particle system to a given transform's position and plays it there. Start and
 * PlayParticleEffect both fill in the cached transform, so either a preset system or a copy made
 * from the template ends up in the same final move and play.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/ParticleEffectPlayer.h"

#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::GameUtils::Scripts::Basic {

void ParticleEffectPlayer::Start() {
    // A transform already set in the data is kept.
    if (!_particleSystemTF && _particleSystem)
        _particleSystemTF = engine::Ref<engine::Transform>(&_particleSystem->transform());
}

void ParticleEffectPlayer::PlayParticleEffect(engine::Transform* particleEffectPositionTF) {
    if (!particleEffectPositionTF) return;
    const engine::Vector3 position = particleEffectPositionTF->position();
    if (!_particleSystem) {
        engine::GameObject* templ = _particleEffectTemplate.get();
        if (!templ) return;
        auto& copy = engine::Object::Instantiate(*templ, position, engine::Quaternion::identity);
        _particleSystem = engine::Ref<engine::ParticleSystem>(copy.GetComponent<engine::ParticleSystem>());
        if (!_particleSystem) return;
        // Replaces even a transform set beforehand, so that the move below acts on the new copy.
        _particleSystemTF = engine::Ref<engine::Transform>(&_particleSystem->transform());
    }
    // Covers a play before Start has run, or a system assigned after it.
    if (!_particleSystemTF) _particleSystemTF = engine::Ref<engine::Transform>(&_particleSystem->transform());
    // Moved before Play, so that emission begins at the new place.
    _particleSystemTF->SetPosition(position);
    _particleSystem->Play();
}

ENGINE_REFLECT(ParticleEffectPlayer, "YolBase.GameUtils.Scripts.Basic.ParticleEffectPlayer") {
    using T = ParticleEffectPlayer;
    type.Base<engine::Behaviour>();
    type.Field("_particleEffectTemplate", &T::_particleEffectTemplate);
    type.Field("_particleSystem", &T::_particleSystem);
    type.Field("_particleSystemTF", &T::_particleSystemTF);
    type.Method("PlayParticleEffect", &T::PlayParticleEffect);
}

}  // namespace YolBase::GameUtils::Scripts::Basic
