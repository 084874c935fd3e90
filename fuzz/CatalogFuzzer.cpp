// The asset catalogue.
#include "engine/assets/AssetCatalog.h"
#include "fuzz/FuzzSupport.h"

// Parses the input as catalogue text, then resets the catalogue so that one input's entries do not
// reach the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    engine::AssetCatalog::InitializeFromText(std::string(fuzz::Text(data, size)), "fuzz.json");
    engine::AssetCatalog::Reset();
    return 0;
}
