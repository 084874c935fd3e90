#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
class Sprite;
}

// One game the play-next panel can suggest: a data file (JSON, extension ".gamedata") read
// through {"asset": "catalog/gamedata/<Name>.gamedata"}:
//   {"Name": "CakeGame", "Icon": {"asset": "resources/menus/icon_cake.png"}, "HasFullIcon": false,
//    "IsSubSelection": false, "Is3dGame": false}
class GameDataAsset : public engine::Object {
public:
    // A 2D game's sequence template address, or a 3D game's scene name.
    std::string Name;
    engine::Ref<engine::Sprite> Icon;
    // The picture fills the whole button; it is shown smaller and raised.
    bool HasFullIcon = false;
    // Carried by the data; the panel does not read it.
    bool IsSubSelection = false;
    bool Is3dGame = false;

    // Assets the fields refer to, held as long as this asset lives.
    std::vector<std::shared_ptr<engine::Object>> _heldAssets;
};
