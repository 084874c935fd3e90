/*
 * Plays a clip through one audio source, which Source supplies, and shapes its volume with tweens.
 * Both play methods kill the source's tweens first, because a fade-out still running from
 * StopSound would lower the new sound and then stop it. The sounds preference is read only at the
 * moment of starting.
 */
#include "app/YolBase/Core/Scripts/LoopingAudio.h"

#include "app/Zavrin/Modules/Preferences/PreferencesHandler.h"
#include "engine/core/GameObject.h"
#include "engine/base/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/GenericTweens.h"
#include "engine/tween/TweenControl.h"

namespace YolBase::Core::Scripts {

namespace {
// The fade starts from the source's current volume. The source is also the tween's target, which
// is how Kill(source) finds it.
engine::tween::Tween FadeVolume(engine::AudioSource& source, float end, float seconds) {
    return engine::tween::To(
        source, [&source] { return source.volume(); }, [&source](float v) { source.SetVolume(v); }, end,
        seconds);
}
}  // namespace

engine::AudioSource& LoopingAudio::Source() {
    // An assigned source is used as it stands; loop, playOnAwake and the clip are set only on a
    // source created here.
    if (!audioSource) {
        auto& source = gameObject().AddComponent<engine::AudioSource>();
        source.SetLoop(true);
        source.playOnAwake = false;
        source.SetClip(audioClip);
        audioSource = engine::Ref<engine::AudioSource>(&source);
    }
    return *audioSource;
}

void LoopingAudio::PlaySound() {
    engine::AudioSource& source = Source();
    engine::tween::Kill(source);
    if (!Zavrin::PreferencesHandler::GetStatus(Zavrin::PrefsAttribute::SoundsStatus)) return;
    source.SetVolume(0.0f);
    // PlaySoundWithVariation may have left a different pitch on the shared source.
    source.SetPitch(1.0f);
    source.Play();
    FadeVolume(source, 0.8f, 0.5f);
}

void LoopingAudio::PlaySoundWithVariation() {
    engine::AudioSource& source = Source();
    engine::tween::Kill(source);
    if (!Zavrin::PreferencesHandler::GetStatus(Zavrin::PrefsAttribute::SoundsStatus)) return;
    source.SetVolume(engine::Random::Range(1.0f - AudioVariationMultiplier, 1.0f));
    source.SetPitch(engine::Random::Range(1.0f - AudioVariationMultiplier, 1.0f + AudioVariationMultiplier));
    source.Play();
}

void LoopingAudio::StopSound() {
    engine::AudioSource& source = Source();
    // The callback runs half a second later, when the source may be gone, so it holds a Ref it can
    // test.
    engine::Ref<engine::AudioSource> ref(&source);
    FadeVolume(source, 0.0f, 0.5f).OnComplete([ref] {
        if (ref) ref->Stop();
    });
}

void LoopingAudio::ChangeClip(engine::AudioClip* clip) {
    Source().SetClip(engine::Ref<engine::AudioClip>(clip));
}

ENGINE_REFLECT(LoopingAudio, "YolBase.Core.Scripts.LoopingAudio") {
    using T = LoopingAudio;
    type.Base<engine::Behaviour>();
    type.Field("audioSource", &T::audioSource);
    type.Field("audioClip", &T::audioClip);
    type.Method("PlaySound", &T::PlaySound);
    type.Method("PlaySoundWithVariation", &T::PlaySoundWithVariation);
    type.Method("StopSound", &T::StopSound);
}

}  // namespace YolBase::Core::Scripts
