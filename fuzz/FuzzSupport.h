#pragma once
// Shared by the libFuzzer targets: a quiet log and a private scratch folder for readers that
// only take files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Turns the log off (once): a reader logs every refusal, and printing dominates a fuzz run.
void Quiet();
// A folder of this process's own, made on first use and kept for the run.
const std::string& ScratchDir();
// Writes `data` whole to ScratchDir()/relativePath (folders made as needed); returns the full path.
std::string WriteScratch(const std::string& relativePath, const uint8_t* data, size_t size);
// Removes every file in ScratchDir() (a reader may have moved a corrupt file aside).
void ClearScratch();

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
