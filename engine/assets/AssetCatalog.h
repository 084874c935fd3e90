#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetHandle.h"

namespace engine {

// One catalogue entry: a primary key (a path-like text holding the asset's name), its labels,
// its asset type name ("GameObject", "Sprite", "SpriteAtlas", "TextAsset", "AudioClip") and the
// file (relative to the data folder, "#sub" for a sub-asset).
struct ResourceLocation {
    std::string primaryKey;
    std::vector<std::string> labels;
    std::string type;
    std::string file;
    const std::string& ToString() const { return primaryKey; }
};

// The asset-catalogue service: locations by label and type from data/catalog/catalog.json,
// asynchronous reference-counted loads, and explicit release. Main thread only.
class AssetCatalog {
public:
    // Reads the catalogue (done on first use from <data>/catalog/catalog.json when not called);
    // false (logged) when it is missing or malformed: then no label has locations.
    static bool Initialize(const std::string& catalogPath);
    static bool InitializeFromText(const std::string& text, const std::string& name);
    static bool isInitialized();

    // Locations of `label` whose type is `typeName`, in catalogue order; completes on a later
    // frame with an empty list when there are none.
    static AssetHandle<Object> LoadResourceLocations(const std::string& label, const std::string& typeName,
                                                     std::vector<ResourceLocation>* out);
    static std::vector<ResourceLocation> Locations(const std::string& label, const std::string& typeName);

    // Loads one location; completes on a later frame.
    template <class T>
    static AssetHandle<T> LoadAsset(const ResourceLocation& location) {
        return AssetHandle<T>(Start({location}, typeid(T)));
    }
    // Loads the location whose primary key equals `key`.
    template <class T>
    static AssetHandle<T> LoadAsset(const std::string& key) {
        return AssetHandle<T>(StartByKey(key, typeid(T)));
    }
    template <class T>
    static AssetHandle<T> LoadAssets(const std::vector<ResourceLocation>& locations) {
        return AssetHandle<T>(Start(locations, typeid(T)));
    }
    template <class T>
    static void Release(const AssetHandle<T>& handle) {
        ReleaseState(handle.state());
    }
    // Another hold on a load (the load is freed when every hold is released).
    template <class T>
    static void Acquire(const AssetHandle<T>& handle) {
        if (handle.state()) handle.state()->referenceCount++;
    }

    // Loads still waiting to complete (tests).
    static size_t pendingCount();
    // Completes the loads started before this frame (the frame loop calls it).
    static void CompletePending();
    static void Reset();

    static std::shared_ptr<detail::AssetLoadState> Start(const std::vector<ResourceLocation>& locations,
                                                         std::type_index type);
    static std::shared_ptr<detail::AssetLoadState> StartByKey(const std::string& key, std::type_index type);
    static void ReleaseState(const std::shared_ptr<detail::AssetLoadState>& state);
    // The C++ type a catalogue type name loads as ("Sprite" -> the render module's Sprite).
    static void RegisterTypeName(const std::string& typeName, std::type_index type);
};

}  // namespace engine
