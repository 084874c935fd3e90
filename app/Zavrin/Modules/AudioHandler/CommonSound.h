#pragma once

namespace Zavrin::Modules::AudioHandler {

// The shell's named sounds, looked up in the audio handler's pairs.
enum class CommonSound {
    MainAppBgMusic = 0,
    PlayButtonClick = 1,
    ButtonClick = 2,
    RightFeedback = 3,
    WrongFeedback = 4,
    ItemPick = 5,
    InGameBGMusic = 6,
    Error = 7
};

}  // namespace Zavrin::Modules::AudioHandler
