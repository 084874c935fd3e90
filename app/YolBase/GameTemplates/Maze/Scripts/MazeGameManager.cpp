/*
 * Sets up one maze out of a list, follows its play and runs the ending. Awake places the maze with
 * its start and end objects and passes the generator's events on through events of its own, and
 * Start grows the maze in from nothing. When the generator reports completion, either the mini
 * game ends with sparkle and sound, or a runner travels along the correct tiles between
 * _onMovementStart and _onMovementEnd. If the maze or its generator is missing, _refused keeps
 * Start from growing it in.
 */
#include "app/YolBase/GameTemplates/Maze/Scripts/MazeGameManager.h"

#include <cmath>
#include <string>

#include "app/YolBase/Core/Scripts/MiniGame.h"
#include "app/YolBase/GameTemplates/Maze/Scripts/MazeGenerator.h"
#include "app/YolBase/GameTemplates/Maze/Scripts/MazeTile.h"
#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TransformTweens.h"

namespace YolBase::Core::GameTemplates::Maze {
namespace tw = engine::tween;

namespace {
// Leaves z out, so objects on different depth layers compare by what is seen on screen: (0, 0, 5)
// to (3, 4, 0) is 5.
float PlanarDistance(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}
}  // namespace

// A dormant object serves as a template and is copied under this transform; any other is used
// where it stands. Callers must go on with the returned object, which may be the copy and not the
// reference, and is null for an empty reference.
engine::GameObject* MazeGameManager::Place(const engine::Ref<engine::GameObject>& reference) {
    engine::GameObject* object = reference.get();
    if (!object) return nullptr;
    if (object->IsDormant()) return &engine::Object::Instantiate(*object, &transform());
    return object;
}

void MazeGameManager::Awake() {
    // The order matters: the sign is tested before the cast, which would turn -1 into a huge
    // index, and the range before the element is read.
    if (_mazeIndex < 0 || size_t(_mazeIndex) >= _mazeObjects.size() || !_mazeObjects[size_t(_mazeIndex)]) {
        engine::Log::Error(gameObject().name + ": no maze at _mazeIndex " + std::to_string(_mazeIndex));
        _refused = true;
        return;
    }
    engine::GameObject* maze = Place(_mazeObjects[size_t(_mazeIndex)]);
    _mazeTransform = engine::Ref<engine::GameObject>(maze);
    // Read before GrowInRoutine sets the scale to 0; this is the size OnGameInit grows back to.
    _initialScale = maze->transform().localScale();
    Place(_startObject);
    // Kept for the end of the run, when the runner turns towards this point.
    if (engine::GameObject* end = Place(_endObject)) _endObjectPosition = end->transform().position();
    auto* generator = maze->GetComponent<MazeGenerator>();
    if (!generator) {
        engine::Log::Error(maze->name + ": the maze has no MazeGenerator");
        _refused = true;
        return;
    }
    _mazeGenerator = engine::Ref<MazeGenerator>(generator);
    // This listener starts the ending. A second one on the same event, below, only passes it on to
    // outside listeners.
    generator->OnMazeComplete.AddListener(*this, [this](MazeTile* tile) { OnGameComplete(tile); });
    generator->OnPointerDown.AddListener(*this, [this](MazeTile* t) { OnPointerDown.Invoke(t); });
    generator->OnPointerUp.AddListener(*this, [this](MazeTile* t) { OnPointerUp.Invoke(t); });
    generator->OnMazeStart.AddListener(*this, [this](MazeTile* t) { OnMazeStart.Invoke(t); });
    generator->OnMazeComplete.AddListener(*this, [this](MazeTile* t) { OnMazeComplete.Invoke(t); });
    generator->OnCorrectTileEnter.AddListener(*this, [this](MazeTile* t) { OnCorrectTileEnter.Invoke(t); });
    generator->OnIncorrectTileEnter.AddListener(*this,
                                                [this](MazeTile* t) { OnIncorrectTileEnter.Invoke(t); });
    generator->OnTileChanged.AddListener(*this,
                                         [this](MazeTile* a, MazeTile* b) { OnTileChanged.Invoke(a, b); });
}

void MazeGameManager::Start() {
    // Written as a negated comparison so that NaN is caught too. The maze still grows in and can
    // be played; only the run at the end is dropped.
    if (_moveObjectOnMaze && !(_moveSpeed > 0.0f))
        engine::Log::Error(gameObject().name + ": _moveSpeed must be above 0 (it is " +
                           std::to_string(_moveSpeed) + "); the runner will not move");
    if (_refused) return;
    StartRoutine(GrowInRoutine());
}

// The maze is invisible at scale 0 for 0.33 s and then grows for 0.5 s. The second wait is as long
// as the growth, so the indicator starts to follow tiles at about 0.83 s, when they stand at their
// full-size positions; during the growth they would still be closer together.
engine::Routine MazeGameManager::GrowInRoutine() {
    if (_mazeTransform) _mazeTransform->transform().SetLocalScale({0, 0, 0});
    co_await engine::WaitForSeconds(0.33f);
    OnGameInit();
    if (!_indicator) co_return;
    co_await engine::WaitForSeconds(0.5f);
    OnTileChanged.AddListener(*this, [this](MazeTile*, MazeTile* to) {
        if (_indicator && to) _indicator->transform().SetPosition(to->transform().position());
    });
}

void MazeGameManager::OnGameInit() {
    if (!_mazeTransform) return;
    tw::ScaleTo(_mazeTransform->transform(), _initialScale, 0.5f).SetEase(tw::Ease::OutBack).SetLink(*this);
}

// With a runner, the sparkle, the sound and EndGame are all skipped here, and _onMovementEnd is
// the signal that the run is over.
void MazeGameManager::OnGameComplete(MazeTile*) {
    if (_moveObjectOnMaze) {
        StartRoutine(MoveObjectRoutine());
        return;
    }
    if (_sparkleParticle) _sparkleParticle->Play();
    if (_gameOverSound)
        if (auto* audio = Zavrin::Modules::AudioHandler::AudioHandler::Instance())
            audio->PlaySound(_gameOverSound.get());
    if (auto* miniGame = gameObject().GetComponent<YolBase::Core::Scripts::MiniGame>()) miniGame->EndGame();
}

void MazeGameManager::Face(engine::Transform& runner, engine::Vector3 from, engine::Vector3 to) {
    // Points this close give no usable direction, so the runner keeps its heading and does not
    // snap to 0 degrees.
    if (PlanarDistance(from, to) <= 1e-5f) return;
    // atan2 covers all four quadrants, and the factor turns radians into degrees. From (0, 0) to
    // (0, 2) it gives 90, so an unrotated runner is taken to face right.
    const float degrees = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
    runner.SetEulerAngles({0, 0, degrees});
}

engine::Routine MazeGameManager::MoveObjectRoutine() {
    _onMovementStart.Invoke();
    engine::GameObject* runnerObject = Place(_objectToMoveTemplate);
    std::vector<MazeTile*> route;
    // An error from the route search is logged and leaves the route empty, which the length test
    // below then handles like any route that is too short.
    try {
        if (_mazeGenerator) route = _mazeGenerator->GetCorrectTiles();
    } catch (const engine::Error& error) {
        engine::Log::Error(std::string(error.what()));
    }
    // Guards the divisions by _moveSpeed and the reads of points[0] and points[1] below. A bad
    // speed is not logged here because Start has already done so. _onMovementEnd is still raised,
    // so whatever waits for the run to finish goes on.
    if (!runnerObject || route.size() < 2 || !(_moveSpeed > 0.0f)) {
        if (!runnerObject)
            engine::Log::Error(gameObject().name + ": no object to run along the maze");
        else if (route.size() < 2)
            engine::Log::Error(gameObject().name +
                               ": the correct route has fewer than two cells; nothing to run along");
        _onMovementEnd.Invoke();
        co_return;
    }
    // Held as a Ref because the runner may be destroyed during the waits below. The tile positions
    // are copied before the first wait, so the run no longer needs the tiles.
    engine::Ref<engine::Transform> runner(runnerObject->transform());
    std::vector<engine::Vector3> points;
    for (MazeTile* tile : route) points.push_back(tile->transform().position());

    // Time is distance over speed: 3 units at speed 2 take 1.5 s. With a start delay of 0.5 s the
    // wait below lasts 2 s, because the tween begins only after its delay.
    const float firstLeg = PlanarDistance(runner->position(), points[0]) / _moveSpeed;
    tw::MoveTo(*runner, points[0], firstLeg)
        .SetEase(tw::Ease::Linear)
        .SetDelay(_moveStartDelay)
        .SetLink(*this);
    co_await engine::WaitForSeconds(firstLeg + _moveStartDelay);
    // Cells are evenly spaced, so every step takes the first one's time.
    const float step = PlanarDistance(points[0], points[1]) / _moveSpeed;
    // Each pass covers one leg, so 5 points make 4 moves. The runner turns first and then moves,
    // which puts the turn at the corner of the route. If it has been destroyed meanwhile, the
    // routine stops there.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (!runner) co_return;
        if (_rotateObject) Face(*runner, points[i], points[i + 1]);
        tw::MoveTo(*runner, points[i + 1], step).SetEase(tw::Ease::Linear).SetLink(*this);
        co_await engine::WaitForSeconds(step);
    }
    // The route ends on its last tile, so this final turn points the runner from there towards the
    // end object.
    if (runner && _rotateObject) Face(*runner, runner->position(), _endObjectPosition);
    _onMovementEnd.Invoke();
}

