/*
 * Carries one item at a time from its place to a drop container or back again. The draggable's tag
 * decides which containers are offered: a press sets the pick tag, taking an item sets the drop
 * tag, and the end of the carry restores the pick tag. `_holdingObjectTransform` stays set until
 * the item's final move completes, so nothing else can be picked up during that move.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/HoverAction/ForcepsHoverAction.h"

#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SortingLayers.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"

namespace YolBase::GameUtils::Scripts::Basic::HoverAction {
namespace tw = engine::tween;

namespace {
engine::Bounds TouchBounds(const Scripts::Entity& entity) {
    engine::Collider2D* touch = entity.GetTouchCollider();
    // Without a touch collider the entity counts as a point at its position, which HoldOffset
    // handles as zero width and height.
    return touch ? touch->bounds() : engine::Bounds(entity.transform().position(), {0, 0, 0});
}
}  // namespace

void ForcepsHoverAction::OnPointerDown(Draggable& draggable) {
    draggable.tagToCompare = pickContainerTag;
}

engine::Vector3 ForcepsHoverAction::HoldOffset(const engine::Bounds& d, engine::Vector3 pd,
                                               const engine::Bounds& c, engine::Vector3 pc) const {
    // Edges are taken relative to each object's own position, so colliders that are off centre
    // still meet edge to edge. Tongs at x 10 spanning 9 to 11 and an item at 4.5 spanning 4.5 to
    // 5.5 give left = -1 - 1 = -2: the item then covers -2 to -1 and touches the tongs' left edge
    // at -1. On the other side right = 1 - 0 = 1.
    const float left = (d.min().x - pd.x) - (c.max().x - pc.x);
    const float right = (d.max().x - pd.x) - (c.min().x - pc.x);
    const float top = (d.max().y - pd.y) - (c.min().y - pc.y);
    const float bottom = (d.min().y - pd.y) - (c.max().y - pc.y);
    using A = Draggable::AnchorDirection;
    switch (anchorDirection) {
        case A::TopLeft:
            return {left, top, 0};
        case A::TopCenter:
            return {0, top, 0};
        case A::TopRight:
            return {right, top, 0};
        case A::MiddleLeft:
            return {left, 0, 0};
        case A::MiddleCenter:
            return {0, 0, 0};
        case A::MiddleRight:
            return {right, 0, 0};
        case A::BottomLeft:
            return {left, bottom, 0};
        case A::BottomCenter:
            return {0, bottom, 0};
        case A::BottomRight:
            return {right, bottom, 0};
    }
    throw engine::ArgumentOutOfRangeError("anchorDirection: unknown Draggable.AnchorDirection " +
                                          std::to_string(int(anchorDirection)));
}

void ForcepsHoverAction::OnDrag(Draggable& draggable, Container& container) {
    // While an item is held the hovered containers are drop targets, which must not be picked up
    // themselves.
    if (_holdingObjectTransform) return;
    draggable.tagToCompare = dropContainerTag;

    engine::Transform& item = container.transform();
    _holdingObjectTransform = engine::Ref<engine::Transform>(item);
    // Parent and world position are saved before the reparenting below, since a missed drop needs
    // both to send the item back.
    _holdingObjectParentTransform = engine::Ref<engine::Transform>(item.parent());
    _holdingObjectInitialPosition = item.position();
    const engine::Vector3 itemPosition = item.position();
    const engine::Vector3 tongsPosition = draggable.transform().position();
    const engine::Bounds itemBounds = TouchBounds(container);
    const engine::Bounds tongsBounds = TouchBounds(draggable);
    item.SetParent(&draggable.transform(), true);
    engine::Vector3 offset = HoldOffset(tongsBounds, tongsPosition, itemBounds, itemPosition);
    item.SetLocalPosition({offset.x + followOffset.x, offset.y + followOffset.y, followOffset.z});

    if (!ChangesSortingLayer()) return;
    Scripts::SpriteRendererGroup* group = item.gameObject().GetComponent<Scripts::SpriteRendererGroup>();
    if (!group) {
        group = &item.gameObject().AddComponent<Scripts::SpriteRendererGroup>();
        group->PopulateSpriteRenderersWithChildren();
    }
    _spriteRendererGroup = engine::Ref<Scripts::SpriteRendererGroup>(group);
    // Must be read before the layer is changed, or the release would put back "Selection".
    _prevSortingLayer = group->SortingLayer();
    group->SetSortingLayer(Scripts::SortingLayers::Selection);
}

void ForcepsHoverAction::OnPointerUp(Draggable& draggable, Container* container) {
    // Done before the move starts, so the item already travels on its own layer. The group is null
    // until an item has been taken.
    if (ChangesSortingLayer() && _spriteRendererGroup)
        _spriteRendererGroup->SetSortingLayer(_prevSortingLayer);
    engine::Transform* held = _holdingObjectTransform.get();
    // A press and release without a drag event in between holds nothing: nothing to drop.
    if (!held) return;

    engine::Ref<Draggable> tongs(draggable);
    // Runs when the item's move ends. The tongs are held by a Ref and tested, as they may be gone
    // by then.
    auto release = [this, tongs](bool restoreTag) {
        _holdingObjectTransform = {};
        if (restoreTag && tongs) tongs->tagToCompare = pickContainerTag;
    };
    if (container) {
        held->SetParent(&container->transform(), true);
        // `dropOffset` is local to the container, hence the local move after reparenting. SetLink
        // ties the move to this behaviour, whose fields the callback writes.
        tw::LocalMoveTo(*held, dropOffset, MOVE_SECONDS)
            .SetEase(tw::Ease::InOutSine)
            .SetLink(*this)
            .OnComplete([release] { release(true); });
        // The same duration as the item's move, so the tongs are on their way back while the item
        // lands.
        draggable.ResetPosition(Draggable::ObjectResetType::ResetPosition, MOVE_SECONDS);
        return;
    }
    // The tag returns to picking at once here, while after an accepted drop it waits for the
    // landing.
    draggable.tagToCompare = pickContainerTag;
    held->SetParent(_holdingObjectParentTransform.get(), true);
    // A world-space move, because the start position was saved in world coordinates.
    tw::MoveTo(*held, _holdingObjectInitialPosition, MOVE_SECONDS)
        .SetEase(tw::Ease::InOutSine)
        .SetLink(*this)
        .OnComplete([release] { release(false); });
}

ENGINE_REFLECT(ForcepsHoverAction, "YolBase.GameUtils.Scripts.Basic.HoverAction.ForcepsHoverAction") {
    using T = ForcepsHoverAction;
    type.Base<HoverAction>();
    type.Field("pickContainerTag", &T::pickContainerTag);
    type.Field("dropContainerTag", &T::dropContainerTag);
    type.Field("followOffset", &T::followOffset);
    type.Field("dropOffset", &T::dropOffset);
    type.Field("anchorDirection", &T::anchorDirection);
}

}  // namespace YolBase::GameUtils::Scripts::Basic::HoverAction
