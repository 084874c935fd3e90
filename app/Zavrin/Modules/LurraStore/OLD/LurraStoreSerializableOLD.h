#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace Zavrin::Modules::LurraStore {

// One hand-authored tile: its placement (canvas units) and its links.
struct LurraStoreItemSerializableOLD {
    engine::Vector2 anchoredPosition;
    engine::Vector2 size;
    engine::Vector2 scale{1.0f, 1.0f};
    std::string name;
    std::string imageURL;
    std::string googlePlayURL;
    std::string appleAppStoreURL;
    std::string amazonAppStoreURL;
};

// A saved layout of hand-authored tiles.
struct LurraStoreSerializableOLD {
    float contentWidth = 0.0f;
    std::vector<LurraStoreItemSerializableOLD> items;

    LurraStoreSerializableOLD() = default;
    LurraStoreSerializableOLD(std::vector<LurraStoreItemSerializableOLD> items, float contentWidth)
        : contentWidth(contentWidth), items(std::move(items)) {}

    // Indented JSON with the field names as keys; vectors as {"x": .., "y": ..}.
    std::string ToJson() const;
    // Nullopt with `error` set when the text does not read back.
    static std::optional<LurraStoreSerializableOLD> FromJson(const std::string& text, std::string& error);
};

}  // namespace Zavrin::Modules::LurraStore
