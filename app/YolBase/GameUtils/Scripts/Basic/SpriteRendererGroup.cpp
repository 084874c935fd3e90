/*
 * Applies one visual change to a whole list of sprite renderers. Awake looks up the object's
 * sorting group and, if asked, fills the list; the setters and fades then walk that list, while
 * the getters go through First. The list is a snapshot, so sprites added below the object later
 * are not affected until it is filled again.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"

#include "app/extensions/TransformExtension.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/GenericTweens.h"

namespace YolBase::GameUtils::Scripts {

void SpriteRendererGroup::Awake() {
    _sortingGroup = engine::Ref<engine::SortingGroup>(GetComponent<engine::SortingGroup>());
    // Settled once here: a sorting group added after Awake is not picked up.
    _useSortingGroup = bool(_sortingGroup);
    // Runs in Awake, despite the flag's name.
    if (populateOnStart) PopulateSpriteRenderersWithChildren();
}

void SpriteRendererGroup::PopulateSpriteRenderersWithChildren() {
    std::vector<engine::SpriteRenderer*> found;
    Library::Extensions::TransformExtension::GetAllComponentsInDeepChildren(transform(), found, true);
    // Replaces the whole list, so entries set by hand are lost if they are not among the renderers
    // found.
    spriteRenderers.assign(found.begin(), found.end());
}

// Does not search on for a living renderer: if the front one died, the result is null even when
// others remain.
engine::SpriteRenderer* SpriteRendererGroup::First() const {
    return spriteRenderers.empty() ? nullptr : spriteRenderers.front().get();
}

bool SpriteRendererGroup::Enabled() const {
    engine::SpriteRenderer* first = First();
    return first ? first->enabled() : true;
}

void SpriteRendererGroup::Enabled(bool value) {
    for (auto& renderer : spriteRenderers)
        if (renderer) renderer->SetEnabled(value);
}

float SpriteRendererGroup::Alpha() const {
    engine::SpriteRenderer* first = First();
    return first ? first->color.a : 1.0f;
}

void SpriteRendererGroup::SetAlpha(float value) {
    for (auto& renderer : spriteRenderers)
        if (renderer) renderer->color.a = value;
}

engine::Color SpriteRendererGroup::Color() const {
    engine::SpriteRenderer* first = First();
    return first ? first->color : engine::Color(1, 1, 1, 1);
}

// Overwrites alpha too: setting (1, 0, 0, 1) makes a renderer that had faded to 0.3 opaque again.
// SetAlpha is the one that leaves the colour alone.
void SpriteRendererGroup::SetColor(engine::Color value) {
    for (auto& renderer : spriteRenderers)
        if (renderer) renderer->color = value;
}

// Each renderer starts from its own current colour, so a mixed group converges on `color`, alpha
// included.
void SpriteRendererGroup::DoColor(engine::Color color, float duration) {
    for (auto& ref : spriteRenderers) {
        engine::SpriteRenderer* renderer = ref.get();
        if (!renderer) continue;
        engine::tween::To(
            *renderer, [renderer] { return renderer->color; },
            [renderer](engine::Color c) { renderer->color = c; }, color, duration);
    }
}

std::string SpriteRendererGroup::SortingLayer() const {
    engine::SpriteRenderer* first = First();
    return first ? first->sortingLayerName() : std::string("Default");
}

void SpriteRendererGroup::SetSortingLayer(const std::string& layerName) {
    for (auto& renderer : spriteRenderers)
        if (renderer) renderer->SetSortingLayerName(layerName);
    if (_useSortingGroup && _sortingGroup) _sortingGroup->SetSortingLayerName(layerName);
}

int SpriteRendererGroup::SortingOrder() const {
    engine::SpriteRenderer* first = First();
    return first ? first->sortingOrder : 0;
}

void SpriteRendererGroup::SetSortingOrder(int sortingOrder) {
    for (auto& renderer : spriteRenderers)
        if (renderer) renderer->sortingOrder = sortingOrder;
}

void SpriteRendererGroup::TweenAlpha(engine::SpriteRenderer& renderer, float to, float duration) {
    engine::SpriteRenderer* target = &renderer;
    engine::tween::To(
        renderer, [target] { return target->color.a; }, [target](float a) { target->color.a = a; }, to,
        duration);
}

// The renderers stay enabled at alpha 0, so Enabled() still answers true after the fade.
void SpriteRendererGroup::FadeOut(float duration) {
    for (auto& renderer : spriteRenderers)
        if (renderer) TweenAlpha(*renderer, 0.0f, duration);
}

// Starts from each renderer's current alpha: one at 0.4 goes from 0.4 to 1, and one already opaque
// shows no change.
void SpriteRendererGroup::FadeIn(float duration) {
    for (auto& renderer : spriteRenderers)
        if (renderer) TweenAlpha(*renderer, 1.0f, duration);
}

void SpriteRendererGroup::FadeIn(float duration, float fromAlpha, float toAlpha) {
    for (auto& renderer : spriteRenderers) {
        if (!renderer) continue;
        // Set before the tween is made, so that the tween starts from it: FadeIn(1, 0.2, 0.8)
        // jumps to 0.2, then climbs to 0.8 in one second.
        renderer->color.a = fromAlpha;
        TweenAlpha(*renderer, toAlpha, duration);
    }
}

ENGINE_REFLECT(SpriteRendererGroup, "YolBase.GameUtils.Scripts.SpriteRendererGroup") {
    using T = SpriteRendererGroup;
    type.Base<engine::Behaviour>();
    type.Field("spriteRenderers", &T::spriteRenderers);
    type.Field("populateOnStart", &T::populateOnStart);
    type.Method("PopulateSpriteRenderersWithChildren", &T::PopulateSpriteRenderersWithChildren);
    // The cast picks the setter among the two Enabled overloads; the getter is not registered.
    type.Method("Enabled", static_cast<void (T::*)(bool)>(&T::Enabled));
    type.Method("SetAlpha", &T::SetAlpha);
    type.Method("SetSortingLayer", &T::SetSortingLayer);
    type.Method("SetSortingOrder", &T::SetSortingOrder);
    type.Method("FadeOut", &T::FadeOut);
    type.Method("FadeIn", static_cast<void (T::*)(float)>(&T::FadeIn));
}

}  // namespace YolBase::GameUtils::Scripts
