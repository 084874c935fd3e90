#pragma once
#include <map>
#include <string>

namespace YolBase::MainApp {

// A game picked in a menu: the selection screen, the new-game pop-up or the play-next panel.
struct ChosenGame {
    // The 2D game's sequence-template name, or the 3D game's scene name.
    std::string templateName;
    bool is3dGame = false;
    // The menus count a 3D pick toward the rate-us dialog and play the click; the play-next
    // panel does neither.
    bool countsTowardRateUs = true;
    bool playsClickSound = true;
};

// Opens a chosen game, the one way every menu does it. A 3D game must be a scene of `buildScenes`
// (scene name -> build index); when it is not, logs an error that starts with `caller`, writes
// nothing and returns false. Otherwise writes the selection records, sends
// "sub_category_selected", and switches: a 3D game to its scene (remembered on the selection
// screen's statics, +1 on the rate-us counter), a 2D game to the game scene, which waits for
// its content before the curtain opens. Without a hub nothing switches and nothing plays.
bool OpenChosenGame(const std::string& caller, const ChosenGame& game,
                    const std::map<std::string, int>& buildScenes);

}  // namespace YolBase::MainApp
