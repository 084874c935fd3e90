#pragma once
#include <vector>

namespace engine {

class Component;
class RectTransform;

// The layout pass: under a root, every enabled ILayoutElement calculates its horizontal input
// (children before parents), every ILayoutController sets the horizontal layout (parents before
// children, self controllers before groups on one object), then the same for the vertical axis.
// The canvas update runs it at frame step 6 (before pointer events) and step 9 (before cameras)
// for every tree that holds an active layout controller, so sizes set by code show the same frame.
class LayoutRebuilder {
public:
    // Lays out the subtree of `root` now.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // Lays out every tree with an active controller (the canvas update calls this).
    static void RebuildAll();

    // Layout controllers register themselves for the lifetime of the component.
    static void Track(Component& controller);
    static void Untrack(Component& controller);
};

}  // namespace engine
