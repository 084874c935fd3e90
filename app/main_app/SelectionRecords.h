#pragma once
#include <optional>
#include <string>

// What the menus chose, handed to the next scene through statics that live for the run.
namespace SelectionSceneData {
struct CategoryData {
    std::string categoryName;
    std::string categoryThumbnailName;
    std::string categoryJsonName;
};
}  // namespace SelectionSceneData

namespace SubSelectionSceneData {
struct GameData {
    std::string gameName;
    std::string gameThumbnailName;
    std::string gameTemplateName;
    std::string bgMusicName;
};
}  // namespace SubSelectionSceneData

namespace YolBase::MainApp {

struct SelectionScenePreference {
    // None at app start; the selection screen creates an empty record when it finds none.
    static inline std::optional<SelectionSceneData::CategoryData> CategoryData;
};

struct SubSelectionScenePreference {
    static inline std::optional<SubSelectionSceneData::GameData> GameData;
    // -1 when the game was opened directly rather than from a sub-selection menu.
    static inline int GameIndex = 0;
};

}  // namespace YolBase::MainApp
