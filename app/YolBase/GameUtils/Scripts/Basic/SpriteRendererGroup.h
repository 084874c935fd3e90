#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"

namespace YolBase::GameUtils::Scripts {

// All sprites of an object and its descendants as one: enable, colour, alpha, sorting and
// fades. Getters read the first renderer; an empty group (or one whose first renderer died)
// answers with a fresh renderer's values: enabled, white, "Default", order 0. Setters skip
// renderers that died. Tweens use the tween library's default ease, one per renderer; a new
// tween does not stop a running one.
class SpriteRendererGroup : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;
    bool populateOnStart = false;

    void Awake() override;

    // The sprite renderers of this object and all its descendants, inactive ones included,
    // depth first in child order.
    void PopulateSpriteRenderersWithChildren();

    bool Enabled() const;
    // Shows or hides every renderer (the property's setter; the component's own switch is
    // Behaviour::SetEnabled).
    void Enabled(bool value);
    float Alpha() const;
    // Every renderer's alpha; each keeps its own colour.
    void SetAlpha(float value);
    engine::Color Color() const;
    void SetColor(engine::Color value);
    void DoColor(engine::Color color, float duration);
    std::string SortingLayer() const;
    // Every renderer's layer, and the object's own sorting group's when it has one.
    void SetSortingLayer(const std::string& layerName);
    int SortingOrder() const;
    // Every renderer's order; the sorting group's order stays.
    void SetSortingOrder(int sortingOrder);
    void FadeOut(float duration);
    void FadeIn(float duration);
    // Per renderer: alpha `fromAlpha` at once, then a tween to `toAlpha`.
    void FadeIn(float duration, float fromAlpha, float toAlpha);

    bool useSortingGroup() const { return _useSortingGroup; }

private:
    engine::SpriteRenderer* First() const;
    void TweenAlpha(engine::SpriteRenderer& renderer, float to, float duration);

    bool _useSortingGroup = false;
    engine::Ref<engine::SortingGroup> _sortingGroup;
};

}  // namespace YolBase::GameUtils::Scripts
