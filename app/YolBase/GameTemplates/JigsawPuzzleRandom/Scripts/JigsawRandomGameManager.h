#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace YolBase::GameUtils::Scripts {
class Counter;
}
namespace YolBase::GameUtils::Scripts::Basic {
class Container;
class Draggable;
}  // namespace YolBase::GameUtils::Scripts::Basic

namespace YolBase::Core::GameTemplates::JigsawPuzzleRandom {

// The random-region jigsaw: the slots (containers) and pieces (draggables) among the object's
// children pair up in child order. Pieces park at the side, slide in on OnGameInit, and lock in
// their own slot; when the Counter on this object reaches the slot count the picture shows in
// full and the MiniGame, when present, ends 2 s later. Needs a Counter and a sprite renderer on
// its object.
class JigsawRandomGameManager : public engine::Behaviour {
public:
    // Local x of a parked piece, off the picture.
    static constexpr float PARKED_X = 2.25f;

    void Start() override;
    void OnGameInit();

private:
    std::vector<engine::Ref<YolBase::GameUtils::Scripts::Basic::Container>> _slots;
    std::vector<engine::Ref<YolBase::GameUtils::Scripts::Basic::Draggable>> _pieces;
};

}  // namespace YolBase::Core::GameTemplates::JigsawPuzzleRandom
