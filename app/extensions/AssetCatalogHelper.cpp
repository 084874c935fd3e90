#include "app/extensions/AssetCatalogHelper.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeRegistry.h"

namespace NEL::AssetCatalogHelper {

ENGINE_STATICS_RESET(AssetCatalogHelper) {
    AssetCatalogHelper::Reset();
}

void AssetCatalogHelper::Reset() {
    _instance.reset();
    _asyncOperationHandlesList.clear();
    _waitForInit.reset();
    _replacedWaits.clear();
    // The scene manager's reset drops its listeners, so the next Init subscribes again.
    _subscribed = false;
    ++_generation;
}

const LabelTable& AssetCatalogHelper::AppLabelTable() {
    static const LabelTable table = {{"GamePrefabs", "GameObject"},
                                     {"Sprites", "Sprite"},
                                     {"SpriteAtlas", "SpriteAtlas"},
                                     {"Json", "TextAsset"},
                                     {"Audios", "AudioClip"}};
    return table;
}

std::string AssetCatalogHelper::CatalogTypeName(std::type_index type) {
    if (const auto* info = engine::reflect::TypeRegistry::Get().Find(type)) return info->shortName;
    // Unregistered types match no catalogue type; the readable name only serves the error log.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

void AssetCatalogHelper::Init(const LabelTable& labelAndTypes) {
    int generation = ++_generation;
    if (_waitForInit && _waitForInit->keepWaiting()) _replacedWaits.push_back(_waitForInit);
    _waitForInit = std::make_shared<WaitForAssetCatalogHelper>();
    _instance = std::make_unique<AssetCatalogHelper>();
    // Loads of the replaced front stay on the one release list, so they are still released at
    // the next scene unload; the notification is subscribed once per run.
    if (!_subscribed) {
        _subscribed = true;
        engine::SceneManager::sceneUnloaded.AddListener([](engine::Scene& scene) { OnSceneUnloaded(scene); });
    }
    ListLabel(labelAndTypes, 0, generation);
}

AssetCatalogHelper& AssetCatalogHelper::Instance() {
    if (!_instance) Init(AppLabelTable());
    return *_instance;
}

std::shared_ptr<WaitForAssetCatalogHelper> AssetCatalogHelper::WaitForInit() {
    return _waitForInit;
}

void AssetCatalogHelper::ListLabel(LabelTable table, size_t index, int generation) {
    if (generation != _generation) return;  // replaced by a later Init
    if (index >= table.size()) return FinishInit(generation);
    const auto& [label, typeName] = table[index];
    // The service writes the list before it completes; the callback keeps the list alive.
    auto found = std::make_shared<std::vector<engine::ResourceLocation>>();
    auto handle = engine::AssetCatalog::LoadResourceLocations(label, typeName, found.get());
    auto next = [table, index, generation, found](const engine::AssetHandle<engine::Object>& done) {
        if (generation != _generation || !_instance) return;
        const auto& [label, typeName] = table[index];
        if (done.Status() != engine::AsyncOperationStatus::Succeeded || found->empty()) {
            // A failed listing counts as a label without locations, so readiness still comes.
            engine::Log::Error("No resource locations found for " + label);
        } else {
            auto& list = _instance->_iResourcesLocations[typeName];
            list.insert(list.end(), found->begin(), found->end());
        }
        ListLabel(table, index + 1, generation);
    };
    WhenLoadCompletes(handle, next);
}

void AssetCatalogHelper::WhenLoadCompletes(
    const engine::AssetHandle<engine::Object>& handle,
    std::function<void(const engine::AssetHandle<engine::Object>&)> callback) {
    const auto& state = handle.state();
    if (!state || state->done) {
        callback(handle);
        return;
    }
    std::weak_ptr<engine::detail::AssetLoadState> weak = state;
    state->completed.push_back([weak, callback = std::move(callback)] {
        if (auto alive = weak.lock()) callback(engine::AssetHandle<engine::Object>(alive));
    });
}

void AssetCatalogHelper::FinishInit(int generation) {
    if (generation != _generation) return;
    if (_waitForInit) _waitForInit->StopWaiting();
    for (auto& wait : _replacedWaits) wait->StopWaiting();
    _replacedWaits.clear();
}

std::shared_ptr<WaitForAssetCatalogHelper> AssetCatalogHelper::Load(
    std::type_index type, const std::string& assetName, std::function<void(engine::Object*)> onComplete,
    bool doNotDestroyOnLoad) {
    if (!_waitForInit || _waitForInit->keepWaiting()) {
        engine::Log::Error(
            "AssetCatalogHelper is not initialised yet: wait for AssetCatalogHelper::WaitForInit() "
            "(or test its keepWaiting()) before loading \"" +
            assetName + "\".");
        return nullptr;
    }
    std::string typeName = CatalogTypeName(type);
    auto list = _iResourcesLocations.find(typeName);
    if (list == _iResourcesLocations.end()) {
        engine::Log::Error("No asset found of type: " + typeName);
        return nullptr;
    }
    const engine::ResourceLocation* match = nullptr;
    for (const auto& location : list->second) {
        if (location.ToString().find(assetName) != std::string::npos) {
            match = &location;
            break;
        }
    }
    if (!match) {
        engine::Log::Error("No asset found matching: " + assetName);
        return nullptr;
    }
    auto wait = std::make_shared<WaitForAssetCatalogHelper>();
    engine::AssetHandle<engine::Object> handle(engine::AssetCatalog::Start({*match}, type));
    wait->OperationHandle = handle;
    // The wait object holds the load; the callback holds the wait only weakly, so nothing cycles.
    std::weak_ptr<WaitForAssetCatalogHelper> weakWait = wait;
    WhenLoadCompletes(handle, [weakWait, assetName, onComplete = std::move(onComplete),
                               doNotDestroyOnLoad](const engine::AssetHandle<engine::Object>& done) {
        // Caught here: a throw would also cut short the other loads completing this frame, and
        // the wait must end whatever the callback does.
        try {
            if (onComplete) onComplete(done.Result());
        } catch (const std::exception& e) {
            engine::Log::Error("AssetCatalogHelper: the completion callback for \"" + assetName +
                               "\" failed: " + e.what());
        }
        if (auto wait = weakWait.lock()) wait->StopWaiting();
        if (!doNotDestroyOnLoad) _asyncOperationHandlesList.push_back(done);
    });
    return wait;
}

void AssetCatalogHelper::OnSceneUnloaded(engine::Scene&) {
    auto handles = std::move(_asyncOperationHandlesList);
    _asyncOperationHandlesList.clear();
    for (auto& handle : handles) {
        if (handle.IsValid()) engine::AssetCatalog::Release(handle);
    }
}

size_t AssetCatalogHelper::pendingReleaseCount() {
    return _asyncOperationHandlesList.size();
}

}  // namespace NEL::AssetCatalogHelper
