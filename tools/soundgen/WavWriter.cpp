/*
 * Builds a complete WAV image in memory, header first and samples after, then puts it on disk
 * through a temporary file. The Put helpers append to the byte vector, so the order of the calls
 * is the file layout. Disk errors are reported through `error`, and the target is touched only by
 * the final rename.
 */
#include "tools/soundgen/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace soundgen {
namespace {

// Low byte first, as RIFF requires: 44100 (0xAC44) becomes 44 AC. Higher bits of `v` are dropped.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool WavWriter::WriteMono16(const std::string& path, const std::vector<float>& samples, int rate,
                            std::string& error) {
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    std::vector<std::uint8_t> file;
    file.reserve(44 + dataBytes);
    PutTag(file, "RIFF");
    // The RIFF size leaves out the tag and the size field itself: 44 header bytes less 8 is 36.
    PutU32(file, 36 + dataBytes);
    PutTag(file, "WAVE");
    PutTag(file, "fmt ");
    PutU32(file, 16);
    PutU16(file, 1);  // integer PCM
    PutU16(file, 1);  // mono
    PutU32(file, std::uint32_t(rate));
    PutU32(file, std::uint32_t(rate) * 2);
    PutU16(file, 2);
    PutU16(file, 16);
    PutTag(file, "data");
    PutU32(file, dataBytes);
    for (float s : samples) {
        // Clamping first keeps the scaled value within -32767..32767, so the cast to 16 bits
        // cannot wrap.
        const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        PutU16(file, std::uint16_t(std::int16_t(value)));
    }

    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) {
        error = "cannot create " + target.parent_path().string() + ": " + ec.message();
        return false;
    }
    const std::string temporary = path + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        error = "cannot write " + temporary;
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose flushes buffered bytes, so a full disk may show up only here.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        fs::remove(temporary, ec);
        error = "cannot write " + temporary + " (disk full?)";
        return false;
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        error = "cannot replace " + path + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace soundgen
