#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Zavrin::Modules::LurraStore::NEW {

// Stored image size for one tile size of the store catalogue.
struct LurraStoreDimensionsBlock {
    std::string block;  // "<width>x<height>" in tile units, unique in a catalogue
    int width = 0;      // pixels
    int height = 0;     // pixels
};

// One tile of the store catalogue.
struct LurraStoreItemSerializable {
    std::string title;
    std::string imageURL;
    std::string appLink;
    int blockHeight = 0;  // tile units, 1 or 2
    int blockWidth = 0;   // tile units, 1 or 2
    std::string tags;     // free text holding badge words

    // The text form the logs use.
    std::string ToString() const;
};

// The store catalogue: stored image sizes and the tiles in display order.
struct LurraStoreData {
    std::vector<LurraStoreDimensionsBlock> blockDimensions;
    std::vector<LurraStoreItemSerializable> data;

    // Reads a catalogue text; absent keys stay empty, a key of the wrong type is an error.
    // Nullopt with `error` set when the text does not read.
    static std::optional<LurraStoreData> FromJson(const std::string& text, std::string& error);
    // Reads and logs as the store does: the count, or "LurraStoreData parsing failed: ...".
    // Valid when it reads and holds at least one tile.
    static std::optional<LurraStoreData> Parse(const std::string& text);
    // The dimensions block of "<blockWidth>x<blockHeight>", or none.
    const LurraStoreDimensionsBlock* FindBlock(const std::string& key) const;
};

}  // namespace Zavrin::Modules::LurraStore::NEW
