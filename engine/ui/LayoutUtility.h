#pragma once
#include <functional>

#include "engine/ui/ILayoutElement.h"

namespace engine {

class RectTransform;

// Reads the layout sizes of an object from its enabled ILayoutElement components: for each
// property the element with the highest priority that has an opinion (a value >= 0) wins, the
// largest value among equals. Sizes are in the object's rect units; axis 0 is horizontal.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    // Never below the min size.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
    static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }
    // The winning value of one property, or `defaultValue` when no element has an opinion.
    static float GetLayoutProperty(const RectTransform& rect,
                                   const std::function<float(const ILayoutElement&)>& property,
                                   float defaultValue);
};

}  // namespace engine
