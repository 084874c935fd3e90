#pragma once
#include <string>

#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"
#include "app/YolBase/GameUtils/Scripts/Basic/HoverAction/HoverAction.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace YolBase::GameUtils::Scripts::Basic::HoverAction {

// Tongs: while empty they match item containers (pickContainerTag), while holding they match
// drop containers (dropContainerTag), by switching the draggable's tag. The first item
// container hovered is taken up as a child of the tongs at the `anchorDirection` side, edge to
// edge, and drawn on "Selection"; a release over a drop container lands it at `dropOffset`
// there, anywhere else sends it back to where it was.
class ForcepsHoverAction : public HoverAction {
public:
    std::string pickContainerTag;
    std::string dropContainerTag;
    engine::Vector3 followOffset;
    engine::Vector3 dropOffset;
    Draggable::AnchorDirection anchorDirection = Draggable::AnchorDirection::TopLeft;

    void OnPointerDown(Draggable& draggable) override;
    void OnDrag(Draggable& draggable, Container& container) override;
    void OnPointerUp(Draggable& draggable, Container* container) override;

    engine::Transform* holdingObject() const { return _holdingObjectTransform.get(); }

    static constexpr float MOVE_SECONDS = 0.5f;

protected:
    // The held item's local x and y from the two touch colliders' world bounds.
    virtual engine::Vector3 HoldOffset(const engine::Bounds& tongs, engine::Vector3 tongsPosition,
                                       const engine::Bounds& item, engine::Vector3 itemPosition) const;
    // The older tongs leave sorting layers alone.
    virtual bool ChangesSortingLayer() const { return true; }

private:
    engine::Ref<engine::Transform> _holdingObjectTransform;
    engine::Ref<engine::Transform> _holdingObjectParentTransform;
    engine::Vector3 _holdingObjectInitialPosition;
    engine::Ref<Scripts::SpriteRendererGroup> _spriteRendererGroup;
    std::string _prevSortingLayer;
};

}  // namespace YolBase::GameUtils::Scripts::Basic::HoverAction
