#pragma once
#include <memory>
#include <string>

#include "app/Zavrin/Modules/CrossPromotion/CatalogueRefresh.h"
#include "app/extensions/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
class GameObject;
class Sprite;
class TextAsset;
}  // namespace engine

namespace Zavrin::Modules::LurraStore::NEW {

class LurraStoreCanvas;

// Keeps the store catalogue and its tile images in the cache and builds the tiles into the
// registered panel. Lives on the persistent hub; its refresh runs once each time it starts.
class LurraStoreHandler : public NEL::GameUtils::SingletonComponent<LurraStoreHandler> {
public:
    static constexpr const char* Stem = "LurraStore_%20Bakery_Andriod";

    engine::Ref<engine::Button> showStoreButtonGO;
    engine::Ref<engine::Button> hideStoreButtonGO;
    static constexpr const char* LurraStoreDir = "LurraStore";
    std::string _latestVersion;
    std::string _jsonLocalPath;
    bool _canLoadLurraStore = false;
    engine::Ref<LurraStoreCanvas> _storeCanvas;
    bool _isStoreCanvasSet = false;
    engine::Ref<engine::GameObject> _1x1Template;
    engine::Ref<engine::GameObject> _2x2Template;
    engine::Ref<engine::GameObject> _1x2Template;
    engine::Ref<engine::GameObject> _2x1Template;
    // Development switch: build from testJson, no request.
    bool useTestJson = false;
    engine::Ref<engine::TextAsset> testJson;
    engine::RoutineHandle _storeLoadingRoutine;

    static std::string LurraStoreVersionPref() { return "LurraStoreVersion"; }

    void Start() override;
    // Waits (again) for the catalogue, then builds the tiles.
    void LoadStore();
    // `canvas` is the scene's panel; it unregisters itself before it goes.
    void SetStoreCanvas(LurraStoreCanvas* canvas);
    void DestroyStore();
    void RemoveStoreCanvas();
    void ShowLurraStore();
    void HideLurraStore();
    void LoadLurraStore();

    // A cached image as a sprite that holds its texture; null when missing or broken (logged).
    static std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path);
    static std::string GetFileName(const std::string& link);

    // The refresh protocol's description for this catalogue (set up at start).
    CrossPromotion::CatalogueRefresh& refresh() { return _refresh; }

private:
    engine::GameObject* TemplateFor(int blockWidth, int blockHeight) const;
    CrossPromotion::CatalogueRefresh _refresh;
};

}  // namespace Zavrin::Modules::LurraStore::NEW
