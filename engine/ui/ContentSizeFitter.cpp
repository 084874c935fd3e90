/*
 * Resizes its object to its minimum or preferred layout size when the layout calls the two
 * SetLayout methods, one per axis. Registration with LayoutRebuilder spans the component's life,
 * from Awake to the destructor, and not just the time it is enabled.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ContentSizeFitter::~ContentSizeFitter() {
    // Undoes Track from Awake, so the rebuilder is not left with a destroyed fitter.
    LayoutRebuilder::Untrack(*this);
}
void ContentSizeFitter::Awake() {
    LayoutRebuilder::Track(*this);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(0, horizontalFit);
}
void ContentSizeFitter::SetLayoutVertical() {
    Fit(1, verticalFit);
}

void ContentSizeFitter::Fit(int axis, FitMode mode) {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    // An unconstrained axis keeps its current size, as does an object without a RectTransform.
    if (!rect || mode == FitMode::Unconstrained) return;
    // Axis 0 is horizontal and 1 vertical, for the size queries as for the choice below.
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine

ENGINE_REFLECT_ENUM(engine::ContentSizeFitter::FitMode, "engine.ContentSizeFitter.FitMode",
                    {{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}});

ENGINE_REFLECT(engine::ContentSizeFitter, "engine.ContentSizeFitter") {
    using T = engine::ContentSizeFitter;
    type.Base<engine::Behaviour>();
    type.Field("horizontalFit", &T::horizontalFit);
    type.Field("verticalFit", &T::verticalFit);
}
