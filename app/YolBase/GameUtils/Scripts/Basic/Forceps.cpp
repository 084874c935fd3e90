/*
 * Places a held item beside the tongs by collider sizes alone. Picking up, dropping and returning
 * are inherited, and the base calls HoldOffset at pick-up.
 */
#include "app/YolBase/GameUtils/Scripts/Basic/Forceps.h"

#include "engine/reflect/TypeRegistry.h"

namespace YolBase::GameUtils::Scripts {

// Both positions are ignored, so edges meet exactly only if each collider is centred on its
// object. Tongs 2 x 4 and an item 1 x 2 give a = 1.5 and b = 3, so TopLeft yields (-1.5, 3, 0).
engine::Vector3 Forceps::HoldOffset(const engine::Bounds& tongs, engine::Vector3, const engine::Bounds& item,
                                    engine::Vector3) const {
    const float a = (tongs.size().x + item.size().x) / 2;
    const float b = (tongs.size().y + item.size().y) / 2;
    using A = Basic::Draggable::AnchorDirection;
    switch (anchorDirection) {
        case A::TopLeft:
            return {-a, b, 0};
        case A::TopCenter:
            return {0, b, 0};
        case A::TopRight:
            return {a, b, 0};
        case A::MiddleLeft:
            return {-a, 0, 0};
        case A::MiddleCenter:
            return {0, 0, 0};
        case A::MiddleRight:
            return {a, 0, 0};
        case A::BottomLeft:
            return {-a, -b, 0};
        case A::BottomCenter:
            return {0, -b, 0};
        case A::BottomRight:
            return {a, -b, 0};
    }
    // Reached only when the field holds a number outside the enum.
    throw engine::ArgumentOutOfRangeError("anchorDirection: unknown Draggable.AnchorDirection " +
                                          std::to_string(int(anchorDirection)));
}

ENGINE_REFLECT(Forceps, "YolBase.GameUtils.Scripts.Forceps") {
    type.Base<Basic::HoverAction::ForcepsHoverAction>();
}

}  // namespace YolBase::GameUtils::Scripts
