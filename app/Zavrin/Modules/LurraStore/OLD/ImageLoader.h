#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine::ui {
class Image;
}

namespace Zavrin::Modules::LurraStore {

// Puts a remote image on a UI image (the older store's tiles).
class ImageLoader {
public:
    // Fetches `url` (https only, size-capped, timed out) and shows it with its pivot at the
    // lower-left corner; the image's object keeps the picture until it goes. A failed request
    // logs its error text and changes nothing.
    static engine::Routine LoadImage(std::string url, engine::Ref<engine::ui::Image> image);
};

}  // namespace Zavrin::Modules::LurraStore
