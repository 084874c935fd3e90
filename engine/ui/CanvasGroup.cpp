/*
 * Answers what the groups above a UI object add up to. Both static queries share one walk from the
 * object to the top of its tree, folding in the enabled groups it meets. Nothing is cached, so a
 * changed alpha or flag counts from the next call on.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {
// Calls f on every enabled group from `object` upwards until one that ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F&& f) {
    for (const Transform* at = &object.transform(); at; at = at->parent()) {
        bool stop = false;
        for (CanvasGroup* group : at->gameObject().GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            f(*group);
            // Noted rather than returned on at once, so the remaining groups on this same object
            // still count before the walk ends.
            if (group->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

bool CanvasGroup::IsRaycastLocationValid(Vector2, Camera*) const {
    return blocksRaycasts;
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    // Nested groups of 0.5 and 0.5 give 0.25; with no group the result stays 1.
    ForEachGroup(object, [&](const CanvasGroup& group) { alpha *= group.alpha; });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { allowed = allowed && group.interactable; });
    return allowed;
}

}  // namespace engine

ENGINE_REFLECT(engine::CanvasGroup, "engine.CanvasGroup") {
    using T = engine::CanvasGroup;
    type.Base<engine::Behaviour>();
    type.Field("alpha", &T::alpha);
    type.Field("interactable", &T::interactable);
    type.Field("blocksRaycasts", &T::blocksRaycasts);
    type.Field("ignoreParentGroups", &T::ignoreParentGroups);
}
