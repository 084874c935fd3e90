#pragma once

namespace engine {

// A component that tells layout groups and fitters how big its object wants to be, in the
// object's rect units. A negative value means "no opinion" (another element on the object, or
// the default, decides); see LayoutUtility. The Calculate calls run bottom-up before each
// layout pass, horizontal first, so an element may base its vertical sizes on its final width.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    // Among elements on one object, the highest priority with an opinion wins.
    virtual int layoutPriority() const = 0;
};

}  // namespace engine
