/*
 * Runs layout over UI trees and keeps the shared list of controllers that decides which trees need
 * it. RebuildAll climbs from each awoken, enabled controller to its topmost rect transform, then
 * passes every distinct root to ForceRebuildLayoutImmediate, which collects the active subtree
 * once and walks it four times. Controllers are held as raw pointers, so each must be untracked
 * before it is destroyed.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/base/Statics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/ILayoutSelfController.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
std::vector<Component*>& Controllers() {
    static std::vector<Component*> list;
    return list;
}

// Active objects of the subtree in hierarchy order (parents first).
void Collect(GameObject& object, std::vector<Ref<GameObject>>& out) {
    // An inactive object cuts off its whole subtree; with an inactive root the list stays empty
    // and the pass does nothing.
    if (!object.activeInHierarchy()) return;
    out.emplace_back(&object);
    for (Transform* child : object.transform().children()) Collect(child->gameObject(), out);
}

// Returns a snapshot of handles, so a layout callback that adds or removes components does not
// disturb the caller's loop.
template <class I>
std::vector<Ref<Component>> EnabledOf(GameObject& object) {
    std::vector<Ref<Component>> found;
    for (auto& component : object.components()) {
        if (dynamic_cast<I*>(component.get()) && component->IsEnabledSelf())
            found.emplace_back(component.get());
    }
    return found;
}

void CalculateInputs(const std::vector<Ref<GameObject>>& nodes, bool horizontal) {
    // Reversing the parents-first list puts children ahead of their parent, so a parent's
    // calculation can use the values they have just produced.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        GameObject* object = it->get();
        if (!object) continue;
        for (auto& ref : EnabledOf<ILayoutElement>(*object)) {
            Component* component = ref.get();
            if (!component) continue;
            auto* element = dynamic_cast<ILayoutElement*>(component);
            Guarded("CalculateLayoutInput", component, [&] {
                if (horizontal)
                    element->CalculateLayoutInputHorizontal();
                else
                    element->CalculateLayoutInputVertical();
            });
        }
    }
}

void SetLayouts(const std::vector<Ref<GameObject>>& nodes, bool horizontal) {
    for (auto& node : nodes) {
        GameObject* object = node.get();
        if (!object) continue;
        std::vector<Ref<Component>> controllers = EnabledOf<ILayoutController>(*object);
        // Self controllers may resize this very object, so they go before a group that divides its
        // size. The stable form keeps component order within both halves.
        std::stable_partition(controllers.begin(), controllers.end(), [](const Ref<Component>& c) {
            return dynamic_cast<ILayoutSelfController*>(c.get()) != nullptr;
        });
        for (auto& ref : controllers) {
            Component* component = ref.get();
            if (!component) continue;
            auto* controller = dynamic_cast<ILayoutController*>(component);
            Guarded("SetLayout", component, [&] {
                if (horizontal)
                    controller->SetLayoutHorizontal();
                else
                    controller->SetLayoutVertical();
            });
        }
    }
}
}  // namespace

ENGINE_STATICS_RESET(LayoutRebuilder) {
    Controllers().clear();
}

void LayoutRebuilder::Track(Component& controller) {
    Controllers().push_back(&controller);
}

void LayoutRebuilder::Untrack(Component& controller) {
    auto& list = Controllers();
    list.erase(std::remove(list.begin(), list.end(), &controller), list.end());
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    std::vector<Ref<GameObject>> nodes;
    Collect(root.gameObject(), nodes);
    CalculateInputs(nodes, true);
    SetLayouts(nodes, true);
    // Vertical inputs wait until the horizontal layout is set, so a height that depends on width,
    // such as wrapped text, sees the new width.
    CalculateInputs(nodes, false);
    SetLayouts(nodes, false);
}

void LayoutRebuilder::RebuildAll() {
    // One pass per topmost rect transform that holds an active controller.
    std::vector<Ref<RectTransform>> roots;
    for (Component* controller : Controllers()) {
        if (!controller->awoken() || !controller->isActiveAndEnabled()) continue;
        RectTransform* top = nullptr;
        // The climb does not stop at a plain transform, so a rect transform above one still
        // becomes the root.
        for (Transform* at = &controller->transform(); at; at = at->parent()) {
            if (auto* rect = dynamic_cast<RectTransform*>(at)) top = rect;
        }
        if (!top) continue;
        if (std::none_of(roots.begin(), roots.end(),
                         [&](const Ref<RectTransform>& r) { return r.get() == top; })) {
            roots.emplace_back(top);
        }
    }
    // Layout starts only after the loop over Controllers() has ended, because a callback that
    // tracks or untracks a controller would invalidate its iterators.
    for (auto& root : roots) {
        if (RectTransform* rect = root.get()) ForceRebuildLayoutImmediate(*rect);
    }
}

}  // namespace engine
