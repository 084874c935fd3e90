#pragma once

namespace engine {

// A component that sets rect sizes and positions in the layout pass, top-down, after the
// elements' inputs are calculated: the horizontal axis for the whole tree, then the vertical.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

}  // namespace engine
