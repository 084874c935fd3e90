/*
 * Loads an audio clip asynchronously and gives it to the AudioSource on the same object. Start
 * launches Load as a routine, which suspends on _handle and then sets the clip, while OnDestroy
 * releases the asset reference and clears the handle.
 */
#include "app/YolBase/GameUtils/Scripts/core3d/Utils/AudioSourceWrapper.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolCore3d::Utils {

void AudioSourceWrapper::Start() { StartRoutine(Load()); }

engine::Routine AudioSourceWrapper::Load() {
    _audioSource = GetComponent<engine::AudioSource>();
    if (!_audioSource) {
        engine::Log::Error(gameObject().name + ": AudioSourceWrapper has no audio source beside it");
        co_return;
    }
    _audioSource->SetVolume(_audioSource->volume());
    if (!_audioClip.RuntimeKeyIsValid()) {
        engine::Log::Error(gameObject().name + ": AudioSourceWrapper has no clip to load");
        co_return;
    }
    _handle = _audioClip.LoadAssetAsync();
    co_await _handle;
    // Both are tested after the wait: the load may yield no clip, and the source may have been
    // destroyed while the routine was suspended.
    if (engine::AudioClip* clip = _handle.Result(); clip && _audioSource) _audioSource->SetClip(clip);
}

void AudioSourceWrapper::OnDestroy() {
    _audioClip.ReleaseAsset();
    _handle = {};
}

ENGINE_REFLECT(AudioSourceWrapper, "YolCore3d.Utils.AudioSourceWrapper") {
    using T = AudioSourceWrapper;
    type.Base<engine::Behaviour>();
    type.Field("_audioClip", &T::_audioClip);
    type.Field("_isSfx", &T::_isSfx);
}

}  // namespace YolCore3d::Utils
