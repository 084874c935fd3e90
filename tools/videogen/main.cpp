// videogen <description.video.json> <outDataDir>
#include <cstdio>

#include "tools/videogen/VideoGenerator.h"

// Results are printed after all entries have been tried, successes to stdout and problems to
// stderr. Exit code 1 means at least one failure, 2 wrong arguments.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: videogen <description.video.json> <outDataDir>\n");
        return 2;
    }
    std::vector<std::string> written, errors;
    bool ok = videogen::VideoGenerator::Generate(argv[1], argv[2], &written, &errors);
    for (const auto& file : written) std::printf("videogen: wrote %s\n", file.c_str());
    for (const auto& error : errors) std::fprintf(stderr, "videogen: %s\n", error.c_str());
    return ok ? 0 : 1;
}
