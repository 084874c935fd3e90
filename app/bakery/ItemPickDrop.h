#pragma once
#include <string>
#include <vector>

#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"
#include "app/YolBase/GameUtils/Scripts/Basic/HoverAction/HoverAction.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace Bakery {

// Forceps: while empty they match pick containers, while holding drop containers. Hovering a
// pick container moves the forceps onto the item (scene data then hangs it on them); hovering a
// target moves them to the next drop point (scene data then puts the item in). Undraggable
// during those moves.
class ItemPickDrop : public YolBase::GameUtils::Scripts::Basic::HoverAction::HoverAction {
public:
    using Draggable = YolBase::GameUtils::Scripts::Basic::Draggable;
    using Container = YolBase::GameUtils::Scripts::Basic::Container;

    std::string _pickContainerTag;
    std::string _dropContainerTag;
    engine::Vector3 _followOffset;
    std::vector<engine::Vector3> _dropOffset;
    Draggable::AnchorDirection _anchorDirection = Draggable::AnchorDirection::TopLeft;
    engine::Vector3 _pickOffset;
    engine::Vector3 _forcepsDropOffset;
    engine::Vector3 _forcepsOriginalPosition;
    engine::Event<> BeforeMovingForcepsPick;
    engine::Event<> AfterMovingForcepsPick;
    engine::Event<> BeforeMovingForcepsDrop;
    engine::Event<> AfterMovingForcepsDrop;
    engine::Vector3 _newForcepsPosition;
    engine::Ref<Draggable> _draggable;
    engine::Ref<Container> _container;
    engine::Ref<engine::Transform> _holdingObjectTransform;
    engine::Ref<YolBase::GameUtils::Scripts::SpriteRendererGroup> _spriteRendererGroup;
    std::string _prevSortingLayer;
    int _dropIndex = 0;

    static constexpr float MOVE_SECONDS = 0.5f;
    static constexpr float DROP_SPEED = 5.0f;

    void Start() override;
    void OnPointerDown(Draggable& draggable) override;
    void OnDrag(Draggable& draggable, Container& container) override;
    void OnPointerUp(Draggable& draggable, Container* container) override;

    void SetPickContainerTag(const std::string& tagToCompare) { _pickContainerTag = tagToCompare; }
    void SetDropContainerTag(const std::string& tagToCompare) { _dropContainerTag = tagToCompare; }
    void SetHoldingObjectParentToForceps();
    void SetHoldingObjectParentToDrop();

    // The held item's local x and y on the forceps, from the two touch colliders' world bounds.
    // An anchor outside the enumeration raises engine::ArgumentOutOfRangeError.
    static engine::Vector3 HoldOffset(Draggable::AnchorDirection anchor, const engine::Bounds& forceps,
                                      engine::Vector3 forcepsPosition, const engine::Bounds& item,
                                      engine::Vector3 itemPosition);

private:
    // The next drop point's entry; an empty list is a data error, logged, and counts as zero.
    engine::Vector3 DropOffset() const;
    void StopFollowing();
};

}  // namespace Bakery