// What Awake works out, such as _initialScale, _mazeTransform and _refused, is not registered; the
// settings and the forwarded events are.
ENGINE_REFLECT(MazeGameManager, "YolBase.Core.GameTemplates.Maze.MazeGameManager") {
    using T = MazeGameManager;
    type.Base<engine::Behaviour>();
    type.Field("_mazeIndex", &T::_mazeIndex);
    type.Field("_mazeObjects", &T::_mazeObjects);
    type.Field("_startObject", &T::_startObject);
    type.Field("_endObject", &T::_endObject);
    type.Field("_sparkleParticle", &T::_sparkleParticle);
    type.Field("_gameOverSound", &T::_gameOverSound);
    type.Field("_indicator", &T::_indicator);
    type.Field("_moveObjectOnMaze", &T::_moveObjectOnMaze);
    type.Field("_objectToMoveTemplate", &T::_objectToMoveTemplate);
    type.Field("_moveStartDelay", &T::_moveStartDelay);
    type.Field("_moveSpeed", &T::_moveSpeed);
    type.Field("_rotateObject", &T::_rotateObject);
    type.Field("_onMovementStart", &T::_onMovementStart);
    type.Field("_onMovementEnd", &T::_onMovementEnd);
    type.Field("OnPointerDown", &T::OnPointerDown);
    type.Field("OnPointerUp", &T::OnPointerUp);
    type.Field("OnMazeStart", &T::OnMazeStart);
    type.Field("OnMazeComplete", &T::OnMazeComplete);
    type.Field("OnCorrectTileEnter", &T::OnCorrectTileEnter);
    type.Field("OnIncorrectTileEnter", &T::OnIncorrectTileEnter);
    type.Field("OnTileChanged", &T::OnTileChanged);
    type.Method("OnGameInit", &T::OnGameInit);
}

}  // namespace YolBase::Core::GameTemplates::Maze
