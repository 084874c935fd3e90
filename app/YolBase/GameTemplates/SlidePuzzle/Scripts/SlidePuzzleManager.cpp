/*
 * Runs a three-piece picture puzzle in which dropping a piece shifts the others along. A press
 * records the piece and the slot it came from, a drop on a slot locks input and starts the slides,
 * and the end of the held piece's move either unlocks the pieces or ends the game. No table of
 * which piece lies where is kept: the order is worked out from world positions each time, so
 * pieces must be at rest in their slots when a press arrives.
 */
#include "app/YolBase/GameTemplates/SlidePuzzle/Scripts/SlidePuzzleManager.h"

#include <limits>
#include <string>

#include "app/YolBase/Core/Scripts/MiniGame.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"
#include "app/YolBase/GameUtils/Scripts/Basic/SpriteRendererGroup.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenControl.h"

namespace YolBase::Core::GameTemplates::SlidePuzzle {
namespace tw = engine::tween;
using YolBase::GameUtils::Scripts::SpriteRendererGroup;
using YolBase::GameUtils::Scripts::Basic::Draggable;

void SlidePuzzleManager::Start() {
    // A wrong count is logged but does not stop the setup.
    if (_draggables.size() != 3 || _containers.size() != 3 || _positions.size() != 3)
        engine::Log::Error(gameObject().name +
                           ": a slide puzzle needs 3 pieces, 3 slots and 3 positions, got " +
                           std::to_string(_draggables.size()) + ", " + std::to_string(_containers.size()) +
                           " and " + std::to_string(_positions.size()));
    SetupSprites();
}

// Every piece gets the same whole sprite, as do the shadow and the final image. Missing pieces and
// pieces without a child are skipped.
void SlidePuzzleManager::SetupSprites() {
    for (auto& piece : _draggables) {
        if (!piece || piece->childCount() == 0) continue;
        if (auto* renderer = piece->GetChild(0).gameObject().GetComponent<engine::SpriteRenderer>())
            renderer->SetSprite(_sprite.get());
    }
    if (_shadow) _shadow->SetSprite(_sprite.get());
    if (_finalImage)
        if (auto* renderer = _finalImage->GetComponent<engine::SpriteRenderer>())
            renderer->SetSprite(_sprite.get());
}

// An empty list, or one with every point at infinity, also gives 0, so callers must check that the
// entry exists before using it.
int SlidePuzzleManager::Nearest(const std::vector<engine::Vector3>& points, engine::Vector3 at) {
    int best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < points.size(); ++i) {
        const float distance = engine::Vector3::Distance(points[i], at);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return best;
}

std::vector<engine::Vector3> SlidePuzzleManager::PiecePositions() const {
    std::vector<engine::Vector3> positions;
    for (const auto& piece : _draggables) {
        // A missing piece keeps its place so that indices still match _draggables. At infinite
        // distance it is never nearer than a real piece.
        positions.push_back(piece ? piece->position()
                                  : engine::Vector3(std::numeric_limits<float>::infinity(), 0, 0));
    }
    return positions;
}

// Serves as the input lock: off when a drop is accepted, on again when the held piece has settled
// without solving the puzzle. After a win it stays off.
void SlidePuzzleManager::SetPiecesDraggable(bool value) {
    for (auto& piece : _draggables)
        if (piece)
            if (auto* draggable = piece->gameObject().GetComponent<Draggable>())
                draggable->isDraggable = value;
}

void SlidePuzzleManager::Draggable_OnPointerDown(int draggableIndex) {
    if (draggableIndex < 0 || size_t(draggableIndex) >= _draggables.size() ||
        !_draggables[size_t(draggableIndex)])
        return;
    _draggableIndex = draggableIndex;
    // Read at the press, before the drag moves the piece. A piece resting at x = 3.39 gives slot
    // 2, so slots 0 and 1 are active and slot 2 is hidden; the same loop brings back the slot
    // hidden by the previous press.
    _startContainerIndex = Nearest(_positions, _draggables[size_t(draggableIndex)]->position());
    for (size_t i = 0; i < _containers.size(); ++i)
        if (_containers[i]) _containers[i]->gameObject().SetActive(int(i) != _startContainerIndex);
}

void SlidePuzzleManager::Container_OnHandle(int containerIndex) {
    if (containerIndex < 0 || size_t(containerIndex) >= _positions.size() ||
        size_t(containerIndex) >= _containers.size())
        return;
    // Locked before any tween starts, so that no piece can be picked up while it is sliding.
    SetPiecesDraggable(false);
    _endContainerIndex = containerIndex;
    engine::Log::Info(std::to_string(_endContainerIndex));
    engine::Log::Info(std::to_string(_startContainerIndex));

    // Every slide's piece is chosen from where the pieces lie now, before any of them moves.
    const std::vector<engine::Vector3> pieces = PiecePositions();
    const int step = _endContainerIndex > _startContainerIndex ? 1 : -1;
    // Each pass moves the piece at `next` back into slot `a`. From slot 0 to slot 2, the piece at
    // 1 goes to 0 and the piece at 2 goes to 1, which frees slot 2 for the held piece. From 2 to 0
    // the step is -1 and the pieces shift the other way. With equal slots the loop is empty and
    // just the held piece moves.
    for (int a = _startContainerIndex; a != _endContainerIndex; a += step) {
        const int next = a + step;
        const int piece = Nearest(pieces, _positions[size_t(next)]);
        if (_draggables[size_t(piece)] && _containers[size_t(a)])
            tw::MoveTo(*_draggables[size_t(piece)], _containers[size_t(a)]->position(), SLIDE_DURATION)
                .SetEase(tw::Ease::Linear)
                .SetLink(*this);
    }
    engine::Transform* dragged = _draggables[size_t(_draggableIndex)].get();
    if (!dragged) return;
    // Uses the same duration and easing as the slides, so all the pieces move in step. The win
    // check waits for this move because it reads positions.
    tw::MoveTo(*dragged, _positions[size_t(_endContainerIndex)], SLIDE_DURATION)
        .SetEase(tw::Ease::Linear)
        .SetLink(*this)
        .OnComplete([this] { OnDraggedPieceSettled(); });
}

void SlidePuzzleManager::OnDraggedPieceSettled() {
    // Done before the win check, so the held piece returns to the default layer whether or not the
    // puzzle is solved.
    if (engine::Transform* dragged = _draggables[size_t(_draggableIndex)].get())
        if (auto* group = dragged->gameObject().GetComponent<SpriteRendererGroup>())
            group->SetSortingLayer("Default");
    if (!IsGameOver()) {
        SetPiecesDraggable(true);
        return;
    }
    // The win sequence and EndGame run once at most.
    if (_ended) return;
    _ended = true;
    if (_sparkleEffect) _sparkleEffect->SetActive(true);
    if (engine::Transform* parent = _draggables[0] ? _draggables[0]->parent() : nullptr)
        tw::PunchScale(*parent, {0.1f, 0.1f, 0.1f}, 0.6666f, 1, 0.0f).SetLink(*this);
    // The callback captures its own reference to the image and so does not need `this`.
    engine::Ref<engine::GameObject> finalImage = _finalImage;
    tw::DelayedCall(
        SLIDE_DURATION,
        [finalImage] {
            if (finalImage) finalImage->SetActive(true);
        },
        false)
        .SetLink(*this);
    // Called straight away, while the final image is still waiting for its delay.
    if (auto* miniGame = gameObject().GetComponent<YolBase::Core::Scripts::MiniGame>())
        miniGame->EndGame(1.0f);
}

// Piece 1 needs no test: with slots at -3.39, 0 and 3.39, piece 0 on the left and piece 2 on the
// right leave it the middle. In the order 0, 2, 1 piece 2 stands at x = 0 and the strict
// comparison fails.
bool SlidePuzzleManager::IsGameOver() const {
    if (_draggables.size() < 3 || !_draggables[0] || !_draggables[2]) return false;
    return _draggables[0]->position().x < 0 && _draggables[2]->position().x > 0;
}

// The slot and piece indices of the current drag are left out, being state of a single move.
ENGINE_REFLECT(SlidePuzzleManager, "YolBase.Core.GameTemplates.SlidePuzzle.SlidePuzzleManager") {
    using T = SlidePuzzleManager;
    type.Base<engine::Behaviour>();
    type.Field("_sprite", &T::_sprite);
    type.Field("_draggables", &T::_draggables);
    type.Field("_containers", &T::_containers);
    type.Field("_shadow", &T::_shadow);
    type.Field("_finalImage", &T::_finalImage);
    type.Field("_sparkleEffect", &T::_sparkleEffect);
    type.Field("_positions", &T::_positions);
    type.Method("SetupSprites", &T::SetupSprites);
    type.Method("Draggable_OnPointerDown", &T::Draggable_OnPointerDown);
    type.Method("Container_OnHandle", &T::Container_OnHandle);
}

}  // namespace YolBase::Core::GameTemplates::SlidePuzzle
