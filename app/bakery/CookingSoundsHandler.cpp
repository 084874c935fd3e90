/*
 * Maps sound names to clips and plays them through the app's audio handler. The second half
 * teaches the asset system to read ".sounds" files: a loader parses the JSON into a SoundsAsset
 * and is registered during static initialization, before a scene asks for one.
 */
#include "app/bakery/CookingSoundsHandler.h"

#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"
#include "app/extensions/JsonAssetFile.h"
#include "engine/base/Log.h"
#include "engine/data/AssetLoaders.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeRegistry.h"

namespace Bakery {

using Zavrin::Modules::AudioHandler::AudioHandler;

// The search does not stop at the first match, so two assets named "Crack" both play. The
// comparison is case-sensitive, and empty list slots are skipped.
void CookingSoundsHandler::PlaySound(const std::string& clipName) {
    AudioHandler* audio = AudioHandler::Instance();
    if (!audio) return;
    for (const auto& asset : _soundsAsset) {
        if (asset && asset->audioClipName == clipName && asset->audioClip)
            audio->PlaySound(asset->audioClip.get());
    }
}

// Takes no name: the stop goes to the shared handler, not to one clip of this list.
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

// On failure it returns null and leaves the reason in error for the caller. On success the
// object's name is taken from audioClipName, not from the path.
std::shared_ptr<engine::Object> LoadSounds(const std::string& path, const std::string&, std::string& error) {
    auto asset = Library::Extensions::ReadJsonDataFile<Bakery::SoundsAsset>(path, "SoundsAsset",
                                                                            "a sounds file", error);
    if (!asset) return nullptr;
    asset->name = asset->audioClipName;
    return asset;
}

// The comma expression runs both registrations for their effect and then yields true; the constant
// exists only to trigger them at start-up.
const bool registered = (engine::data::AssetLoaders::Register(typeid(Bakery::SoundsAsset), &LoadSounds),
                         engine::data::AssetLoaders::RegisterExtension(".sounds", &LoadSounds), true);

}  // namespace
