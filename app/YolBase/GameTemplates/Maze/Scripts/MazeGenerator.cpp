/*
 * Turns the presses, crossings and releases that cells pass in into strokes, handled by the
 * current mode: editing strokes link, colour or clear cells, and play strokes extend or retract a
 * pipe. A press records _previousTile and may raise _startConnecting, crossings count only while
 * that flag is up and move _previousTile along, and a release lowers it. In play,
 * _previousOrientation keeps the direction that entered the pipe's head, because the head's final
 * piece is known only when the next step is taken.
 */
#include "app/YolBase/GameTemplates/Maze/Scripts/MazeGenerator.h"

#include <string>

#include "app/YolBase/GameTemplates/Maze/Scripts/MazeTile.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"

namespace YolBase::Core::GameTemplates::Maze {

namespace {
// Works on the squared distance over four channels, so colours less than 1e-5 apart are equal. One
// step of an 8-bit channel, about 0.0039, squares to about 1.5e-5 and still differs.
bool SameColor(engine::Color a, engine::Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
}  // namespace

void MazeGenerator::Start() {
    if (_currentMode == Mode::Draw || _currentMode == Mode::Erase) {
        BuildGrid();
    } else if (_currentMode == Mode::Play) {
        // Drops the listener of an earlier Start first, otherwise each step would raise its
        // correct or incorrect event twice.
        if (_tileCheckListener >= 0) OnTileChanged.RemoveListener(_tileCheckListener);
        // OnTileChanged also fires for steps back, so returning to a cell reports it as correct or
        // incorrect again.
        _tileCheckListener = OnTileChanged.AddListener(*this, [this](MazeTile*, MazeTile* to) {
            if (!to) return;
            if (to->IsCorrectTile())
                OnCorrectTileEnter.Invoke(to);
            else
                OnIncorrectTileEnter.Invoke(to);
        });
    }
}

void MazeGenerator::ChangeTool(int tool) {
    // The cast below checks nothing, so these bounds must be changed together with Mode.
    if (tool < 0 || tool > 2) return;
    _currentMode = Mode(tool);
}

void MazeGenerator::ResetMaze() {
    for (auto& tile : _mazeTiles)
        if (tile) tile->DisableTile();
}

void MazeGenerator::BuildGrid() {
    if (_width == 0 || _height == 0 || _size < 0.5f) {
        engine::Log::Error("Width and Height cannot be zero. And Size cannot be less than 0.5");
        return;
    }
    if (!_mazeParent || !_mazeTileTemplate) {
        engine::Log::Error(gameObject().name +
                           ": the maze needs _mazeParent and _mazeTileTemplate to build its grid");
        return;
    }
    engine::Transform& parent = _mazeParent->transform();
    for (engine::Transform* child : parent.children()) engine::Object::Destroy(&child->gameObject());
    const float pitch = _size + _spacing;
    for (int r = 0; r < _height; ++r) {
        for (int c = 0; c < _width; ++c) {
            // Centres the grid on zero. With _width 4, _size 1 and _spacing 0.5 the pitch is 1.5
            // and the columns lie at -2.25, -0.75, 0.75 and 2.25.
            const engine::Vector3 at(pitch * (1.0f - float(_width)) / 2 + pitch * float(c),
                                     pitch * (1.0f - float(_height)) / 2 + pitch * float(r), 0);
            // Cells must sit directly under _mazeParent, and that object directly under this
            // generator, because a cell looks for its generator two levels up.
            engine::GameObject& cell =
                engine::Object::Instantiate(*_mazeTileTemplate, at, engine::Quaternion::identity, &parent);
            cell.transform().SetLocalScale({_size, _size, _size});
            if (auto* tile = cell.GetComponent<MazeTile>()) _mazeTiles.emplace_back(tile);
        }
    }
}

// The vertical part is tested first, so a 45 degree step upwards, where up is about 0.71, gives
// Top. A step from (2, 0) to (0, 0) has up 0 and d.x -1 and gives Left. Coinciding points become a
// zero vector and fall through to Right.
MazeGenerator::Orientation MazeGenerator::GetOrientation(engine::Vector3 a, engine::Vector3 b) {
    const engine::Vector3 delta = b - a;
    const engine::Vector3 d = delta.magnitude() <= 1e-5f ? engine::Vector3() : delta.normalized();
    const float up = engine::Vector3::Dot(d, {0, 1, 0});
    if (up > 0.5f) return Orientation::Top;
    if (up <= -0.5f) return Orientation::Bottom;
    return -d.x > 0.5f ? Orientation::Left : Orientation::Right;
}

engine::Sprite* MazeGenerator::Straight(Orientation o) const {
    return (o == Orientation::Top || o == Orientation::Bottom) ? _mazeTileTextures.Vertical.get()
                                                               : _mazeTileTextures.Horizontal.get();
}

// A cell entered by a step to the Right was entered through its left side, so leaving it by Top
// must join left and top: row 0, column 3, BottomRight. The Orientation values are the indexes, so
// the table must keep the enum's order. The four null entries are the reversals.
engine::Sprite* MazeGenerator::PieceFor(Orientation step, Orientation entered) const {
    const MazeSprites& s = _mazeTileTextures;
    // Rows: the new step; columns: the step that entered the cell (Top, Bottom, Left, Right).
    const engine::Ref<engine::Sprite>* table[4][4] = {
        {&s.Vertical, nullptr, &s.BottomLeft, &s.BottomRight},
        {nullptr, &s.Vertical, &s.TopLeft, &s.TopRight},
        {&s.TopRight, &s.BottomRight, &s.Horizontal, nullptr},
        {&s.TopLeft, &s.BottomLeft, nullptr, &s.Horizontal},
    };
    const int row = int(step), column = int(entered);
    if (row < 0 || row > 3 || column < 0 || column > 3 || !table[row][column]) {
        throw engine::ArgumentOutOfRangeError("no pipe piece for a step " + std::to_string(row) +
                                              " after a step " + std::to_string(column));
    }
    return table[row][column]->get();
}

MazeTile* MazeGenerator::StartTile() const {
    for (const auto& tile : _mazeTiles)
        if (tile && tile->IsStartTile()) return tile.get();
    return nullptr;
}

// Follows, from the start, the single outlet of each cell that is marked correct. The start needs
// no such mark, but a separate end cell does, since it is found like any other step.
std::vector<MazeTile*> MazeGenerator::GetCorrectTiles() const {
    MazeTile* start = nullptr;
    MazeTile* end = nullptr;
    for (const auto& tile : _mazeTiles) {
        if (!tile) continue;
        if (tile->IsStartTile()) {
            if (start) throw engine::Error(gameObject().name + ": the maze has more than one start cell");
            start = tile.get();
        }
        if (tile->IsEndTile()) {
            if (end) throw engine::Error(gameObject().name + ": the maze has more than one end cell");
            end = tile.get();
        }
    }
    if (!start || !end)
        throw engine::Error(gameObject().name + ": the maze needs one start cell and one end cell");
    std::vector<MazeTile*> route{start};
    MazeTile* current = start;
    while (current != end) {
        // A route longer than the grid has come round a loop of correct cells.
        if (route.size() > _mazeTiles.size())
            throw engine::Error(gameObject().name +
                                ": the correct route loops and never reaches the end cell");
        MazeTile* next = nullptr;
        for (const auto& outlet : current->GetOutlets()) {
            if (!outlet || !outlet->IsCorrectTile()) continue;
            if (next)
                throw engine::Error(gameObject().name + ": cell " + current->gameObject().name +
                                    " has more than one correct outlet");
            next = outlet.get();
        }
        if (!next)
            throw engine::Error(gameObject().name + ": cell " + current->gameObject().name +
                                " has no correct outlet");
        route.push_back(next);
        current = next;
    }
    return route;
}

void MazeGenerator::Tile_OnPointerDown(MazeTile* tile) {
    if (!tile || _mazeCompleteInvoked) return;
    _previousTile = engine::Ref<MazeTile>(tile);
    switch (_currentMode) {
        case Mode::Draw:
            _startConnecting = true;
            // A cell in the default colour begins a stroke in the next highlight colour; a
            // coloured cell lends its own, so its path can be continued. With three colours,
            // _colorIndex 3 wraps to entry 0.
            if (SameColor(tile->CurrentColor(), _defaultColor)) {
                // Caught here because the modulo below would divide by zero. The stroke still
                // links cells, only without colouring them.
                if (_highlightColors.empty()) {
                    engine::Log::Error(gameObject().name +
                                       ": _highlightColors is empty; the stroke keeps the cells' colours");
                    _hasStrokeColor = false;
                } else {
                    _selectedColor = _highlightColors[size_t(_colorIndex) % _highlightColors.size()];
                    ++_colorIndex;
                    _hasStrokeColor = true;
                }
            } else {
                _selectedColor = tile->CurrentColor();
                _hasStrokeColor = true;
            }
            if (_hasStrokeColor) tile->SetColor(_selectedColor);
            break;
        case Mode::Erase:
            _startConnecting = true;
            tile->ClearInletsAndOutlets();
            break;
        case Mode::Play:
            PlayPointerDown(*tile);
            break;
    }
}

void MazeGenerator::PlayPointerDown(MazeTile& tile) {
    OnPointerDown.Invoke(&tile);
    if (!tile.IsStartTile() && !tile.IsTileEnabled) return;
    // A cell with a shown outlet is not the head of the pipe. Refusing it makes an interrupted
    // drag resume at the last cell, not midway.
    for (const auto& outlet : tile.GetOutlets())
        if (outlet && outlet->IsTileEnabled) return;
    _startConnecting = true;
    tile.EnableTile(_startTileTexture.get(), _mazeTileColor);
    if (!_mazeStartInvoked) {
        _mazeStartInvoked = true;
        OnMazeStart.Invoke(&tile);
    }
}

void MazeGenerator::Tile_OnPointerEnter(MazeTile* tile) {
    if (!tile || _mazeCompleteInvoked || !_startConnecting || tile == _previousTile.get()) return;
    MazeTile* previous = _previousTile.get();
    switch (_currentMode) {
        case Mode::Draw:
            if (previous) {
                // Both tests look for the same link in the opposite direction, so dragging back
                // does not add a reverse link. After a stroke from A to B, A has outlet B and B
                // has inlet A; going back to A then changes neither cell's lists.
                if (!previous->HasInlet(tile)) previous->AddOutlets(tile);
                if (!tile->HasOutlet(previous)) tile->AddInlets(previous);
            }
            if (_hasStrokeColor) tile->SetColor(_selectedColor);
            _previousTile = engine::Ref<MazeTile>(tile);
            break;
        case Mode::Erase:
            tile->ClearInletsAndOutlets();
            _previousTile = engine::Ref<MazeTile>(tile);
            break;
        case Mode::Play:
            PlayPointerEnter(*tile);
            break;
    }
}

// A hidden cell is a step forward and needs the previous cell among its inlets; a shown cell is a
// step back and needs it among its outlets. Any other crossing leaves _previousTile alone, so the
// drag can go on from the same head.
void MazeGenerator::PlayPointerEnter(MazeTile& tile) {
    MazeTile* previous = _previousTile.get();
    if (!previous) return;
    if (!tile.IsTileEnabled) {
        if (!tile.HasInlet(previous)) return;
        OnTileChanged.Invoke(previous, &tile);
        MazeTile* start = nullptr;
        for (const auto& inlet : tile.GetInlets())
            if (inlet && inlet->IsStartTile()) start = inlet.get();
        // The first step out of the start has no earlier direction to give PieceFor, so the start
        // cell keeps its own picture.
        if (start) {
            const Orientation o = GetOrientation(start->transform().position(), tile.transform().position());
            _previousOrientation = o;
            tile.EnableTile(Straight(o), _mazeTileColor);
        } else {
            MazeTile* shown = nullptr;
            for (const auto& inlet : tile.GetInlets()) {
                if (inlet && inlet->IsTileEnabled) {
                    shown = inlet.get();
                    break;
                }
            }
            // An accepted step always has its previous cell among the shown inlets.
            if (!shown) shown = previous;
            const Orientation o = GetOrientation(shown->transform().position(), tile.transform().position());
            // The previous cell was drawn straight while it was the head, and its exit is known
            // only now. Entered by Right and left by Top, it changes from Horizontal to
            // BottomRight. _previousOrientation must still hold the old direction here, so it is
            // updated afterwards.
            previous->EnableTile(PieceFor(o, _previousOrientation), _mazeTileColor);
            tile.EnableTile(Straight(o), _mazeTileColor);
            _previousOrientation = o;
        }
        _previousTile = engine::Ref<MazeTile>(&tile);
        if (tile.IsEndTile()) {
            tile.EnableTile(_endTileTexture.get(), _mazeTileColor);
            OnMazeComplete.Invoke(&tile);
            _mazeCompleteInvoked = true;
        }
        return;
    }
    if (!tile.HasOutlet(previous)) return;
    OnTileChanged.Invoke(previous, &tile);
    for (const auto& inlet : tile.GetInlets()) {
        if (inlet && inlet->IsTileEnabled) {
            // The cell stepped back onto is the head again, so its entry direction is worked out
            // anew; with the old one the next corner piece would be wrong.
            _previousOrientation = GetOrientation(inlet->transform().position(), tile.transform().position());
            break;
        }
    }
    previous->DisableTile();
    _previousTile = engine::Ref<MazeTile>(&tile);
}

void MazeGenerator::Tile_OnPointerUp(MazeTile* tile) {
    // A release without a running drag raises nothing, so a refused press in play has a down event
    // but no up event.
    if (!_startConnecting) return;
    _startConnecting = false;
    if (_currentMode != Mode::Play) return;
    OnPointerUp.Invoke(_previousTile.get());
    if (!tile || _mazeCompleteInvoked || !tile->IsEndTile()) return;
    // Completes the maze on a release over the end cell when entering it has not already done so.
    // One shown inlet is enough; the end cell itself need not be shown.
    for (const auto& inlet : tile->GetInlets()) {
        if (inlet && inlet->IsTileEnabled) {
            OnMazeComplete.Invoke(tile);
            _mazeCompleteInvoked = true;
            return;
        }
    }
}

// The numbers must agree with the enum values, which ChangeTool casts from and PieceFor uses as
// indexes.
ENGINE_REFLECT_ENUM(MazeGenerator::Mode, "YolBase.Core.GameTemplates.Maze.MazeGenerator.Mode",
                    {{"Draw", 0}, {"Erase", 1}, {"Play", 2}});
ENGINE_REFLECT_ENUM(MazeGenerator::Orientation, "YolBase.Core.GameTemplates.Maze.MazeGenerator.Orientation",
                    {{"Top", 0}, {"Bottom", 1}, {"Left", 2}, {"Right", 3}});

ENGINE_REFLECT(MazeSprites, "YolBase.Core.GameTemplates.Maze.MazeGenerator.MazeSprites") {
    type.Field("TopLeft", &MazeSprites::TopLeft);
    type.Field("TopRight", &MazeSprites::TopRight);
    type.Field("BottomLeft", &MazeSprites::BottomLeft);
    type.Field("BottomRight", &MazeSprites::BottomRight);
    type.Field("Horizontal", &MazeSprites::Horizontal);
    type.Field("Vertical", &MazeSprites::Vertical);
}

ENGINE_REFLECT(MazeGenerator, "YolBase.Core.GameTemplates.Maze.MazeGenerator") {
    using T = MazeGenerator;
    type.Base<engine::Behaviour>();
    type.Field("OnPointerDown", &T::OnPointerDown);
    type.Field("OnPointerUp", &T::OnPointerUp);
    type.Field("OnMazeStart", &T::OnMazeStart);
    type.Field("OnMazeComplete", &T::OnMazeComplete);
    type.Field("OnCorrectTileEnter", &T::OnCorrectTileEnter);
    type.Field("OnIncorrectTileEnter", &T::OnIncorrectTileEnter);
    type.Field("OnTileChanged", &T::OnTileChanged);
    type.Field("_mazeTileTextures", &T::_mazeTileTextures);
    type.Field("_startTileTexture", &T::_startTileTexture);
    type.Field("_endTileTexture", &T::_endTileTexture);
    type.Field("_mazeTileColor", &T::_mazeTileColor);
    type.Field("_width", &T::_width);
    type.Field("_height", &T::_height);
    type.Field("_size", &T::_size);
    type.Field("_spacing", &T::_spacing);
    type.Field("_mazeParent", &T::_mazeParent);
    type.Field("_mazeTileTemplate", &T::_mazeTileTemplate);
    type.Field("_currentMode", &T::_currentMode);
    type.Field("_mazeTiles", &T::_mazeTiles);
    type.Field("_defaultColor", &T::_defaultColor);
    type.Field("_highlightColors", &T::_highlightColors);
    type.Method("ChangeTool", &T::ChangeTool);
    type.Method("ResetMaze", &T::ResetMaze);
}

}  // namespace YolBase::Core::GameTemplates::Maze
