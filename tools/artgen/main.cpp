// artgen <description.art.json> <outDataDir>: writes the description's PNGs under outDataDir.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tools/artgen/ArtGenerator.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: artgen <description.art.json> <outDataDir>\n");
        return 2;
    }
    std::vector<std::string> written, errors;
    const bool ok = artgen::ArtGenerator::Generate(argv[1], argv[2], &written, &errors);
    for (const std::string& error : errors) engine::Log::Error(error);
    // Failures do not undo the rest: images that succeeded are already on disk when this returns
    // 1, while 2 above means bad arguments and that nothing was attempted.
    return ok ? 0 : 1;
}
