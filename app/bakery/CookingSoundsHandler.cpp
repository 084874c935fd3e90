#include "app/bakery/CookingSoundsHandler.h"

#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"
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
