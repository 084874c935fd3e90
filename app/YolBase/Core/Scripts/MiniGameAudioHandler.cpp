/*
 * Forwards a mini-game's sound requests to the shared hub and keeps no playback state besides the
 * CanPlaySound switch. The hub is fetched anew on every call, so no pointer to it is held between
 * calls. A stop passes neither a clip nor the calling handler, so the hub cannot tell from it
 * which component asked.
 */
#include "app/YolBase/Core/Scripts/MiniGameAudioHandler.h"

#include "app/Zavrin/PluginManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::Core::Scripts {

void MiniGameAudioHandler::PlaySound(engine::AudioClip* audioClip) {
    if (PluginManager* hub = PluginManager::Instance(); hub && CanPlaySound) hub->PlaySound(audioClip);
}

void MiniGameAudioHandler::PlaySoundWithVariation(engine::AudioClip* audioClip) {
    if (PluginManager* hub = PluginManager::Instance(); hub && CanPlaySound)
        hub->PlaySoundWithVariation(audioClip);
}

void MiniGameAudioHandler::PlaySoundWithFading(engine::AudioClip* audioClip, float fadeInDuration) {
    if (PluginManager* hub = PluginManager::Instance(); hub && CanPlaySound)
        hub->PlaySound(audioClip, fadeInDuration);
}

// Goes through the two-argument overload, so the hub and CanPlaySound tests apply here too.
void MiniGameAudioHandler::PlaySoundWithFading(engine::AudioClip* audioClip) {
    PlaySoundWithFading(audioClip, 0.5f);
}

void MiniGameAudioHandler::PlayBgSound(engine::AudioClip* audioClip) {
    if (PluginManager* hub = PluginManager::Instance()) hub->ChangeBgSound(audioClip);
}

void MiniGameAudioHandler::StopSound() {
    if (PluginManager* hub = PluginManager::Instance()) hub->StopSound();
}

void MiniGameAudioHandler::StopSoundWithFading(float fadeDuration) {
    if (PluginManager* hub = PluginManager::Instance()) hub->StopSound(fadeDuration);
}

// Every handler found sends its own stop to the same hub: three handlers make three calls, and
// with no handler in the scene the hub is not called.
void MiniGameAudioHandler::StopAllInScene() {
    for (MiniGameAudioHandler* handler : engine::Object::FindObjectsOfType<MiniGameAudioHandler>())
        handler->StopSound();
}

ENGINE_REFLECT(MiniGameAudioHandler, "YolBase.Core.Scripts.MiniGameAudioHandler") {
    using T = MiniGameAudioHandler;
    type.Base<engine::Behaviour>();
    type.Field("CanPlaySound", &T::CanPlaySound);
    type.Method("PlaySound", &T::PlaySound);
    type.Method("PlaySoundWithVariation", &T::PlaySoundWithVariation);
    // The cast picks the clip-only overload, so bindings by this name get the fixed half-second
    // fade.
    type.Method("PlaySoundWithFading", static_cast<void (T::*)(engine::AudioClip*)>(&T::PlaySoundWithFading));
    type.Method("PlayBgSound", &T::PlayBgSound);
    type.Method("StopSound", &T::StopSound);
    type.Method("StopSoundWithFading", &T::StopSoundWithFading);
}

}  // namespace YolBase::Core::Scripts
