#pragma once
#include <string>

#include "app/Zavrin/Modules/Preferences/PrefsAttribute.h"

namespace Zavrin {

// The music and sounds switches in the preference store: "music" and "sounds", each the integer
// 1 (on) or 0 (off). Both default to on, and the default is written on the first read.
class PreferencesHandler {
public:
    // The preference key of a switch; a value outside the enumeration is an out-of-range error.
    static const std::string& Key(PrefsAttribute attribute);
    // Whether the stored value is 1; a missing key is first stored as 1.
    static bool GetStatus(PrefsAttribute attribute);
    // Stores 1 or 0 and saves the preference file at once.
    static void SetPrefValue(PrefsAttribute attribute, bool status);
};

}  // namespace Zavrin
