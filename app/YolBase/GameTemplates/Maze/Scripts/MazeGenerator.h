#pragma once
#include <vector>

#include "app/YolBase/GameTemplates/Maze/Scripts/MazeSprites.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace YolBase::Core::GameTemplates::Maze {

class MazeTile;

// Owns a maze's grid of cells. Draw and Erase are the authoring modes (a drag links or unlinks
// the cells it crosses); in Play the child's drag may only follow authored links, and each cell
// reached shows a straight or corner piece of the pipe from the start cell to the drag's head.
class MazeGenerator : public engine::Behaviour {
public:
    enum class Mode { Draw = 0, Erase = 1, Play = 2 };
    // The direction of one step between two cells.
    enum class Orientation { Top = 0, Bottom = 1, Left = 2, Right = 3 };
    using MazeSprites = Maze::MazeSprites;

    engine::Event<MazeTile*> OnPointerDown;
    engine::Event<MazeTile*> OnPointerUp;
    engine::Event<MazeTile*> OnMazeStart;
    engine::Event<MazeTile*> OnMazeComplete;
    engine::Event<MazeTile*> OnCorrectTileEnter;
    engine::Event<MazeTile*> OnIncorrectTileEnter;
    // (from, to) for every accepted step in Play mode.
    engine::Event<MazeTile*, MazeTile*> OnTileChanged;
    MazeSprites _mazeTileTextures;
    engine::Ref<engine::Sprite> _startTileTexture;
    engine::Ref<engine::Sprite> _endTileTexture;
    engine::Color _mazeTileColor{1, 1, 1, 1};
    int _width = 0;         // cells
    int _height = 0;        // cells
    float _size = 1.0f;     // world units, at least 0.5
    float _spacing = 0.0f;  // world units between cells
    engine::Ref<engine::GameObject> _mazeParent;
    engine::Ref<engine::GameObject> _mazeTileTemplate;
    Mode _currentMode = Mode::Draw;
    // Row 0 is the bottom row; a built grid is appended here, so authoring starts from an empty list.
    std::vector<engine::Ref<MazeTile>> _mazeTiles;
    engine::Color _defaultColor{1, 1, 1, 1};
    std::vector<engine::Color> _highlightColors;

    void Start() override;

    // Modes above Play are ignored.
    void ChangeTool(int tool);
    void ResetMaze();
    // The start cell, the correct cells in order, the end cell. A maze that breaks its
    // invariants (start or end missing or repeated, no or several correct outlets, a loop)
    // raises engine::Error.
    std::vector<MazeTile*> GetCorrectTiles() const;
    void BuildGrid();
    void Tile_OnPointerDown(MazeTile* tile);
    void Tile_OnPointerUp(MazeTile* tile);
    void Tile_OnPointerEnter(MazeTile* tile);
    static Orientation GetOrientation(engine::Vector3 a, engine::Vector3 b);
    // The piece for the cell the pipe leaves by `step` after it entered by `entered`; a reversal
    // raises engine::ArgumentOutOfRangeError.
    engine::Sprite* PieceFor(Orientation step, Orientation entered) const;

    bool mazeCompleteInvoked() const { return _mazeCompleteInvoked; }
    bool isConnecting() const { return _startConnecting; }
    MazeTile* previousTile() const { return _previousTile.get(); }
    int colorIndex() const { return _colorIndex; }

private:
    void PlayPointerDown(MazeTile& tile);
    void PlayPointerEnter(MazeTile& tile);
    engine::Sprite* Straight(Orientation o) const;
    MazeTile* StartTile() const;

    int _colorIndex = 0;
    bool _startConnecting = false;
    engine::Ref<MazeTile> _previousTile;
    engine::Color _selectedColor;
    bool _hasStrokeColor = false;
    bool _mazeStartInvoked = false;
    bool _mazeCompleteInvoked = false;
    Orientation _previousOrientation = Orientation::Top;
    int _tileCheckListener = -1;
};

}  // namespace YolBase::Core::GameTemplates::Maze
