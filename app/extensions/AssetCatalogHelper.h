#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "app/extensions/WaitForAssetCatalogHelper.h"
#include "engine/assets/AssetCatalog.h"

namespace engine {
class Scene;
}

namespace NEL::AssetCatalogHelper {

// Catalogue label -> catalogue type name ("GameObject", "Sprite", "SpriteAtlas", "TextAsset",
// "AudioClip"), in the order the labels are listed.
using LabelTable = std::vector<std::pair<std::string, std::string>>;

// The app's front of the asset catalogue: it learns once per initialisation where every labelled
// asset lies, then loads single assets by a short name. A name matches the first location of the
// requested type whose key contains it (ordinal, case-sensitive substring: see
// data/catalog/README.md). What it loads is released at the next scene-unloaded notification,
// except loads made with the keep flag. A plain object, not a component; main thread only.
class AssetCatalogHelper {
public:
    // "GamePrefabs", "Sprites", "SpriteAtlas", "Json", "Audios" with their types, in this order.
    static const LabelTable& AppLabelTable();

    // Starts a fresh front from the label table, replacing any earlier one, and starts listing
    // the locations (they arrive on later frames). A routine still waiting on an earlier
    // WaitForInit sees it end together with this one. Returns at once.
    static void Init(const LabelTable& labelAndTypes);
    // The front; the first use initialises it with AppLabelTable().
    static AssetCatalogHelper& Instance();
    // Stops waiting once every label's locations are in, also when a label has none or its
    // listing failed. Await it (or test keepWaiting) before the first load. Null before Init.
    static std::shared_ptr<WaitForAssetCatalogHelper> WaitForInit();

    // Loads the first asset of type T whose location key contains `assetName`. `onComplete`
    // runs on a later frame with the asset (nullptr when the service could not load it); the
    // returned wait object stops waiting after it (an exception from it is logged, not passed
    // on). Returns nullptr, having
    // logged an error, before the front is ready, when T has no locations, or when no key
    // contains the name; then `onComplete` never runs. `onComplete` is kept until the load ends.
    template <class T>
    std::shared_ptr<WaitForAssetCatalogHelper> LoadAsset(const std::string& assetName,
                                                         std::function<void(T*)> onComplete,
                                                         bool doNotDestroyOnLoad = false) {
        std::function<void(engine::Object*)> typed;
        if (onComplete) typed = [onComplete](engine::Object* asset) { onComplete(dynamic_cast<T*>(asset)); };
        return Load(typeid(T), assetName, std::move(typed), doNotDestroyOnLoad);
    }

    // Releases every completed load since the previous notification (the scene is not looked at).
    static void OnSceneUnloaded(engine::Scene& scene);

    // Runs `callback` on the main thread when the load completes (at once when it has). Unlike
    // AssetHandle::OnCompleted the callback does not keep the load alive, so a load dropped before
    // it completes (a catalogue reset) frees everything. The hub's front uses it too.
    static void WhenLoadCompletes(const engine::AssetHandle<engine::Object>& handle,
                                  std::function<void(const engine::AssetHandle<engine::Object>&)> callback);

    // The catalogue type name of a C++ asset type: its registered short name ("engine.Sprite"
    // -> "Sprite").
    static std::string CatalogTypeName(std::type_index type);

    // Catalogue type name -> that type's locations, in label-table order, then catalogue order.
    std::map<std::string, std::vector<engine::ResourceLocation>> _iResourcesLocations;

    // Loads waiting for the next scene-unloaded notification (tests).
    static size_t pendingReleaseCount();
    // Forgets the front and releases nothing (tests; registered with engine::Statics).
    static void Reset();

private:
    std::shared_ptr<WaitForAssetCatalogHelper> Load(std::type_index type, const std::string& assetName,
                                                    std::function<void(engine::Object*)> onComplete,
                                                    bool doNotDestroyOnLoad);
    static void ListLabel(LabelTable table, size_t index, int generation);
    static void FinishInit(int generation);

    static inline std::unique_ptr<AssetCatalogHelper> _instance;
    static inline std::vector<engine::AssetHandle<engine::Object>> _asyncOperationHandlesList;
    static inline std::shared_ptr<WaitForAssetCatalogHelper> _waitForInit;
    // Readiness waits of initialisations that a later Init replaced; they end with the current one.
    static inline std::vector<std::shared_ptr<WaitForAssetCatalogHelper>> _replacedWaits;
    static inline bool _subscribed = false;
    static inline int _generation = 0;
};

}  // namespace NEL::AssetCatalogHelper
