#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Bakery {

// A named sound, a ".sounds" JSON file:
//   {"audioClipName": "Crack", "audioClip": {"asset": "sounds/crack.wav"}}
// A malformed file fails to load (logged by the loader); an asset without a clip plays nothing.
class SoundsAsset : public engine::Object {
public:
    engine::Ref<engine::AudioClip> audioClip;
    std::string audioClipName;
    // The clip the file named, kept alive with the asset.
    std::vector<std::shared_ptr<engine::Object>> _heldAssets;
};

// Plays the cooking steps' sounds by name through the app's sound switch.
class CookingSoundsHandler : public engine::Behaviour {
public:
    std::vector<engine::Ref<SoundsAsset>> _soundsAsset;

    // Every asset of that exact name, in order; a name with none plays nothing.
    void PlaySound(const std::string& clipName);
    void StopSound();
};

}  // namespace Bakery
