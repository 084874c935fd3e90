/*
 * Carries items with the forceps in a cycle of pick, hold, drop and return. OnDrag picks when
 * _holdingObjectTransform is empty and drops when it is set, and each branch tweens the forceps
 * and raises events around the move. The two SetHoldingObjectParent methods do the actual
 * reparenting and belong after the matching arrival. The held reference is cleared only when the
 * item has landed, which makes the next OnDrag a pick again.
 */
#include "app/bakery/ItemPickDrop.h"

#include <string>

#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SortingLayers.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenControl.h"

namespace Bakery {

namespace tw = engine::tween;
using YolBase::GameUtils::Scripts::SpriteRendererGroup;

namespace {
// Without a touch collider the result is a zero-size box at the entity's position, so that side
// adds nothing to HoldOffset.
engine::Bounds TouchBounds(const YolBase::GameUtils::Scripts::Entity& entity) {
    engine::Collider2D* touch = entity.GetTouchCollider();
    return touch ? touch->bounds() : engine::Bounds(entity.transform().position(), {0, 0, 0});
}
}  // namespace

void ItemPickDrop::Start() {
    // Recorded once as the home position, to which the forceps return after a drop or after a
    // release with nothing held.
    _forcepsOriginalPosition = transform().position();
}

void ItemPickDrop::OnPointerDown(Draggable& draggable) {
    // Releases are answered by the tween in OnPointerUp, so the draggable's own reset is switched
    // off at each press.
    draggable.onIncorrectHandle = Draggable::ObjectResetType::None;
}

engine::Vector3 ItemPickDrop::DropOffset() const {
    if (_dropOffset.empty()) {
        engine::Log::Error("ItemPickDrop: _dropOffset is empty; dropping at the target's origin");
        return {0, 0, 0};
    }
    // The index only grows and wraps here: with 3 entries, a _dropIndex of 4 gives entry 1. The
    // empty check above also keeps the modulo from dividing by zero.
    return _dropOffset[size_t(_dropIndex) % _dropOffset.size()];
}

// The finger's follow move would fight the tool's own move.
void ItemPickDrop::StopFollowing() {
    tw::Kill(transform());
}

void ItemPickDrop::OnDrag(Draggable& draggable, Container& container) {
    engine::Ref<Draggable> forceps(&draggable);
    if (!_holdingObjectTransform) {
        _draggable = forceps;
        container.acceptObjects = false;
        // Switched as soon as the pick begins, so the next container the forceps match is a drop
        // target.
        draggable.tagToCompare = _dropContainerTag;
        engine::Transform& item = container.transform();
        _holdingObjectTransform = engine::Ref<engine::Transform>(&item);
        SpriteRendererGroup* group = item.gameObject().GetComponent<SpriteRendererGroup>();
        if (!group) {
            // An item may lack a group; one added here has to be filled before its sorting layer
            // is read and later changed.
            group = &item.gameObject().AddComponent<SpriteRendererGroup>();
            group->PopulateSpriteRenderersWithChildren();
        }
        _spriteRendererGroup = engine::Ref<SpriteRendererGroup>(group);
        // Remembered before SetHoldingObjectParentToForceps raises the item to the selection
        // layer, and restored once the item lands.
        _prevSortingLayer = group->SortingLayer();
        StopFollowing();
        tw::MoveTo(transform(), item.position() + _pickOffset, MOVE_SECONDS)
            .SetLink(*this)
            .OnStart([this, forceps] {
                BeforeMovingForcepsPick.Invoke();
                if (forceps) forceps->isDraggable = false;
            })
            .OnComplete([this] {
                // The arrival point becomes the place OnPointerUp returns to while an item is
                // held. It is stored before the event so that listeners already see the new value.
                _newForcepsPosition = transform().position();
                AfterMovingForcepsPick.Invoke();
            });
        return;
    }
    draggable.tagToCompare = _pickContainerTag;
    _container = engine::Ref<Container>(&container);
    StopFollowing();
    // Speed based, so DROP_SPEED is a rate and not a duration: a target 10 units away takes 2
    // seconds, while the pick move takes MOVE_SECONDS at any distance.
    tw::MoveTo(transform(), container.transform().position() + DropOffset() + _forcepsDropOffset, DROP_SPEED)
        .SetSpeedBased(true)
        .SetLink(*this)
        .OnStart([this, forceps] {
            if (forceps) forceps->isDraggable = false;
            BeforeMovingForcepsDrop.Invoke();
        })
        .OnComplete([this] { AfterMovingForcepsDrop.Invoke(); });
}

// Subtracting each position turns the bounds into edges relative to their own pivots; the item is
// then set edge to edge outside the forceps. With the forceps' left edge at -1 and the item's
// right edge at 0.5 from their pivots, left is -1 - 0.5 = -1.5, so the item's right edge meets the
// forceps' left edge.
engine::Vector3 ItemPickDrop::HoldOffset(Draggable::AnchorDirection anchor, const engine::Bounds& f,
                                         engine::Vector3 p, const engine::Bounds& h, engine::Vector3 q) {
    const float left = (f.min().x - p.x) - (h.max().x - q.x);
    const float right = (f.max().x - p.x) - (h.min().x - q.x);
    const float top = (f.max().y - p.y) - (h.min().y - q.y);
    const float bottom = (f.min().y - p.y) - (h.max().y - q.y);
    const int a = int(anchor);
    // Checked before the value indexes the two arrays of three, since a cast enumeration can hold
    // any integer.
    if (a < 0 || a > 8)
        throw engine::ArgumentOutOfRangeError("_anchorDirection: unknown Draggable.AnchorDirection " +
                                              std::to_string(a));
    const float xs[3] = {left, 0.0f, right};
    const float ys[3] = {top, 0.0f, bottom};
    // The anchor is read as a 3 by 3 grid, row by row: 0 gives left and top, 4 gives no offset,
    // and 5 gives column 2, row 1, which is right with y at 0.
    return {xs[a % 3], ys[a / 3], 0.0f};
}

void ItemPickDrop::SetHoldingObjectParentToForceps() {
    if (!_holdingObjectTransform) return;
    engine::Transform& item = *_holdingObjectTransform;
    // Reparented before the jump, because the jump's target is local to the forceps.
    item.SetParent(&transform(), true);
    // Falls back to the Draggable on this object when no drag has recorded one.
    Draggable* forceps = _draggable ? _draggable.get() : GetComponent<Draggable>();
    auto* itemContainer = item.gameObject().GetComponent<Container>();
    const engine::Bounds forcepsBounds =
        forceps ? TouchBounds(*forceps) : engine::Bounds(transform().position(), {0, 0, 0});
    const engine::Bounds itemBounds =
        itemContainer ? TouchBounds(*itemContainer) : engine::Bounds(item.position(), {0, 0, 0});
    const engine::Vector3 offset =
        HoldOffset(_anchorDirection, forcepsBounds, transform().position(), itemBounds, item.position());
    // Ends the lock that the pick move set in OnDrag; the item is already a child, so it travels
    // along while its jump still runs.
    if (forceps) forceps->isDraggable = true;
    tw::LocalJump(item, {offset.x + _followOffset.x, offset.y + _followOffset.y, _followOffset.z}, 0.5f, 1,
                  MOVE_SECONDS)
        .SetLink(*this);
    if (_spriteRendererGroup)
        _spriteRendererGroup->SetSortingLayer(YolBase::GameUtils::Scripts::SortingLayers::Selection);
}

// Does nothing unless an item is held and OnDrag has recorded a target. The rest is chained: the
// item lands, then the forceps go home, then they can be dragged again.
void ItemPickDrop::SetHoldingObjectParentToDrop() {
    if (!_holdingObjectTransform || !_container) return;
    engine::Transform& item = *_holdingObjectTransform;
    item.SetParent(&_container->transform(), true);
    // Read before the increment, so the item goes to the same drop point that OnDrag steered the
    // forceps to; the next drop uses the following entry.
    const engine::Vector3 offset = DropOffset();
    ++_dropIndex;
    tw::LocalMoveTo(item, offset, MOVE_SECONDS).SetLink(*this).OnComplete([this] {
        if (_spriteRendererGroup) _spriteRendererGroup->SetSortingLayer(_prevSortingLayer);
        // Cleared on landing and not earlier, since this reference is what tells OnDrag and
        // OnPointerUp that the forceps are full.
        _holdingObjectTransform = {};
        tw::MoveTo(transform(), _forcepsOriginalPosition, MOVE_SECONDS).SetLink(*this).OnComplete([this] {
            Draggable* forceps = _draggable ? _draggable.get() : GetComponent<Draggable>();
            if (!forceps) return;
            // Matching and dragging come back only at the home position, so a new pick cannot
            // start during the return.
            forceps->tagToCompare = _pickContainerTag;
            forceps->isDraggable = true;
        });
    });
}

void ItemPickDrop::OnPointerUp(Draggable&, Container*) {
    // Holding forceps go back to where they picked the item up, empty ones to their home position.
    tw::MoveTo(transform(), _holdingObjectTransform ? _newForcepsPosition : _forcepsOriginalPosition,
               MOVE_SECONDS)
        .SetLink(*this);
}

ENGINE_REFLECT(ItemPickDrop, "Bakery.ItemPickDrop") {
    using T = ItemPickDrop;
    type.Base<YolBase::GameUtils::Scripts::Basic::HoverAction::HoverAction>();
    type.Field("_pickContainerTag", &T::_pickContainerTag);
    type.Field("_dropContainerTag", &T::_dropContainerTag);
    type.Field("_followOffset", &T::_followOffset);
    type.Field("_dropOffset", &T::_dropOffset);
    type.Field("_anchorDirection", &T::_anchorDirection);
    type.Field("_pickOffset", &T::_pickOffset);
    type.Field("_forcepsDropOffset", &T::_forcepsDropOffset);
    type.Field("BeforeMovingForcepsPick", &T::BeforeMovingForcepsPick);
    type.Field("AfterMovingForcepsPick", &T::AfterMovingForcepsPick);
    type.Field("BeforeMovingForcepsDrop", &T::BeforeMovingForcepsDrop);
    type.Field("AfterMovingForcepsDrop", &T::AfterMovingForcepsDrop);
    type.Method("SetPickContainerTag", &T::SetPickContainerTag);
    type.Method("SetDropContainerTag", &T::SetDropContainerTag);
    // Registered by name so that scene data can call both reparenting steps from the move events.
    type.Method("SetHoldingObjectParentToForceps", &T::SetHoldingObjectParentToForceps);
    type.Method("SetHoldingObjectParentToDrop", &T::SetHoldingObjectParentToDrop);
}

}  // namespace Bakery
