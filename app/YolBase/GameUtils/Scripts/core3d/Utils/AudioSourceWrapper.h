#pragma once
#include "engine/assets/AssetReference.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class AudioSource;
}

namespace YolCore3d::Utils {

// Loads the audio source's clip from the asset catalogue when it starts (it does not play it)
// and releases the load when destroyed.
class AudioSourceWrapper : public engine::Behaviour {
public:
    engine::AssetReference<engine::AudioClip> _audioClip;
    // Carried for scene data; it changes nothing.
    bool _isSfx = true;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::AssetHandle<engine::AudioClip> _handle;

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Load();
};

}  // namespace YolCore3d::Utils
