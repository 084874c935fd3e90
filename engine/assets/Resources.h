#pragma once
#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/AssetHandle.h"

namespace engine {

// Built-in resources under data/resources, by path without extension ("ui/button" finds
// "ui/button.png"). Loaded assets stay until unloaded.
class Resources {
public:
    template <class T>
    static T* Load(const std::string& path) {
        return dynamic_cast<T*>(LoadObject(path, typeid(T)));
    }
    // Completes on a later frame.
    template <class T>
    static AssetHandle<T> LoadAsync(const std::string& path) {
        return AssetHandle<T>(StartAsync(path, typeid(T)));
    }
    static void UnloadAsset(Object* asset);
    static void UnloadAll();

    static Object* LoadObject(const std::string& path, std::type_index type);
    static std::shared_ptr<detail::AssetLoadState> StartAsync(const std::string& path, std::type_index type);
    // The file for a path without extension, relative to the data folder, or "".
    static std::string Resolve(const std::string& path);
};

}  // namespace engine
