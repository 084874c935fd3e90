/*
 * Brings together two events that may come in either order: the catalogue becoming ready and a
 * scene's panel registering. Start describes the catalogue to the refresh routine, which raises
 * _canLoadLurraStore through makeReady. The panel calls LoadStore, which waits for that flag and
 * then runs LoadLurraStore to build the tiles from the cached text. ShowLurraStore and
 * HideLurraStore swap the click listeners of the two buttons and keep the system back handler
 * informed. The panel's destruction stops the wait and drops the references.
 */
#include "app/Zavrin/Modules/LurraStore/NEW/LurraStoreHandler.h"

#include "app/Zavrin/Modules/Analytics/AnalyticsEvents.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/CrossPromotion/CrossPromotionSettings.h"
#include "app/Zavrin/Modules/LurraStore/NEW/LurraStoreCanvas.h"
#include "app/Zavrin/Modules/LurraStore/NEW/LurraStoreData.h"
#include "app/Zavrin/Modules/LurraStore/NEW/LurraStoreItem.h"
#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackHandler.h"
#include "app/extensions/ComponentExtensions.h"
#include "app/extensions/StorageManager.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

namespace Zavrin::Modules::LurraStore::NEW {

using CrossPromotion::CatalogueFile;
using CrossPromotion::CatalogueRefresh;
using Library::Extensions::StorageManager;
using Zavrin::Modules::SystemBack::Scripts::SystemBackHandler;

void LurraStoreHandler::Start() {
    engine::Files::CreateDirectory(StorageManager::ExternalLocation());
    const std::string base = CrossPromotion::CrossPromotionSettings::Current().hostBaseAddress;
    _refresh.handler = CatalogueRefresh::Handler::Store;
    _refresh.dir = LurraStoreDir;
    _refresh.versionFolders = true;
    // Both links are built from Stem, so the version text and the catalogue share one base name
    // and differ in folder and extension.
    _refresh.versionLink = base + "/versionInfo/" + Stem + ".txt";
    _refresh.catalogueLink = base + "/Json/" + Stem + ".json";
    _refresh.versionPref = LurraStoreVersionPref();
    _jsonLocalPath = std::string(LurraStoreDir) + "/" + GetFileName(_refresh.catalogueLink);
    _refresh.jsonLocalPath = _jsonLocalPath;
    // The refresh gets a pointer to this member, and the callbacks below capture `this`, so the
    // handler must stay at its address while the refresh can run.
    _refresh.latestVersion = &_latestVersion;
    // Uses the same Parse as LoadLurraStore, so a catalogue accepted here is not turned down later
    // for being unreadable or empty.
    _refresh.isValid = [](const std::string& text) { return LurraStoreData::Parse(text).has_value(); };
    // Lists one image per tile, in catalogue order; a text that does not read gives an empty list.
    _refresh.files = [this](const std::string& text, const std::string& version) {
        std::vector<CatalogueFile> files;
        std::string error;
        auto data = LurraStoreData::FromJson(text, error);
        if (!data) return files;
        const int cap = CrossPromotion::CrossPromotionSettings::Current().maxImageSide;
        for (const LurraStoreItemSerializable& item : data->data) {
            CatalogueFile file;
            file.link = item.imageURL;
            file.localPath = _refresh.CachePath(item.imageURL, version);
            // Width comes first: a tile with blockWidth 2 and blockHeight 1 looks for the block
            // "2x1".
            const std::string key = std::to_string(item.blockWidth) + "x" + std::to_string(item.blockHeight);
            const LurraStoreDimensionsBlock* block = data->FindBlock(key);
            // A tile without a usable size is still listed, with an error in place of the
            // dimensions. Both sides must lie between 1 and the cap, both ends included.
            if (!block) {
                file.error = "Block dimension not found for " + key;
            } else if (block->width < 1 || block->height < 1 || block->width > cap || block->height > cap) {
                file.error = "Block dimension out of range for " + key + ": " + std::to_string(block->width) +
                             " x " + std::to_string(block->height);
            } else {
                file.width = block->width;
                file.height = block->height;
            }
            files.push_back(std::move(file));
        }
        return files;
    };
    // Only raises the flag; the wait started by LoadStore notices it and does the building.
    _refresh.makeReady = [this] { _canLoadLurraStore = true; };

    // Test mode never starts the refresh, so it raises the flag itself. A panel that has already
    // registered is built at once; a later one is served by its own LoadStore call.
    if (useTestJson) {
        _canLoadLurraStore = true;
        if (_isStoreCanvasSet) LoadLurraStore();
        return;
    }
    StartRoutine(_refresh.Run());
}

void LurraStoreHandler::LoadStore() {
    // Ends an earlier wait first, otherwise two of them could each build the tiles once the flag
    // is up.
    if (_storeLoadingRoutine) StopRoutine(_storeLoadingRoutine);
    _storeLoadingRoutine = Library::Extensions::ComponentExtensions::WaitUntilAndInvoke(
        *this, [this] { return _canLoadLurraStore; }, [this] { LoadLurraStore(); });
}

// Null is accepted and clears both button references. Only the show button gets a listener here;
// the hide button receives its own when the store opens.
void LurraStoreHandler::SetStoreCanvas(LurraStoreCanvas* canvas) {
    _storeCanvas = engine::Ref<LurraStoreCanvas>(canvas);
    showStoreButtonGO = canvas ? canvas->showButton : engine::Ref<engine::Button>();
    hideStoreButtonGO = canvas ? canvas->hideButton : engine::Ref<engine::Button>();
    if (showStoreButtonGO) showStoreButtonGO->onClick.AddListener(*this, [this] { ShowLurraStore(); });
    _isStoreCanvasSet = canvas != nullptr;
}

void LurraStoreHandler::DestroyStore() {
    // Stops a pending wait before clearing, so that it cannot build new tiles into a panel that is
    // going away.
    if (_storeLoadingRoutine) StopRoutine(_storeLoadingRoutine);
    _storeLoadingRoutine = {};
    LurraStoreCanvas* canvas = _storeCanvas.get();
    engine::Transform* content = canvas ? canvas->content.get() : nullptr;
    if (!content) return;
    // Goes from last to first so that removing a child cannot shift the indexes still to be
    // visited.
    for (int i = content->childCount() - 1; i >= 0; --i)
        engine::Object::Destroy(&content->GetChild(i).gameObject());
}

void LurraStoreHandler::RemoveStoreCanvas() {
    _storeCanvas = {};
    showStoreButtonGO = {};
    hideStoreButtonGO = {};
    _isStoreCanvasSet = false;
}

void LurraStoreHandler::ShowLurraStore() {
    LurraStoreCanvas* canvas = _storeCanvas.get();
    if (!canvas) return;
    // The back action holds its own copy of the reference, so it stays tied to this panel's button
    // even after RemoveStoreCanvas. It goes through the button's click, so back and a tap run the
    // same listeners.
    engine::Ref<engine::Button> hide = hideStoreButtonGO;
    SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::LurraStore, [hide] {
        if (hide) hide->onClick.Invoke();
    });
    if (canvas->canvas) canvas->canvas->SetActive(true);
    Zavrin::Modules::Firebase::Analytics::AnalyticsHandler::LogEvent(
        Zavrin::Modules::Firebase::Analytics::AnalyticsEvents::LurraStore());
    // The listeners are swapped: show loses its own and hide gains one, and HideLurraStore does
    // the reverse. This keeps them from piling up over repeated opening and closing.
    if (showStoreButtonGO) showStoreButtonGO->onClick.RemoveAllListeners();
    if (hideStoreButtonGO) hideStoreButtonGO->onClick.AddListener(*this, [this] { HideLurraStore(); });
}

