#pragma once
#include "app/Zavrin/Modules/AudioHandler/CommonSound.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"

namespace Zavrin::Modules::AudioHandler {

// One shared sound: its name and its clip (scene data).
struct AudioPairs {
    CommonSound name = CommonSound::MainAppBgMusic;
    engine::Ref<engine::AudioClip> audioClip;
};

}  // namespace Zavrin::Modules::AudioHandler
