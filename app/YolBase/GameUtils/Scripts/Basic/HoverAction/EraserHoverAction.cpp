/*
 * Fades a hovered item until its alpha reaches zero, then counts it as erased. The container
 * overload of OnDrag picks the target and, in pass mode, erases at once; in hold mode FixedUpdate
 * does the erasing. The flag `_erase` links the two OnDrag overloads, so that one pass is charged
 * until the tool has left the item.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/HoverAction/EraserHoverAction.h"

#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"
#include "app/extensions/Collider2DExtension.h"
#include "app/extensions/ComponentExtensions.h"
#include "engine/base/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::GameUtils::Scripts::Basic::HoverAction {

void EraserHoverAction::Start() {
    engine::Collider2D* own = nullptr;
    // Entity makes its interaction collider in Awake, so it can be looked up here in Start.
    if (auto* entity = GetComponent<Scripts::Entity>()) own = entity->GetInteractionCollider();
    _draggableInteractionCollider = engine::Ref<engine::Collider2D>(own);
    // The tool's own collider stands for "no item yet"; HasItem compares the two.
    _containerInteractionCollider = _draggableInteractionCollider;
}

bool EraserHoverAction::HasItem() const {
    return _container && _containerInteractionCollider &&
           _containerInteractionCollider.get() != _draggableInteractionCollider.get();
}

bool EraserHoverAction::OverlapsItem() const {
    engine::Collider2D* item = _containerInteractionCollider.get();
    engine::Collider2D* tool = _draggableInteractionCollider.get();
    // A switched-off collider has empty bounds at the origin; it overlaps nothing.
    if (!item || !tool || !item->isActiveAndEnabled()) return false;
    return Library::Extensions::Collider2DExtension::IsOverlapping(*tool, *item);
}

void EraserHoverAction::OnPointerDown(Draggable&) {}

void EraserHoverAction::OnDrag(Draggable&, Container& container) {
    // In pass mode a spent pass also blocks a change of target, until the tool is off the current
    // item.
    if (!HoldToErase && !_erase) return;
    if (&container != _container.get()) {
        _container = engine::Ref<Container>(container);
        _containerInteractionCollider = engine::Ref<engine::Collider2D>(container.GetInteractionCollider());
        Scripts::SpriteRendererGroup* group = container.GetComponent<Scripts::SpriteRendererGroup>();
        if (!group) {
            group = &container.gameObject().AddComponent<Scripts::SpriteRendererGroup>();
            group->PopulateSpriteRenderersWithChildren();
        }
        _spriteRendererGroup = engine::Ref<Scripts::SpriteRendererGroup>(group);
    }
    if (!HoldToErase && _erase) Erase(AlphaChangePerSecond);
}

void EraserHoverAction::OnDrag(engine::PointerEventData&) {
    // The other overload erases without clearing the flag; it is cleared here while the tool still
    // overlaps the item and set again once it does not.
    if (HasItem()) _erase = !OverlapsItem();
}

void EraserHoverAction::FixedUpdate() {
    if (!HoldToErase || !HasItem() || !OverlapsItem()) return;
    // Scaling by the step length makes the loss per second independent of the step: 0.5 per second
    // with 0.02 s steps takes 0.01 each time.
    Erase(AlphaChangePerSecond * engine::Time::fixedDeltaTime);
}

void EraserHoverAction::Erase(float amount) {
    Scripts::SpriteRendererGroup* group = _spriteRendererGroup.get();
    Container* item = _container.get();
    if (!group || !item) return;
    engine::Color color = group->Color();
    color.a -= amount;
    group->SetColor(color);
    // With 0.25 per pass and a starting alpha of 1, three passes leave 0.25 and the fourth reaches
    // 0 and goes on to the steps below.
    if (color.a > 0.0f) return;
    if (engine::GameObject* templ = TemplateToInstantiate.get()) {
        engine::Object::Instantiate(*templ, &item->transform(), false);
    }
    // Switched off before the events are raised. OverlapsItem is false from now on, which stops
    // FixedUpdate from erasing the item again and re-arms the pass for the next one.
    if (engine::Collider2D* collider = _containerInteractionCollider.get()) collider->SetEnabled(false);
    item->OnHoverEnterEvent.Invoke();
    OnItemErase.Invoke(&item->transform());
    // Counted after the events, so a listener that reads itemsErased() does not yet see this item.
    ++_itemsErased;
}

void EraserHoverAction::OnPointerUp(Draggable& draggable, Container*) {
    if (AutoResetPosition) draggable.ResetPosition(Draggable::ObjectResetType::ResetPosition, 0.5f);
    Library::Extensions::ComponentExtensions::Invoke(
        *this,
        [this] {
            // The count is compared when the delay ends, not at the release. With NumItemsToErase
            // at 0 the test holds even if nothing was erased.
            if (_itemsErased >= NumItemsToErase) OnAllItemsErased.Invoke();
        },
        ALL_ERASED_DELAY, false);
}

ENGINE_REFLECT(EraserHoverAction, "YolBase.GameUtils.Scripts.Basic.HoverAction.EraserHoverAction") {
    using T = EraserHoverAction;
    type.Base<HoverAction>();
    type.Field("AlphaChangePerSecond", &T::AlphaChangePerSecond);
    type.Field("HoldToErase", &T::HoldToErase);
    type.Field("TemplateToInstantiate", &T::TemplateToInstantiate);
    type.Field("NumItemsToErase", &T::NumItemsToErase);
    type.Field("AutoResetPosition", &T::AutoResetPosition);
    type.Field("OnItemErase", &T::OnItemErase);
    type.Field("OnAllItemsErased", &T::OnAllItemsErased);
}

}  // namespace YolBase::GameUtils::Scripts::Basic::HoverAction
