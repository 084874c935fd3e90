/*
 * Maps each sound switch to its key and reads or writes it as an integer, with Key as the single
 * gate through which both accessors reject values outside the enumeration.
 */
#include "app/Zavrin/Modules/Preferences/PreferencesHandler.h"

#include <array>

#include "engine/base/Error.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"

namespace Zavrin {

const std::string& PreferencesHandler::Key(PrefsAttribute attribute) {
    // The order must follow the values in PrefsAttribute, which serve as indexes: SoundsStatus is
    // 1 and picks "sounds".
    static const std::array<std::string, 2> keys = {"music", "sounds"};
    int index = int(attribute);
    if (index < 0 || index >= int(keys.size()))
        throw engine::ArgumentOutOfRangeError("PrefsAttribute " + std::to_string(index) +
                                              " has no preference key");
    return keys[size_t(index)];
}

bool PreferencesHandler::GetStatus(PrefsAttribute attribute) {
    const std::string& key = Key(attribute);
    if (!engine::PlayerPrefs::HasKey(key)) engine::PlayerPrefs::SetInt(key, 1);
    // Any stored number other than 1, such as 2, reads as off.
    return engine::PlayerPrefs::GetInt(key, 1) == 1;
}

void PreferencesHandler::SetPrefValue(PrefsAttribute attribute, bool status) {
    engine::PlayerPrefs::SetInt(Key(attribute), status ? 1 : 0);
    engine::PlayerPrefs::Save();
}

ENGINE_REFLECT_ENUM(PrefsAttribute, "Zavrin.PrefsAttribute", {{"MusicStatus", 0}, {"SoundsStatus", 1}});

}  // namespace Zavrin
