#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace engine {

class GameObject;

// Settings for a whole UI subtree: an alpha that multiplies every graphic's below it, whether
// its selectables take input, and whether its graphics catch the pointer at all. Groups nest
// (alphas multiply, any "no" wins) up to a group that ignores its parents.
class CanvasGroup : public Behaviour, public ICanvasRaycastFilter {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) const override;

    // The product of the enabled groups' alphas over `object` and its ancestors.
    static float EffectiveAlpha(const GameObject& object);
    // False when an enabled group over `object` is not interactable.
    static bool AllowsInteraction(const GameObject& object);
};

}  // namespace engine
