/*
 * Builds a jigsaw from the Container and Draggable components found under the object and lets a
 * Counter decide when it is solved. Start pairs slot i with piece i, sets the counter's target and
 * adds the listeners, and OnGameInit later slides the parked pieces in. Each piece a slot takes
 * adds one to the counter, and its target event swaps the pieces for the whole picture and ends
 * the mini game. While a piece is held, the outline of its slot is shown.
 */
#include "app/YolBase/GameTemplates/JigsawPuzzleRandom/Scripts/JigsawRandomGameManager.h"

#include <string>

#include "app/YolBase/Core/Scripts/MiniGame.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Counter.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenControl.h"

namespace YolBase::Core::GameTemplates::JigsawPuzzleRandom {
namespace tw = engine::tween;
using YolBase::GameUtils::Scripts::Counter;
using YolBase::GameUtils::Scripts::Basic::Container;
using YolBase::GameUtils::Scripts::Basic::Draggable;

namespace {
// Gives null both for a slot that is gone and for one without a sprite renderer, so callers need a
// single test.
engine::SpriteRenderer* SlotOutline(const engine::Ref<Container>& slot) {
    return slot ? slot->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
}
}  // namespace

void JigsawRandomGameManager::Start() {
    _slots.clear();
    _pieces.clear();
    for (Container* slot : gameObject().GetComponentsInChildren<Container>(true)) _slots.emplace_back(slot);
    for (Draggable* piece : gameObject().GetComponentsInChildren<Draggable>(true))
        _pieces.emplace_back(piece);
    auto* counter = gameObject().GetComponent<Counter>();
    if (!counter) {
        engine::Log::Error(gameObject().name + ": the jigsaw needs a Counter on its object");
        return;
    }
    // Pairing is by index alone, so the piece loop below may read _slots[i] only because the two
    // sizes are equal here.
    if (_slots.size() != _pieces.size()) {
        engine::Log::Error(gameObject().name + ": the jigsaw has " + std::to_string(_slots.size()) +
                           " slots but " + std::to_string(_pieces.size()) +
                           " pieces; each slot needs its piece");
        return;
    }
    // One point per slot: with 9 slots the target is 9, reached when the ninth piece is taken.
    counter->targetValue = int(_slots.size());
    for (auto& slot : _slots) {
        // The piece is locked before the count goes up, so it cannot be dragged out and counted
        // again. The count rises even when no piece is passed or it has no Draggable.
        slot->onHandleInteraction.AddListener(
            *this, [counter = engine::Ref<Counter>(counter)](engine::Transform* piece) {
                if (piece)
                    if (auto* draggable = piece->gameObject().GetComponent<Draggable>())
                        draggable->isDraggable = false;
                if (counter) counter->IncreaseValueBy(1);
            });
    }
    for (size_t i = 0; i < _pieces.size(); ++i) {
        engine::Ref<Draggable> piece = _pieces[i];
        // Parks the piece 0.1 s after Start. OnGameInit holds its first slide back for 1 s, so the
        // pieces are parked in time even if it is called right away. Only x changes, and it is
        // read back at that moment, so the piece keeps its current y and z.
        tw::DelayedCall(
            0.1f,
            [piece] {
                if (!piece) return;
                engine::Vector3 local = piece->transform().localPosition();
                local.x = PARKED_X;
                piece->transform().SetLocalPosition(local);
            },
            false)
            .SetLink(*this);
        engine::Ref<Container> slot = _slots[i];
        piece->onPointerDownEvent.AddListener(*this, [slot] {
            if (auto* outline = SlotOutline(slot)) outline->SetEnabled(true);
        });
        piece->onPointerUpEvent.AddListener(*this, [slot] {
            if (auto* outline = SlotOutline(slot)) outline->SetEnabled(false);
        });
    }
    // White at full opacity shows the sprite in its own colours. The pieces are hidden because the
    // whole picture now takes their place.
    counter->onTargetReached.AddListener(*this, [this](int) {
        if (auto* picture = gameObject().GetComponent<engine::SpriteRenderer>())
            picture->color = {1, 1, 1, 1};
        for (auto& piece : _pieces)
            if (piece) piece->gameObject().SetActive(false);
        if (auto* miniGame = gameObject().GetComponent<YolBase::Core::Scripts::MiniGame>())
            miniGame->EndGame(2.0f);
    });
}

// Slides each piece to local x 0 and leaves y and z alone. The stagger is 0.2 s per piece: the
// fourth (i = 3) starts at 1.6 s and arrives at 2.26 s.
void JigsawRandomGameManager::OnGameInit() {
    for (size_t i = 0; i < _pieces.size(); ++i) {
        if (!_pieces[i]) continue;
        tw::LocalMoveX(_pieces[i]->transform(), 0.0f, 0.66f)
            .SetEase(tw::Ease::OutBack)
            .SetDelay(1.0f + 0.2f * float(i))
            .SetLink(*this);
    }
}

// No fields are registered, since Start finds the slots, the pieces and the counter by itself.
ENGINE_REFLECT(JigsawRandomGameManager,
               "YolBase.Core.GameTemplates.JigsawPuzzleRandom.JigsawRandomGameManager") {
    type.Base<engine::Behaviour>();
    type.Method("OnGameInit", &JigsawRandomGameManager::OnGameInit);
}

}  // namespace YolBase::Core::GameTemplates::JigsawPuzzleRandom
