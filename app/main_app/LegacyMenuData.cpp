/*
 * Reads the two menu documents into plain structs without throwing. Both parsers take the same
 * path: parse the text, have the list checked as a whole, then copy each entry's strings.
 * Structural errors reject the document, while a missing or mistyped string only leaves that field
 * empty.
 */
#include "app/main_app/LegacyMenuData.h"

#include <nlohmann/json.hpp>

namespace {

// A value of another type counts as missing: {"gameName": 5} gives "" here, where a direct
// get<std::string>() would throw.
std::string StringAt(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The array under `key`, or nullptr with `error` set.
const nlohmann::json* ArrayOfObjects(const nlohmann::json& document, const char* key, std::string& error) {
    // The result points into `document`, which must outlive its use. `error` is written only on
    // failure.
    if (!document.is_object()) {
        error = "the document is not a JSON object";
        return nullptr;
    }
    auto found = document.find(key);
    if (found == document.end() || !found->is_array()) {
        error = std::string("\"") + key + "\" is missing or not an array";
        return nullptr;
    }
    // Every entry is checked before the caller copies one, so a single bad entry, as in [{}, 3],
    // rejects the whole list. An empty array passes and gives an empty menu.
    for (const auto& entry : *found) {
        if (!entry.is_object()) {
            error = std::string("an entry of \"") + key + "\" is not an object";
            return nullptr;
        }
    }
    return &*found;
}

}  // namespace

namespace SelectionSceneData {

std::optional<Data> Data::Parse(const std::string& text, std::string& error) {
    // The `false` turns exceptions off: malformed text comes back as a discarded value, which has
    // to be tested before the document is used.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    const nlohmann::json* entries = ArrayOfObjects(document, "categoryDataArray", error);
    if (!entries) return std::nullopt;
    Data data;
    for (const auto& entry : *entries) {
        // Values are matched to the struct's fields by position, so this order must follow the
        // field order of CategoryData.
        data.categoryDataArray.push_back({StringAt(entry, "categoryName"),
                                          StringAt(entry, "categoryThumbnailName"),
                                          StringAt(entry, "categoryJsonName")});
    }
    return data;
}

}  // namespace SelectionSceneData

namespace SubSelectionSceneData {

std::optional<Data> Data::Parse(const std::string& text, std::string& error) {
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    const nlohmann::json* entries = ArrayOfObjects(document, "gameDataArray", error);
    if (!entries) return std::nullopt;
    Data data;
    for (const auto& entry : *entries) {
        data.gameDataArray.push_back({StringAt(entry, "gameName"), StringAt(entry, "gameThumbnailName"),
                                      StringAt(entry, "gameTemplateName"), StringAt(entry, "bgMusicName")});
    }
    data.thumbnailsSpriteAtlasName = StringAt(document, "thumbnailsSpriteAtlasName");
    return data;
}

}  // namespace SubSelectionSceneData
