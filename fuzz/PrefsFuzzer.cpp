// The preferences file, read from the persistent folder as at start-up.
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    fuzz::ClearScratch();
    engine::Application::SetPersistentDataPath(fuzz::ScratchDir());
    engine::PlayerPrefs::Reset();
    fuzz::WriteScratch("prefs.json", data, size);
    engine::PlayerPrefs::Load();
    engine::PlayerPrefs::GetInt("a");
    engine::PlayerPrefs::GetString("b");
    return 0;
}
