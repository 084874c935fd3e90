#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A text or binary file shipped with the app (JSON data, catalogues).
class TextAsset : public Object {
public:
    TextAsset() = default;
    TextAsset(std::string text, std::string assetName) : text_(std::move(text)) { name = std::move(assetName); }
    const std::string& text() const { return text_; }
    std::vector<unsigned char> bytes() const { return {text_.begin(), text_.end()}; }

private:
    std::string text_;
};

}  // namespace engine
