#pragma once
#include <string>

namespace Bakery {

// One sticker of a category: the button's picture and the picture placed on the object, both
// catalogue names; an empty ObjectSpritePath means UISpritePath serves for both.
struct SubUiContainer {
    std::string UISpritePath;
    std::string ObjectSpritePath;

    const std::string& ObjectSpriteName() const {
        return ObjectSpritePath.empty() ? UISpritePath : ObjectSpritePath;
    }
};

}  // namespace Bakery
