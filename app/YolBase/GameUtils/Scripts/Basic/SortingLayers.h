#pragma once
#include <string>

namespace YolBase::GameUtils::Scripts {

// The sprite sorting layers the kit and the games draw on (project data lists them in drawing
// order). A dragged object and an item held by the tongs are drawn on Selection.
class SortingLayers {
public:
    static inline const std::string Background = "Background";
    static inline const std::string Midground = "Midground";
    static inline const std::string Foreground = "Foreground";
    static inline const std::string Selection = "Selection";
    static inline const std::string UI = "UI";
    static inline const std::string Overlay = "Overlay";
};

}  // namespace YolBase::GameUtils::Scripts
