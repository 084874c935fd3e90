/*
 * Registers the button colours by name and turns a member into its colour by looking that name up
 * again.
 */
#include "app/YolBase/Core/Scripts/GameSuggestion/CookingEnums.h"

#include <string>

#include "engine/math/ColorUtility.h"
#include "engine/reflect/TypeRegistry.h"

// The names are data: ButtonColorValue parses them, so renaming a member changes its colour. The
// numbers must follow the enum's order, 0 to 13.
ENGINE_REFLECT_ENUM(CookingEnums::ButtonColor, "CookingEnums.ButtonColor",
                    {{"hex_FBACD6", 0},
                     {"hex_7CFFFF", 1},
                     {"hex_F8CCFF", 2},
                     {"hex_CC99FF", 3},
                     {"hex_FFB8AA", 4},
                     {"hex_A4D5FF", 5},
                     {"hex_FFD166", 6},
                     {"hex_9AEFA2", 7},
                     {"hex_8DD8FF", 8},
                     {"hex_7DDDC6", 9},
                     {"hex_B8BFFF", 10},
                     {"hex_E4EC65", 11},
                     {"hex_DAB8FF", 12},
                     {"hex_92E2FF", 13}});

namespace CookingEnums {

engine::Color ButtonColorValue(ButtonColor color) {
    // The colour is read from the member's registered name, so names and colours cannot drift.
    const auto* info = engine::reflect::TypeRegistry::Get().FindEnum(typeid(ButtonColor));
    const std::string* name = info ? info->NameOf(int(color)) : nullptr;
    engine::Color value{1.0f, 1.0f, 1.0f, 1.0f};
    if (name) {
        // For hex_FBACD6 the underscore is at 3, so "#FBACD6" is parsed: about 0.98, 0.67, 0.84. A
        // value with no registered name stays white.
        auto underscore = name->find('_');
        engine::ColorUtility::TryParseHtmlString("#" + name->substr(underscore + 1), value);
    }
    return value;
}

}  // namespace CookingEnums
