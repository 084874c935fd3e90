/*
 * Turns the catalogue's JSON text into plain structs. FromJson does the reading and reports
 * failure through its error text, while Parse wraps it with logging and also refuses a catalogue
 * without tiles. FindBlock then links a tile's size to its stored image size.
 */
#include "app/Zavrin/Modules/LurraStore/NEW/LurraStoreData.h"

#include <nlohmann/json.hpp>

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace Zavrin::Modules::LurraStore::NEW {
namespace {

// A key that is absent or null leaves the field at its default. A value of the wrong type makes
// get_to throw, which FromJson catches, so one bad field rejects the whole catalogue.
template <class T>
void Read(const nlohmann::json& object, const char* key, T& field) {
    if (object.contains(key) && !object.at(key).is_null()) object.at(key).get_to(field);
}

}  // namespace

std::string LurraStoreItemSerializable::ToString() const {
    return engine::Format(
        "Title: {0}\nImage URL: {1}\nApp Link: {2}\nBlock Height: {3}\nBlock Width: {4}\nTags: {5}", title,
        imageURL, appLink, blockHeight, blockWidth, tags);
}

std::optional<LurraStoreData> LurraStoreData::FromJson(const std::string& text, std::string& error) {
    // Syntax errors, type errors and the explicit throw below all end in the one handler, so no
    // exception from reading reaches the caller.
    try {
        nlohmann::json json = nlohmann::json::parse(text);
        if (!json.is_object()) throw std::runtime_error("the catalogue is not a JSON object");
        LurraStoreData result;
        if (json.contains("blockDimensions") && !json.at("blockDimensions").is_null()) {
            for (const nlohmann::json& entry : json.at("blockDimensions")) {
                LurraStoreDimensionsBlock block;
                Read(entry, "block", block.block);
                Read(entry, "width", block.width);
                Read(entry, "height", block.height);
                result.blockDimensions.push_back(std::move(block));
            }
        }
        if (json.contains("data") && !json.at("data").is_null()) {
            for (const nlohmann::json& entry : json.at("data")) {
                LurraStoreItemSerializable item;
                Read(entry, "title", item.title);
                Read(entry, "imageURL", item.imageURL);
                Read(entry, "appLink", item.appLink);
                Read(entry, "blockHeight", item.blockHeight);
                Read(entry, "blockWidth", item.blockWidth);
                Read(entry, "tags", item.tags);
                result.data.push_back(std::move(item));
            }
        }
        return result;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::optional<LurraStoreData> LurraStoreData::Parse(const std::string& text) {
    std::string error;
    auto data = FromJson(text, error);
    if (!data) {
        engine::Log::Error("LurraStoreData parsing failed: " + error);
        return std::nullopt;
    }
    engine::Log::Info("LurraStoreData Count: " + std::to_string(data->data.size()));
    // A text such as {"data": []} reads without error but still gives nullopt here, so callers can
    // count on at least one tile.
    if (data->data.empty()) return std::nullopt;
    return data;
}

// Returns the first match as a pointer into blockDimensions; it is valid only while this object
// lives and that vector is unchanged.
const LurraStoreDimensionsBlock* LurraStoreData::FindBlock(const std::string& key) const {
    for (const LurraStoreDimensionsBlock& block : blockDimensions)
        if (block.block == key) return &block;
    return nullptr;
}

}  // namespace Zavrin::Modules::LurraStore::NEW
