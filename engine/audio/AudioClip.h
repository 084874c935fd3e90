#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioData.h"
#include "engine/core/Object.h"

namespace engine {

// A sound asset: decoded samples shared by every source that plays it.
class AudioClip : public Object {
public:
    AudioClip() = default;
    explicit AudioClip(std::shared_ptr<const AudioData> data, std::string clipName = "");

    // Seconds.
    float length() const;
    int channels() const;
    int frequency() const;
    int samples() const;
    const std::shared_ptr<const AudioData>& data() const { return data_; }

    // Decodes a WAV or OGG file (path relative to the data folder or absolute); nullptr with
    // `error` set when the file is missing or not a sound.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string& error);

private:
    std::shared_ptr<const AudioData> data_;
};

}  // namespace engine
