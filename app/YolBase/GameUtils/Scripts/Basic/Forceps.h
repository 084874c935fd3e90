#pragma once
#include "app/YolBase/GameUtils/Scripts/Basic/HoverAction/ForcepsHoverAction.h"

namespace YolBase::GameUtils::Scripts {

// The older tongs: the same pick, drop and return, with the held item placed by sizes (half the
// summed widths or heights from the centre) rather than by edges, and no sorting-layer change.
class Forceps : public Basic::HoverAction::ForcepsHoverAction {
protected:
    engine::Vector3 HoldOffset(const engine::Bounds& tongs, engine::Vector3 tongsPosition,
                               const engine::Bounds& item, engine::Vector3 itemPosition) const override;
    bool ChangesSortingLayer() const override { return false; }
};

}  // namespace YolBase::GameUtils::Scripts
