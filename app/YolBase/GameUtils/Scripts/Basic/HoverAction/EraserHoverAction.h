#pragma once
#include "app/YolBase/GameUtils/Scripts/Basic/HoverAction/HoverAction.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "engine/input/IDragHandler.h"
#include "engine/physics2d/Collider2D.h"

namespace YolBase::GameUtils::Scripts::Basic::HoverAction {

// Rubs matching items away by lowering the alpha of their sprites. Pass mode: each new pass
// over an item removes AlphaChangePerSecond once (the tool re-arms when it leaves the item).
// Hold mode: it removes AlphaChangePerSecond per second of overlap, on physics steps. A fully
// erased item gets a copy of TemplateToInstantiate, loses its interaction collider (so it is
// never hovered again), raises its OnHoverEnterEvent and OnItemErase.
class EraserHoverAction : public HoverAction, public engine::IDragHandler {
public:
    float AlphaChangePerSecond = 0.2f;
    bool HoldToErase = false;
    engine::Ref<engine::GameObject> TemplateToInstantiate;
    int NumItemsToErase = 0;
    bool AutoResetPosition = false;
    engine::Event<engine::Transform*> OnItemErase;
    // 0.5 s after every release once NumItemsToErase items are erased.
    engine::Event<> OnAllItemsErased;

    static constexpr float ALL_ERASED_DELAY = 0.5f;

    void Start() override;
    void FixedUpdate() override;

    void OnPointerDown(Draggable& draggable) override;
    void OnDrag(Draggable& draggable, Container& container) override;
    void OnPointerUp(Draggable& draggable, Container* container) override;
    // The tool object's own drag events: re-arms the pass once the tool is off the item.
    void OnDrag(engine::PointerEventData& eventData) override;

    int itemsErased() const { return _itemsErased; }

private:
    bool HasItem() const;
    bool OverlapsItem() const;
    void Erase(float amount);

    engine::Ref<Container> _container;
    engine::Ref<engine::Collider2D> _containerInteractionCollider;
    engine::Ref<engine::Collider2D> _draggableInteractionCollider;
    engine::Ref<Scripts::SpriteRendererGroup> _spriteRendererGroup;
    bool _erase = true;
    int _itemsErased = 0;
};

}  // namespace YolBase::GameUtils::Scripts::Basic::HoverAction
