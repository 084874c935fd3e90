/*
 * Gives the fuzz targets a silent log and a folder for input files. Quiet and ScratchDir do their
 * work once, in static initialisers, and the write and clear functions go through ScratchDir.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"

namespace fuzz {

void Quiet() {
    static const bool done = [] {
        engine::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)done;
}

const std::string& ScratchDir() {
    static const std::string dir = [] {
        // mkdtemp fills in the X characters in place, so the string must be writable and then
        // holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "bakery-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return dir;
}

std::string WriteScratch(const std::string& relativePath, const uint8_t* data, size_t size) {
    const std::filesystem::path path = std::filesystem::path(ScratchDir()) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path.string();
}

void ClearScratch() {
    std::error_code ignored;
    // If the folder cannot be listed, the iterator equals the end and the loop is skipped without
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(ScratchDir(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace fuzz
