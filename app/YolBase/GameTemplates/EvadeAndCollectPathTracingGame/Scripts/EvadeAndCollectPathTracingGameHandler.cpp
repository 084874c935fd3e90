/*
 * Sets up the level and links the drawn stroke to the character. InitializeGame measures the
 * visible world area, announces the character, scatters obstacles and pickups over free spots, and
 * points the stroke drawer at MoveCharacter. Each finished stroke then reaches the character's
 * Initialize, and the character's events come back as the end-reached event, the red flash or the
 * pickup particles. Obstacle hits are passed through the character's onInCorrectPickup, so they
 * share that flash.
 */
#include "app/YolBase/GameTemplates/EvadeAndCollectPathTracingGame/Scripts/EvadeAndCollectPathTracingGameHandler.h"

#include <string>

#include "app/YolBase/GameTemplates/EvadeAndCollectPathTracingGame/Scripts/EvadeAndCollectDrawSwipeHandler.h"
#include "app/YolBase/GameTemplates/EvadeAndCollectPathTracingGame/Scripts/EvadeAndCollectTracingCharacterController.h"
#include "app/YolBase/GameTemplates/EvadeAndCollectPathTracingGame/Scripts/PathTracingObstacle.h"
#include "app/YolBase/GameTemplates/PathTracingGame/Scripts/PathTracingGameHandler.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"

namespace YolBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts {

void EvadeAndCollectPathTracingGameHandler::Start() {
    // Has to come before InitializeGame, which measures the screen through this camera.
    _camera = engine::Camera::main();
    InitializeGame();
}

// Every call instantiates another set of obstacles and pickups without removing earlier ones, so a
// second call adds to the level.
void EvadeAndCollectPathTracingGameHandler::InitializeGame() {
    if (_camera) {
        const float near = _camera->nearClipPlane;
        // Opposite screen corners give the world bounds for random placement: on a 1920 by 1080
        // screen, pixel (0, 0) gives left and bottom, and (1920, 1080) gives right and top.
        const engine::Vector3 bottomLeft = _camera->ScreenToWorldPoint({0.0f, 0.0f, near});
        const engine::Vector3 topRight = _camera->ScreenToWorldPoint(
            {static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height), near});
        _screenLeft = bottomLeft.x;
        _screenBottom = bottomLeft.y;
        _screenRight = topRight.x;
        _screenTop = topRight.y;
    } else {
        engine::Log::Error(gameObject().name + ": no main camera; the level is laid out around the origin");
    }
    SpawnCharacter();
    // Obstacles draw their places first, so when room runs short it is the pickups that are more
    // likely to be left out.
    SpawnFrom(obstacleTemplates, maxObstaclesToSpawn, "obstacle");
    SpawnFrom(pickupTemplates, maxPickupsToSpawn, "pickup");
    if (screenFlashObject) _tweenAnimation = screenFlashObject->GetComponent<engine::tween::TweenAnimation>();
    // The drawer is looked up on this same object; without one no stroke reaches MoveCharacter.
    if (auto* drawer = GetComponent<EvadeAndCollectDrawSwipeHandler>()) {
        // The drawer keeps the callback, so it captures a Ref and checks it in case this handler
        // has gone by then.
        engine::Ref<EvadeAndCollectPathTracingGameHandler> self(this);
        drawer->PointerUpAction = [self](const std::vector<engine::Vector3>& points,
                                         engine::LineRenderer* line) {
            if (self) self->MoveCharacter(points, line);
        };
    }
}

// Creates nothing: the object already assigned as tracingObject becomes the current one, and the
// event announces it.
void EvadeAndCollectPathTracingGameHandler::SpawnCharacter() {
    _currentTracingObject = tracingObject;
    onCharacterSpawnEvent.Invoke();
}

// The count is an upper limit. An empty template entry uses up its turn, and so does an object
// that finds no free place.
void EvadeAndCollectPathTracingGameHandler::SpawnFrom(
    const std::vector<engine::Ref<engine::GameObject>>& templates, int count, const char* kind) {
    if (count <= 0) return;
    if (templates.empty()) {
        engine::Log::Error(gameObject().name + ": " + std::to_string(count) + " " + kind +
                           "s asked for but no templates; none are placed");
        return;
    }
    for (int i = 0; i < count; ++i) {
        // Drawn independently each time, so a template may repeat. The upper bound is excluded:
        // three templates give indices 0 to 2.
        const engine::Ref<engine::GameObject>& chosen =
            templates[size_t(engine::Random::Range(0, int(templates.size())))];
        if (chosen) SpawnObject(*chosen);
    }
}

