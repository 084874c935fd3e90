// A localization table file.
#include "engine/platform/LocalizationTables.h"
#include "fuzz/FuzzSupport.h"

// Writes the input as the "en" file of MainTable, then resets and reloads the tables so that an
// earlier input's strings do not linger, and looks up one key. No result is checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    fuzz::WriteScratch("localization/MainTable/en.json", data, size);
    engine::LocalizationTables::Reset();
    engine::LocalizationTables::Load(fuzz::ScratchDir());
    engine::LocalizationTables::SetLocale("en");
    engine::LocalizationTables::TryGetString("MainTable", "key");
    return 0;
}
