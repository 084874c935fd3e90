/*
 * Plays the game's sound effects through one shared audio source, either a random pick from a clip
 * list or the fixed cut sound.
 */
#include "app/scene3d/cutting/CuttingSoundManager.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflect/TypeRegistry.h"

namespace CustomCutting3D {

namespace {

// Shared by the gift and bad sounds; setUpError is the caller's message, logged for an empty list
// and for a missing source alike.
void PlayRandom(engine::AudioSource* source, const std::vector<engine::Ref<engine::AudioClip>>& clips,
                const char* setUpError) {
    // The empty test must precede the pick, since an empty list has no valid index.
    if (clips.empty() || !source) {
        engine::Log::Error(setUpError);
        return;
    }
    source->PlayOneShot(clips[engine::Random::Range(0, int(clips.size()))]);
}

}  // namespace

void CuttingSoundManager::PlayRandomGiftAudio() {
    PlayRandom(_audioSource.get(), giftSounds, "Gift sounds array or audio source is not set up correctly!");
}

void CuttingSoundManager::PlayRandomBadAudio() {
    PlayRandom(_audioSource.get(), badSounds, "Bad sounds array or audio source is not set up correctly!");
}

void CuttingSoundManager::PlayCutSound() {
    // Unlike the random sounds, a missing source is passed over here without a log entry.
    if (_audioSource) _audioSource->PlayOneShot(cutSound);
}

ENGINE_REFLECT(CuttingSoundManager, "CustomCutting3D.CuttingSoundManager") {
    type.Base<engine::Behaviour>();
    type.Field("_audioSource", &CuttingSoundManager::_audioSource);
    type.Field("giftSounds", &CuttingSoundManager::giftSounds);
    type.Field("badSounds", &CuttingSoundManager::badSounds);
    type.Field("cutSound", &CuttingSoundManager::cutSound);
    type.Method("PlayRandomGiftAudio", &CuttingSoundManager::PlayRandomGiftAudio);
    type.Method("PlayRandomBadAudio", &CuttingSoundManager::PlayRandomBadAudio);
    type.Method("PlayCutSound", &CuttingSoundManager::PlayCutSound);
}

}  // namespace CustomCutting3D
