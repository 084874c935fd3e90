#pragma once
#include <string>

#include "engine/assets/AssetCatalog.h"
#include "engine/reflect/Codec.h"

namespace engine {

// A field naming a catalogue location by key: it loads the location on request and releases
// it with its owner. Copies name the same key but hold no load of their own.
template <class T>
class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string runtimeKey) : key(std::move(runtimeKey)) {}
    AssetReference(const AssetReference& other) : key(other.key) {}
    AssetReference& operator=(const AssetReference& other) {
        if (this != &other) {
            ReleaseAsset();
            key = other.key;
        }
        return *this;
    }
    ~AssetReference() { ReleaseAsset(); }

    std::string key;
    bool RuntimeKeyIsValid() const { return !key.empty(); }
    // Starts the load once; later calls return the same handle.
    AssetHandle<T> LoadAssetAsync() {
        if (!handle_.IsValid()) handle_ = AssetCatalog::LoadAsset<T>(key);
        return handle_;
    }
    T* Asset() const { return handle_.Result(); }
    void ReleaseAsset() {
        if (handle_.IsValid()) AssetCatalog::Release(handle_);
        handle_ = AssetHandle<T>();
    }

private:
    AssetHandle<T> handle_;
};

namespace reflect {
template <class T>
struct Codec<AssetReference<T>> {
    static void Read(const nlohmann::json& value, AssetReference<T>& out, ReadContext&) {
        if (value.is_string()) out.key = value.get<std::string>();
        else if (value.is_object() && value.contains("key")) out.key = value["key"].get<std::string>();
        else throw FieldError("expected a catalogue key");
    }
    static void Clone(const AssetReference<T>& source, AssetReference<T>& destination, CloneContext&) {
        destination = source;
    }
};
}  // namespace reflect

}  // namespace engine
