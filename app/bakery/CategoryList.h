#pragma once

namespace Bakery {

// Which slots of a decorated object a sticker category fills.
enum class CategoryList {
    None = -1,
    CategoryOne = 0,
    CategoryTwo = 1,
    CategoryThree = 2,
    CategoryFour = 3,
    CategoryFive = 4,
    CategorySix = 5,
    CategorySeven = 6,
    CategoryEight = 7,
};

// The member's name ("CategoryOne"), or its number for a value outside the list.
const char* CategoryName(CategoryList category);

}  // namespace Bakery
