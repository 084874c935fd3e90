#pragma once
#include <string>

namespace engine {

// Writes the screenshots of input scripts ({"screenshot": "name.png"} with --screenshot-dir),
// headless and in the window alike: installed into ScriptPlayer from this module's static
// initialiser and again at every boot.
class ScriptScreenshots {
public:
    // Writes the last finished frame as a PNG (rendering one first when none exists yet).
    static bool Write(const std::string& path);
};

}  // namespace engine
