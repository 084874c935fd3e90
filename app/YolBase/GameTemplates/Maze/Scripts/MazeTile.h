#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerEnterHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/math/Color.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace YolBase::Core::GameTemplates::Maze {

class MazeGenerator;

// One cell of a maze. Its authored links are directed: `_inlets` lead into it, `_outlets` lead
// on. It draws one piece of the pipe and hands every press, release and crossing to the
// generator on the parent of its parent.
class MazeTile : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerEnterHandler {
public:
    std::vector<engine::Ref<MazeTile>> _inlets;
    std::vector<engine::Ref<MazeTile>> _outlets;
    bool _isStartTile = false;
    bool _isEndTile = false;
    bool _isCorrectTile = false;
    bool IsTileEnabled = false;

    void Start() override;

    // Shows the cell tinted `color`; a null `picture` keeps the current one.
    void EnableTile(engine::Sprite* picture, engine::Color color);
    void DisableTile();
    // Empties both lists and restores the colour the cell started with.
    void ClearInletsAndOutlets();
    void AddInlets(MazeTile* tile);
    void AddOutlets(MazeTile* tile);
    const std::vector<engine::Ref<MazeTile>>& GetInlets() const { return _inlets; }
    const std::vector<engine::Ref<MazeTile>>& GetOutlets() const { return _outlets; }
    bool HasInlet(const MazeTile* tile) const;
    bool HasOutlet(const MazeTile* tile) const;
    engine::Color CurrentColor() const;
    void CurrentColor(engine::Color value);
    void SetColor(engine::Color color) { CurrentColor(color); }
    bool IsStartTile() const { return _isStartTile; }
    bool IsEndTile() const { return _isEndTile; }
    bool IsCorrectTile() const { return _isCorrectTile; }
    engine::Color defaultColor() const { return _defaultColor; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;

private:
    void FindParts();

    engine::Ref<MazeGenerator> _mazeGenerator;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Color _defaultColor{1, 1, 1, 1};
    bool _found = false;
};

}  // namespace YolBase::Core::GameTemplates::Maze
