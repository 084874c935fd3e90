#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/main_app/SelectionRecords.h"

// The JSON documents the legacy menus are built from.
namespace SelectionSceneData {
// {"categoryDataArray": [{"categoryName", "categoryThumbnailName", "categoryJsonName"}, ...]}
struct Data {
    std::vector<CategoryData> categoryDataArray;
    // Missing keys read as empty; nullopt (with `error` set) when the text is not such a document.
    static std::optional<Data> Parse(const std::string& text, std::string& error);
};
}  // namespace SelectionSceneData

namespace SubSelectionSceneData {
// {"gameDataArray": [{"gameName", "gameThumbnailName", "gameTemplateName", "bgMusicName"}, ...],
//  "thumbnailsSpriteAtlasName": "..."}
struct Data {
    std::vector<GameData> gameDataArray;
    std::string thumbnailsSpriteAtlasName;
    static std::optional<Data> Parse(const std::string& text, std::string& error);
};
}  // namespace SubSelectionSceneData
