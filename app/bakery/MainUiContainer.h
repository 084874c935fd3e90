#pragma once
#include <string>
#include <vector>

#include "app/bakery/CategoryList.h"
#include "app/bakery/SubUiContainer.h"

namespace Bakery {

// One sticker category: its button's picture (a catalogue name), the slots it fills and its
// stickers in grid order.
struct MainUiContainer {
    std::string ThumbnailImagePath;
    CategoryList ObjectsCategory = CategoryList::None;
    std::vector<SubUiContainer> SubUIContainerList;
};

}  // namespace Bakery