void EvadeAndCollectPathTracingGameHandler::SpawnObject(const engine::GameObject& objectTemplate) {
    engine::Vector3 point;
    bool clear = false;
    // A crowded screen may have no room left: the draws are bounded and the object is left out.
    for (int draw = 0; draw < MAX_SPAWN_DRAWS && !clear; ++draw) {
        point = {engine::Random::Range(_screenLeft, _screenRight),
                 engine::Random::Range(_screenBottom, _screenTop), 0.0f};
        // A spot counts as free when no 2D collider lies within SPAWN_CLEARANCE of it, which also
        // keeps new objects away from colliders placed earlier.
        clear = engine::Physics2D::OverlapCircleAll({point.x, point.y}, SPAWN_CLEARANCE).empty();
    }
    if (!clear) {
        engine::Log::Warning(objectTemplate.name + ": no free place after " +
                             std::to_string(MAX_SPAWN_DRAWS) + " draws; it is left out");
        return;
    }
    engine::GameObject& copy =
        engine::Object::Instantiate(objectTemplate, point, engine::Quaternion::identity, &transform());
    if (auto* obstacle = copy.GetComponent<PathTracingObstacle>()) {
        engine::Ref<EvadeAndCollectPathTracingGameHandler> self(this);
        // The character is looked up at the moment of the hit, not now. The flash follows only
        // once MoveCharacter has connected its listeners.
        obstacle->HitAction.AddListener([self] {
            if (!self) return;
            if (auto* character = self->Character()) character->onInCorrectPickup.Invoke();
        });
    }
}

// Searches the current object and its children, and returns null until SpawnCharacter has set that
// object.
EvadeAndCollectTracingCharacterController* EvadeAndCollectPathTracingGameHandler::Character() const {
    return _currentTracingObject
               ? _currentTracingObject->GetComponentInChildren<EvadeAndCollectTracingCharacterController>()
               : nullptr;
}

void EvadeAndCollectPathTracingGameHandler::MoveCharacter(const std::vector<engine::Vector3>& points,
                                                          engine::LineRenderer* line) {
    SetPointsAndRenderer(points, line);
    EvadeAndCollectTracingCharacterController* character = tracingObject ? Character() : nullptr;
    if (!character) return;
    character->Initialize(points, line);
    // The path is renewed with every stroke, but the listeners are added once. Otherwise a second
    // stroke would add a second set and each pickup would play its particles twice. The flag is
    // set only after a character was found, so a failed attempt leaves the next stroke free to
    // connect.
    if (connected_) return;
    connected_ = true;
    engine::Ref<EvadeAndCollectPathTracingGameHandler> self(this);
    // Held as a Ref so that the pickup listener can tell whether the character still exists before
    // using its transform.
    engine::Ref<EvadeAndCollectTracingCharacterController> runner(character);
    character->onReachingEnd.AddListener(*this, [self] { self->onCharacterEndReachedEvent.Invoke(); });
    character->onInCorrectPickup.AddListener(*this, [self] {
        if (self->screenFlashObject && self->_tweenAnimation)
            self->_tweenAnimation->RestartById("TracingRedFlash");
    });
    character->onCorrectPickup.AddListener(*this, [self, runner] {
        if (runner) self->PlayPickupParticle(&runner->transform());
    });
}

// Called before the character lookup, so the latest stroke is recorded even when nobody is there
// to follow it.
void EvadeAndCollectPathTracingGameHandler::SetPointsAndRenderer(const std::vector<engine::Vector3>& points,
                                                                 engine::LineRenderer* line) {
    _pathPoints = points;
    _lineRenderer = line;
}

void EvadeAndCollectPathTracingGameHandler::PlayPickupParticle(engine::Transform* playPos) {
    PathTracingGame::Scripts::PathTracingGameHandler::PlayAt(pickUpParticle.get(), playPos);
}

ENGINE_REFLECT(
    EvadeAndCollectPathTracingGameHandler,
    "YolBase.GameTemplates.EvadeAndCollectPathTracingGame.Scripts.EvadeAndCollectPathTracingGameHandler") {
    using T = EvadeAndCollectPathTracingGameHandler;
    type.Base<engine::Behaviour>();
    type.Field("characterParent", &T::characterParent);
    type.Field("tracingObject", &T::tracingObject);
    type.Field("pickupTemplates", &T::pickupTemplates);
    type.Field("obstacleTemplates", &T::obstacleTemplates);
    type.Field("pickUpParticle", &T::pickUpParticle);
    type.Field("maxPickupsToSpawn", &T::maxPickupsToSpawn);
    type.Field("maxObstaclesToSpawn", &T::maxObstaclesToSpawn);
    type.Field("screenFlashObject", &T::screenFlashObject);
    type.Field("onCharacterSpawnEvent", &T::onCharacterSpawnEvent);
    type.Field("onCharacterEndReachedEvent", &T::onCharacterEndReachedEvent);
    // These can be called by name through reflection; MoveCharacter is not registered and is
    // reached through the drawer's PointerUpAction.
    type.Method("InitializeGame", &T::InitializeGame);
    type.Method("SpawnCharacter", &T::SpawnCharacter);
    type.Method("PlayPickupParticle", &T::PlayPickupParticle);
}

}  // namespace YolBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts
