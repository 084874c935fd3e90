#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutSelfController.h"

namespace engine {

// Sizes its own rect to its layout sizes (LayoutUtility) along each axis it fits, keeping the
// anchors: a text to its preferred size, a layout group to what its children need.
class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    ~ContentSizeFitter() override;
    void Awake() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void Fit(int axis, FitMode mode);
};

}  // namespace engine
