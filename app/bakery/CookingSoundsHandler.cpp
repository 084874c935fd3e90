#include "app/bakery/CookingSoundsHandler.h"

#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"
#include "app/extensions/JsonAssetFile.h"
#include "engine/base/Log.h"
#include "engine/data/AssetLoaders.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeRegistry.h"

namespace Bakery {

using Zavrin::Modules::AudioHandler::AudioHandler;

void CookingSoundsHandler::PlaySound(const std::string& clipName) {
    AudioHandler* audio = AudioHandler::Instance();
    if (!audio) return;
    for (const auto& asset : _soundsAsset) {
        if (asset && asset->audioClipName == clipName && asset->audioClip)
            audio->PlaySound(asset->audioClip.get());
    }
}

void CookingSoundsHandler::StopSound() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->StopSound();
}

ENGINE_REFLECT(SoundsAsset, "SoundsAsset") {
    type.Field("audioClip", &SoundsAsset::audioClip);
    type.Field("audioClipName", &SoundsAsset::audioClipName);
}

ENGINE_REFLECT(CookingSoundsHandler, "Bakery.CookingSoundsHandler") {
    using T = CookingSoundsHandler;
    type.Base<engine::Behaviour>();
    type.Field("_soundsAsset", &T::_soundsAsset);
    type.Method("PlaySound", &T::PlaySound);
    type.Method("StopSound", &T::StopSound);
}

}  // namespace Bakery

namespace {

// A sound file names its clip by file; it cannot point into a scene.
class SoundsReadContext : public engine::reflect::ReadContext {
public:
    SoundsReadContext(Bakery::SoundsAsset& owner, std::string& firstWarning)
        : owner_(owner), firstWarning_(firstWarning) {}
    engine::Object* ResolveRef(const std::string& reference, std::type_index, std::string& error) override {
        error = "a sounds file cannot refer to scene objects (\"" + reference + "\")";
        return nullptr;
    }
    engine::Object* ResolveAsset(const std::string& path, std::type_index wanted,
                                 std::string& error) override {
        auto asset = engine::data::AssetLoaders::Load(path, wanted, error);
        if (!asset) return nullptr;
        owner_._heldClip = asset;
        return asset.get();
    }
    void UnknownField(const std::string& typeName, const std::string& field) override {
        if (firstWarning_.empty()) firstWarning_ = "unknown field " + typeName + "." + field;
    }

private:
    Bakery::SoundsAsset& owner_;
    std::string& firstWarning_;
};

std::shared_ptr<engine::Object> LoadSounds(const std::string& path, const std::string&, std::string& error) {
    const auto* type = engine::reflect::TypeRegistry::Get().Of<Bakery::SoundsAsset>();
    if (!type) {
        error = "SoundsAsset is not registered";
        return nullptr;
    }
    auto asset = std::make_shared<Bakery::SoundsAsset>();
    std::string warning;
    SoundsReadContext context(*asset, warning);
    if (!Library::Extensions::ReadJsonAssetFields(path, *type, *asset, context, error)) return nullptr;
    if (!warning.empty()) engine::Log::Warning("SoundsAsset " + path + ": " + warning);
    asset->name = asset->audioClipName;
    return asset;
}

const bool registered = (engine::data::AssetLoaders::Register(typeid(Bakery::SoundsAsset), &LoadSounds),
                         engine::data::AssetLoaders::RegisterExtension(".sounds", &LoadSounds), true);

}  // namespace
