/*
 * Converts a tile layout to JSON text and back. ToJson and FromJson must use the same key names,
 * since a key that only one of them knows is dropped or read as its default. Reading is lenient
 * about absent keys, while the library's exceptions for malformed text or wrong number types end
 * in FromJson, which turns them into an error string.
 */
#include "app/Zavrin/Modules/LurraStore/OLD/LurraStoreSerializableOLD.h"

#include <nlohmann/json.hpp>

namespace Zavrin::Modules::LurraStore {
namespace {

nlohmann::json Vec(engine::Vector2 v) {
    return {{"x", v.x}, {"y", v.y}};
}

// The fallback also works per component: {"x": 2} with fallback (1, 1) gives (2, 1). A value that
// is present but not an object makes value() throw, which fails the whole layout.
engine::Vector2 ReadVec(const nlohmann::json& object, const char* key, engine::Vector2 fallback) {
    if (!object.contains(key)) return fallback;
    const nlohmann::json& v = object.at(key);
    return {v.value("x", fallback.x), v.value("y", fallback.y)};
}

// Numbers, nulls and other non-string values read as empty text, so a bad link does not fail the
// layout.
std::string ReadText(const nlohmann::json& object, const char* key) {
    return object.contains(key) && object.at(key).is_string() ? object.at(key).get<std::string>()
                                                              : std::string();
}

}  // namespace

std::string LurraStoreSerializableOLD::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const LurraStoreItemSerializableOLD& item : items) {
        list.push_back({{"anchoredPosition", Vec(item.anchoredPosition)},
                        {"size", Vec(item.size)},
                        {"scale", Vec(item.scale)},
                        {"name", item.name},
                        {"imageURL", item.imageURL},
                        {"googlePlayURL", item.googlePlayURL},
                        {"appleAppStoreURL", item.appleAppStoreURL},
                        {"amazonAppStoreURL", item.amazonAppStoreURL}});
    }
    nlohmann::json json = {{"contentWidth", contentWidth}, {"items", list}};
    return json.dump(2);
}

std::optional<LurraStoreSerializableOLD> LurraStoreSerializableOLD::FromJson(const std::string& text,
                                                                             std::string& error) {
    try {
        nlohmann::json json = nlohmann::json::parse(text);
        LurraStoreSerializableOLD layout;
        layout.contentWidth = json.value("contentWidth", 0.0f);
        if (json.contains("items")) {
            for (const nlohmann::json& entry : json.at("items")) {
                LurraStoreItemSerializableOLD item;
                item.anchoredPosition = ReadVec(entry, "anchoredPosition", {});
                item.size = ReadVec(entry, "size", {});
                // Scale alone falls back to 1, matching the struct's default; zero would shrink
                // the tile to nothing.
                item.scale = ReadVec(entry, "scale", {1.0f, 1.0f});
                item.name = ReadText(entry, "name");
                item.imageURL = ReadText(entry, "imageURL");
                item.googlePlayURL = ReadText(entry, "googlePlayURL");
                item.appleAppStoreURL = ReadText(entry, "appleAppStoreURL");
                item.amazonAppStoreURL = ReadText(entry, "amazonAppStoreURL");
                layout.items.push_back(std::move(item));
            }
        }
        return layout;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace Zavrin::Modules::LurraStore
