/*
 * Plays the decorator's sounds through three audio sources: looping music, one-shot effects and a
 * looping sound. Awake makes or finds those sources, so it has to run before a play call can be
 * heard. Callers pass an index into one clip list, and it is checked before a source is touched.
 * Two flags steer the rest: isStop holds the mute, and onCake keeps the painting loop from being
 * restarted while it runs. Pausing and resuming reach the music and the looping source, but not
 * the effects source.
 */
#include "app/scene3d/cake_decorator/SoundManager.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace cakeMaker {

// The instance is static and outlives a scene, so it is emptied together with the engine's other
// statics.
ENGINE_STATICS_RESET(cakeMakerSoundManager) {
    SoundManager::Instance = {};
}

namespace {
const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// The new source has playOnAwake off, so it stays silent until Play is called on it.
engine::AudioSource& SourceOnChild(engine::Transform& parent, const std::string& name) {
    engine::GameObject& child = engine::GameObject::Create(name);
    child.transform().SetParent(&parent, false);
    auto& source = child.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    return source;
}
}  // namespace

void SoundManager::Awake() {
    // The manager of an earlier visit is gone by now, so its Ref reads as null.
    if (Instance && Instance.get() != this) {
        engine::Object::Destroy(&gameObject());
        // Leaving here keeps a second manager from making its own music child and starting it
        // beside the first.
        return;
    }
    Instance = engine::Ref<SoundManager>(this);
    engine::AudioSource& music = SourceOnChild(transform(), "BGSound");
    music.SetClip(loopingAudioSource);
    music.SetLoop(true);
    loopingAudioSound = engine::Ref<engine::AudioSource>(&music);
    if (loopingAudioSource) music.Play();
    engine::AudioSource& effects = SourceOnChild(transform(), "LoopObject");
    onOffloopinSound = engine::Ref<engine::AudioSource>(&effects);
    g2 = engine::Ref<engine::GameObject>(&effects.gameObject());
    // A source already on the object is reused with its own settings; only an added one gets
    // playOnAwake turned off.
    auto* own = GetComponent<engine::AudioSource>();
    if (!own) {
        own = &gameObject().AddComponent<engine::AudioSource>();
        own->playOnAwake = false;
    }
    audioSource = engine::Ref<engine::AudioSource>(own);
}

// With three clips, 0 to 2 pass and 3 logs "no clip 3" under the caller's name. The play methods
// sort out -1 beforehand, so it stays out of the log.
bool SoundManager::ValidIndex(int index, const char* caller) const {
    if (index >= 0 && index < int(allSounds.size())) return true;
    engine::Log::Warning(std::string("SoundManager.") + caller + ": no clip " + std::to_string(index));
    return false;
}

// There is one effects source, so a new effect replaces the clip of the one before it.
void SoundManager::PlayThisSound(int index) {
    if (index == -1 || isStop) return;
    if (!ValidIndex(index, "PlayThisSound") || !onOffloopinSound) return;
    onOffloopinSound->SetClip(allSounds[index]);
    onOffloopinSound->SetVolume(0.7f);
    onOffloopinSound->SetLoop(false);
    onOffloopinSound->Play();
}

void SoundManager::PlayTisWithLoopOnce(int index) {
    if (index == -1 || onCake) return;
    if (!ValidIndex(index, "PlayTisWithLoopOnce") || !audioSource) return;
    // Set only after the index and the source have passed; otherwise a bad index would block the
    // loop until StopThisSound.
    onCake = true;
    audioSource->SetClip(allSounds[index]);
    audioSource->SetLoop(true);
    audioSource->Play();
}

// Shares its source with PlayTisWithLoopOnce, so starting one takes the clip slot from the other.
void SoundManager::PlayThisWithLoopSound(int index) {
    if (index == -1 || isStop) return;
    if (!ValidIndex(index, "PlayThisWithLoopSound") || !audioSource) return;
    audioSource->SetClip(allSounds[index]);
    audioSource->SetLoop(true);
    audioSource->Play();
}

void SoundManager::StopThisSound() {
    if (!isStop) {
        if (audioSource) audioSource->Stop();
        if (onOffloopinSound) onOffloopinSound->Stop();
    }
    // Runs under mute too: onCake must be cleared here, or the next PlayTisWithLoopOnce would
    // return at once.
    if (onCake) {
        onCake = false;
        if (audioSource) audioSource->Stop();
    }
}

void SoundManager::PauseBoth() {
    if (audioSource) audioSource->Pause();
    if (loopingAudioSound) loopingAudioSound->Pause();
}

void SoundManager::ResumeBoth() {
    if (audioSource) audioSource->UnPause();
    if (loopingAudioSound) loopingAudioSound->UnPause();
}

void SoundManager::SoundToggle() {
    engine::Log::Info("sound toggler");
    // The state before the flip picks the branch: leaving mute resumes, entering it pauses.
    const bool wasMuted = isStop;
    isStop = !isStop;
    if (wasMuted) {
        ResumeBoth();
    } else {
        PauseBoth();
    }
    engine::Log::Info(std::string("Sound Toggled. -> ") + BoolText(isStop));
}

void SoundManager::SoundPauser() {
    engine::Log::Info(std::string("Sound Pauser -> ") + BoolText(isStop));
    PauseBoth();
}

void SoundManager::SoundPlayer() {
    engine::Log::Info(std::string("Sound Player. -> ") + BoolText(isStop));
    // A mute outlasts a pause: with isStop set, the sources are paused again instead of resumed.
    if (isStop) {
        PauseBoth();
        return;
    }
    engine::Log::Info("sound playing");
    ResumeBoth();
}

void SoundManager::allAudioPause(bool val) {
    if (val) {
        PauseBoth();
    } else {
        ResumeBoth();
    }
}

void SoundManager::StopLoopingAudio() {
    if (loopingAudioSound) loopingAudioSound->Pause();
}

void soundPlayController::PlaySoundNo(int n) {
    SoundManager* manager = SoundManager::Instance.get();
    // Only the upper bound is tested here; a negative number goes on to PlayThisSound, which turns
    // it away.
    if (!manager || n >= int(manager->allSounds.size())) return;
    manager->PlayThisSound(n);
    engine::Log::Info("cheer sound");
}

// Only the clips are registered as fields; the sources and flags are runtime state.
ENGINE_REFLECT(SoundManager, "cakeMaker.SoundManager") {
    type.Base<engine::Behaviour>();
    type.Field("loopingAudioSource", &SoundManager::loopingAudioSource);
    type.Field("allSounds", &SoundManager::allSounds);
    type.Method("PlayThisSound", &SoundManager::PlayThisSound);
    type.Method("PlayTisWithLoopOnce", &SoundManager::PlayTisWithLoopOnce);
    type.Method("PlayThisWithLoopSound", &SoundManager::PlayThisWithLoopSound);
    type.Method("StopThisSound", &SoundManager::StopThisSound);
    type.Method("SoundToggle", &SoundManager::SoundToggle);
    type.Method("SoundPauser", &SoundManager::SoundPauser);
    type.Method("SoundPlayer", &SoundManager::SoundPlayer);
    type.Method("allAudioPause", &SoundManager::allAudioPause);
    type.Method("StopLoopingAudio", &SoundManager::StopLoopingAudio);
}

ENGINE_REFLECT(soundPlayController, "cakeMaker.soundPlayController") {
    type.Base<engine::Behaviour>();
    type.Method("PlaySoundNo", &soundPlayController::PlaySoundNo);
}

}  // namespace cakeMaker
