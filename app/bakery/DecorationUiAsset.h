#pragma once
#include <vector>

#include "app/bakery/MainUiContainer.h"
#include "engine/core/Object.h"

// The sticker menu's data: a JSON file with the extension ".decoration", read through
// {"asset": "games/<Game>/<Name>.decoration"}:
//   {"MainUIContainerList": [{"ThumbnailImagePath": "StickerTabFlowers", "ObjectsCategory": "CategoryOne",
//     "SubUIContainerList": [{"UISpritePath": "StickerRose", "ObjectSpritePath": ""}]}]}
// A malformed file fails to load (logged by the loader); the menu then stays unbuilt.
class DecorationUiAsset : public engine::Object {
public:
    std::vector<Bakery::MainUiContainer> MainUIContainerList;
};
