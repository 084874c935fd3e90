#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/ILayoutIgnorer.h"

namespace engine {

// Overrides the layout sizes of its object (rect units; -1 leaves a size to other elements) or
// takes the object out of its parent's layout group while enabled. Its default priority (1)
// beats the built-in elements (layout groups, graphics) at 0.
class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return minWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredWidth() const override { return preferredWidth_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return layoutPriority_; }
    bool ignoreLayout() const override { return ignoreLayout_; }

    void SetMinWidth(float value) { minWidth_ = value; }
    void SetMinHeight(float value) { minHeight_ = value; }
    void SetPreferredWidth(float value) { preferredWidth_ = value; }
    void SetPreferredHeight(float value) { preferredHeight_ = value; }
    void SetFlexibleWidth(float value) { flexibleWidth_ = value; }
    void SetFlexibleHeight(float value) { flexibleHeight_ = value; }
    void SetLayoutPriority(int value) { layoutPriority_ = value; }
    void SetIgnoreLayout(bool value) { ignoreLayout_ = value; }

private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float flexibleHeight_ = -1.0f;
    int layoutPriority_ = 1;
};

}  // namespace engine
