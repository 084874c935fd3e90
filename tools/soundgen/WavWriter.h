#pragma once
#include <string>
#include <vector>

namespace soundgen {

// Writes mono 16-bit PCM WAV files, whole or not at all.
class WavWriter {
public:
    // Samples in -1..1 (clamped). Creates missing folders, writes a temporary file beside
    // `path` and renames it over `path`, so a reader never sees half a file. False with
    // `error` set on failure; the temporary file is removed.
    static bool WriteMono16(const std::string& path, const std::vector<float>& samples, int rate,
                            std::string& error);
};

}  // namespace soundgen
