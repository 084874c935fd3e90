// catalogjoin <out.json> <shared.json> [fragment.json ...]: the app's catalogue, shared locations
// first, then each fragment's in the order given.
#include <cstdio>

#include "tools/catalogjoin/CatalogJoin.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: catalogjoin <out.json> <shared.json> [fragment.json ...]\n");
        return 2;
    }
    std::vector<std::filesystem::path> inputs(argv + 2, argv + argc);
    nlohmann::json catalogue;
    std::vector<std::string> errors;
    if (!catalogjoin::Join(inputs, catalogue, errors)) {
        for (const std::string& error : errors) std::fprintf(stderr, "catalogjoin: %s\n", error.c_str());
        return 1;
    }
    std::string error;
    if (!catalogjoin::WriteWhole(argv[1], catalogue.dump(2) + "\n", error)) {
        std::fprintf(stderr, "catalogjoin: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