void LurraStoreHandler::HideLurraStore() {
    if (!_storeCanvas) return;
    SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::None, nullptr);
    if (hideStoreButtonGO) hideStoreButtonGO->onClick.RemoveAllListeners();
    if (showStoreButtonGO) showStoreButtonGO->onClick.AddListener(*this, [this] { ShowLurraStore(); });
}

// Knows only the four combinations of 1 and 2; a size such as 3x1 gives null, and the builder
// leaves that tile out.
engine::GameObject* LurraStoreHandler::TemplateFor(int blockWidth, int blockHeight) const {
    if (blockWidth == 1 && blockHeight == 1) return _1x1Template.get();
    if (blockWidth == 2 && blockHeight == 2) return _2x2Template.get();
    if (blockWidth == 1 && blockHeight == 2) return _1x2Template.get();
    if (blockWidth == 2 && blockHeight == 1) return _2x1Template.get();
    return nullptr;
}

void LurraStoreHandler::LoadLurraStore() {
    // Guards direct calls made before the catalogue is ready; the wait in LoadStore has already
    // checked the flag.
    if (!_canLoadLurraStore) return;
    engine::Log::Info("Loading Lurra Store");
    std::string text;
    if (useTestJson) {
        text = testJson ? testJson->text() : std::string();
    } else {
        text = StorageManager::ReadNow(_jsonLocalPath, "");
    }
    auto data = LurraStoreData::Parse(text);
    if (!data) return;
    engine::Log::Info("Lurra Store json parsed successfully");
    // The panel is looked up only now, since it may have been unregistered or destroyed after the
    // build was requested.
    LurraStoreCanvas* canvas = _storeCanvas.get();
    engine::Transform* content = canvas ? canvas->content.get() : nullptr;
    if (!content) {
        engine::Log::Info("Lurra Store: no panel to build into");
        return;
    }
    // Clears the tiles of an earlier build, which would otherwise stay beside the new ones.
    for (int i = content->childCount() - 1; i >= 0; --i)
        engine::Object::Destroy(&content->GetChild(i).gameObject());
    for (const LurraStoreItemSerializable& entry : data->data) {
        engine::Log::Info("Title: " + entry.title + " Size: " + std::to_string(entry.blockWidth) + "x" +
                          std::to_string(entry.blockHeight));
        engine::GameObject* tileTemplate = TemplateFor(entry.blockWidth, entry.blockHeight);
        if (!tileTemplate) continue;
        engine::GameObject& tile = engine::Object::Instantiate(*tileTemplate, content);
        // Activates the copy explicitly, so a template kept inactive in the scene still gives a
        // visible tile.
        tile.SetActive(true);
        auto* item = tile.GetComponent<LurraStoreItem>();
        if (!item) continue;
        const std::string name = GetFileName(entry.imageURL);
        // Both names become parts of a path, so both are checked: version "7" and image "a.png"
        // give "LurraStore/7/a.png". If either fails, the tile keeps its template's image but
        // still gets its link and badges.
        if (CrossPromotion::IsSafeCacheName(name) && CrossPromotion::IsSafeCacheName(_latestVersion))
            item->SetImage(LoadSprite(std::string(LurraStoreDir) + "/" + _latestVersion + "/" + name));
        item->SetAppLink(entry.appLink);
        item->ApplyTags(entry.tags);
    }
    // Reached only after a build, so a catalogue that fails to parse or a missing panel leaves the
    // button as it was.
    if (showStoreButtonGO) showStoreButtonGO->gameObject().SetActive(true);
}

std::shared_ptr<engine::Sprite> LurraStoreHandler::LoadSprite(const std::string& path) {
    return CatalogueRefresh::LoadCachedSprite(path);
}

std::string LurraStoreHandler::GetFileName(const std::string& link) {
    return CrossPromotion::FileNameOfLink(link);
}

// Templates and test settings are registered for the scene to supply; the version, the ready flag
// and the panel references are runtime state and stay out.
ENGINE_REFLECT(LurraStoreHandler, "Zavrin.Modules.LurraStore.NEW.LurraStoreHandler") {
    using T = LurraStoreHandler;
    type.Base<engine::Behaviour>();
    type.Field("_1x1Template", &T::_1x1Template);
    type.Field("_2x2Template", &T::_2x2Template);
    type.Field("_1x2Template", &T::_1x2Template);
    type.Field("_2x1Template", &T::_2x1Template);
    type.Field("useTestJson", &T::useTestJson);
    type.Field("testJson", &T::testJson);
    type.Method("ShowLurraStore", &T::ShowLurraStore);
    type.Method("HideLurraStore", &T::HideLurraStore);
}

}  // namespace Zavrin::Modules::LurraStore::NEW
