/*
 * Wraps decoded samples in a named asset and registers the loader for sound files. LoadFile reads
 * the whole file, lets AudioDecoder recognise and decode it, then hands the shared data to a new
 * clip. A clip without data reports zero for every property.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>

#include "engine/audio/AudioDecoder.h"
#include "engine/data/AssetLoaders.h"
#include "engine/platform/Files.h"

namespace engine {

AudioClip::AudioClip(std::shared_ptr<const AudioData> data, std::string clipName) : data_(std::move(data)) {
    name = std::move(clipName);
}

float AudioClip::length() const { return data_ ? float(data_->Length()) : 0.0f; }
int AudioClip::channels() const { return data_ ? data_->channels : 0; }
int AudioClip::frequency() const { return data_ ? data_->frequency : 0; }
// This counts frames, not single floats: one second of stereo at 44100 gives 44100, although 88200
// floats are stored.
int AudioClip::samples() const { return data_ ? int(data_->FrameCount()) : 0; }

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string& error) {
    auto bytes = Files::ReadAllBytes(data::AssetLoaders::FullPath(path));
    if (!bytes) {
        error = "sound file not found: " + path;
        return nullptr;
    }
    AudioDecodeResult result = AudioDecoder::Decode(*bytes);
    if (!result.ok()) {
        // The decoder sees only bytes, so the path is added here to tell which file failed.
        error = path + ": " + result.error;
        return nullptr;
    }
    return std::make_shared<AudioClip>(result.data, std::filesystem::path(path).stem().string());
}

namespace {
const bool registered = [] {
    auto loader = [](const std::string& path, const std::string&, std::string& error) -> std::shared_ptr<Object> {
        return AudioClip::LoadFile(path, error);
    };
    // Both extensions use the same loader, and the decoder goes by content.
    data::AssetLoaders::Register(typeid(AudioClip), loader);
    data::AssetLoaders::RegisterExtension(".wav", loader);
    data::AssetLoaders::RegisterExtension(".ogg", loader);
    return true;
}();
}  // namespace

}  // namespace engine
