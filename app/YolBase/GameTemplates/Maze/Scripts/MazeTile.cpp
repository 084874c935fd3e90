/*
 * Keeps a cell's picture, colour and links, and passes its pointer events to the generator, which
 * decides what they mean. FindParts looks up the generator and the renderer on first use, so the
 * cell works whether Start or another call comes first. Without a renderer the cell still keeps
 * its links and its IsTileEnabled state, but draws nothing.
 */
#include "app/YolBase/GameTemplates/Maze/Scripts/MazeTile.h"

#include <algorithm>

#include "app/YolBase/GameTemplates/Maze/Scripts/MazeGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace YolBase::Core::GameTemplates::Maze {

void MazeTile::Start() {
    FindParts();
}

void MazeTile::FindParts() {
    if (_found) return;
    // Set before the lookups, so a failed lookup is not repeated. The cell must therefore already
    // be in place, two levels below its generator, at the first call.
    _found = true;
    engine::Transform* parent = transform().parent();
    engine::Transform* grand = parent ? parent->parent() : nullptr;
    if (grand) _mazeGenerator = engine::Ref<MazeGenerator>(grand->gameObject().GetComponent<MazeGenerator>());
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) {
        _spriteRenderer = engine::Ref<engine::SpriteRenderer>(renderer);
        // Taken before this class tints the renderer, so that ClearInletsAndOutlets has the
        // original colour to go back to.
        _defaultColor = renderer->color;
    }
}

void MazeTile::EnableTile(engine::Sprite* picture, engine::Color color) {
    FindParts();
    IsTileEnabled = true;
    if (auto* renderer = _spriteRenderer.get()) {
        renderer->SetEnabled(true);
        renderer->color = color;
        if (picture) renderer->SetSprite(picture);
    }
}

void MazeTile::DisableTile() {
    FindParts();
    IsTileEnabled = false;
    if (auto* renderer = _spriteRenderer.get()) renderer->SetEnabled(false);
}

void MazeTile::ClearInletsAndOutlets() {
    FindParts();
    _inlets.clear();
    _outlets.clear();
    CurrentColor(_defaultColor);
}

bool MazeTile::HasInlet(const MazeTile* tile) const {
    return std::any_of(_inlets.begin(), _inlets.end(), [tile](const auto& t) { return t.get() == tile; });
}

bool MazeTile::HasOutlet(const MazeTile* tile) const {
    return std::any_of(_outlets.begin(), _outlets.end(), [tile](const auto& t) { return t.get() == tile; });
}

void MazeTile::AddInlets(MazeTile* tile) {
    if (tile && !HasInlet(tile)) _inlets.emplace_back(tile);
}

void MazeTile::AddOutlets(MazeTile* tile) {
    // Dropping repeats matters to GetCorrectTiles, which would count the same correct cell listed
    // twice as two outlets and throw.
    if (tile && !HasOutlet(tile)) _outlets.emplace_back(tile);
}

// Being const, this cannot call FindParts, so before the first lookup it asks the object for its
// renderer directly.
engine::Color MazeTile::CurrentColor() const {
    if (auto* renderer = _spriteRenderer.get()) return renderer->color;
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) return renderer->color;
    return _defaultColor;
}

void MazeTile::CurrentColor(engine::Color value) {
    FindParts();
    if (auto* renderer = _spriteRenderer.get()) renderer->color = value;
}

void MazeTile::OnPointerDown(engine::PointerEventData&) {
    FindParts();
    // A cell that found no generator drops its pointer events.
    if (auto* generator = _mazeGenerator.get()) generator->Tile_OnPointerDown(this);
}

void MazeTile::OnPointerUp(engine::PointerEventData&) {
    FindParts();
    if (auto* generator = _mazeGenerator.get()) generator->Tile_OnPointerUp(this);
}

void MazeTile::OnPointerEnter(engine::PointerEventData&) {
    FindParts();
    if (auto* generator = _mazeGenerator.get()) generator->Tile_OnPointerEnter(this);
}

ENGINE_REFLECT(MazeTile, "YolBase.Core.GameTemplates.Maze.MazeTile") {
    using T = MazeTile;
    type.Base<engine::Behaviour>();
    type.Field("_inlets", &T::_inlets);
    type.Field("_outlets", &T::_outlets);
    type.Field("_isStartTile", &T::_isStartTile);
    type.Field("_isEndTile", &T::_isEndTile);
    type.Field("_isCorrectTile", &T::_isCorrectTile);
    type.Method("DisableTile", &T::DisableTile);
    type.Method("ClearInletsAndOutlets", &T::ClearInletsAndOutlets);
}

}  // namespace YolBase::Core::GameTemplates::Maze
