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

// Games opened since the rate-us dialog was last offered, shared by the menus and the game flow:
// +1 when a sequence's first mini-game is revealed, at the endless driver's start and on a 3D
// game choice; back to 0 when a sequence ends or the dialog is offered.
struct RateUsRecord {
    static inline int rateUsCounter = 0;
};

struct SubSelectionScenePreference {
    static inline std::optional<SubSelectionSceneData::GameData> GameData;
    // -1 when the game was opened directly rather than from a sub-selection menu.
    static inline int GameIndex = 0;
};

}  // namespace YolBase::MainApp
