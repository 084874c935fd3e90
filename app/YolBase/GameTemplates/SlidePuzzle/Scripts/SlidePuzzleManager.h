#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace YolBase::Core::GameTemplates::SlidePuzzle {

// A picture cut into three pieces lying in three slots in the wrong order. Dropping a piece on
// another slot slides the pieces in between one slot towards the start; when piece 0 is left of
// x = 0 and piece 2 right of it the picture sparkles and the mini-game ends. Pieces are the touch
// kit's draggables and slots its containers; scene data binds each piece's press to
// Draggable_OnPointerDown and each slot's onHandleInteraction to Container_OnHandle.
class SlidePuzzleManager : public engine::Behaviour {
public:
    static constexpr float SLIDE_DURATION = 0.3333f;  // seconds

    engine::Ref<engine::Sprite> _sprite;
    // Index 0 = left part of the picture, 1 = middle, 2 = right; the first child of each shows it.
    std::vector<engine::Ref<engine::Transform>> _draggables;
    // The slot objects in slot order, expected to stand at `_positions`.
    std::vector<engine::Ref<engine::Transform>> _containers;
    engine::Ref<engine::SpriteRenderer> _shadow;
    engine::Ref<engine::GameObject> _finalImage;
    engine::Ref<engine::GameObject> _sparkleEffect;
    // World positions of the three slots.
    std::vector<engine::Vector3> _positions{{-3.39f, 0, 0}, {0, 0, 0}, {3.39f, 0, 0}};
    int _draggableIndex = 0;
    int _startContainerIndex = 0;
    int _endContainerIndex = 0;

    void Start() override;
    void SetupSprites();
    // Remembers the piece and its start slot, and hides that slot so it cannot take the piece back.
    void Draggable_OnPointerDown(int draggableIndex);
    // Locks the pieces, slides those between the start and `containerIndex`, and moves the held
    // piece to the slot; solved or not is decided when that move ends.
    void Container_OnHandle(int containerIndex);
    bool IsGameOver() const;

private:
    // Index of the entry of `points` nearest to `at`; the lower index wins a tie.
    static int Nearest(const std::vector<engine::Vector3>& points, engine::Vector3 at);
    std::vector<engine::Vector3> PiecePositions() const;
    void SetPiecesDraggable(bool value);
    void OnDraggedPieceSettled();
    bool _ended = false;
};

}  // namespace YolBase::Core::GameTemplates::SlidePuzzle
