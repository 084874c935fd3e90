/*
 * Puts the static records that carry a menu choice between scenes back to their starting values,
 * and registers the fields of the two record types for reflection.
 */
#include "app/main_app/SelectionRecords.h"

#include "engine/base/Statics.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::MainApp {

// The optionals are emptied rather than given blank records, so readers can tell that nothing was
// chosen. The index returns to 0, its declared start value, not to the -1 of a directly opened
// game.
ENGINE_STATICS_RESET(SelectionRecords) {
    SelectionScenePreference::CategoryData.reset();
    SubSelectionScenePreference::GameData.reset();
    SubSelectionScenePreference::GameIndex = 0;
    RateUsRecord::rateUsCounter = 0;
}

}  // namespace YolBase::MainApp

ENGINE_REFLECT(SelectionSceneData::CategoryData, "SelectionSceneData.CategoryData") {
    type.Field("categoryName", &SelectionSceneData::CategoryData::categoryName);
    type.Field("categoryThumbnailName", &SelectionSceneData::CategoryData::categoryThumbnailName);
    type.Field("categoryJsonName", &SelectionSceneData::CategoryData::categoryJsonName);
}

ENGINE_REFLECT(SubSelectionSceneData::GameData, "SubSelectionSceneData.GameData") {
    type.Field("gameName", &SubSelectionSceneData::GameData::gameName);
    type.Field("gameThumbnailName", &SubSelectionSceneData::GameData::gameThumbnailName);
    type.Field("gameTemplateName", &SubSelectionSceneData::GameData::gameTemplateName);
    type.Field("bgMusicName", &SubSelectionSceneData::GameData::bgMusicName);
}
