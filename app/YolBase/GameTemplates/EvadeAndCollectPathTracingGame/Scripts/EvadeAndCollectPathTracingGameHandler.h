#pragma once
#include <vector>

#include "app/extensions/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class GameObject;
class LineRenderer;
class ParticleSystem;
class Transform;
}  // namespace engine
namespace engine::tween {
class TweenAnimation;
}

namespace YolBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts {

class EvadeAndCollectTracingCharacterController;

// The evade-and-collect game's singleton: scatters obstacles and pickups over the screen once,
// each at least 2 units from every collider already there, and sends every valid stroke to the
// character. Hits flash the screen red; pickups sparkle at the character.
class EvadeAndCollectPathTracingGameHandler
    : public NEL::GameUtils::SingletonComponent<EvadeAndCollectPathTracingGameHandler> {
public:
    static constexpr int MAX_SPAWN_DRAWS = 100;
    static constexpr float SPAWN_CLEARANCE = 2.0f;  // world units

    engine::Ref<engine::Transform> characterParent;  // carried by the data; not read
    engine::Ref<engine::GameObject> tracingObject;
    std::vector<engine::Ref<engine::GameObject>> pickupTemplates;
    std::vector<engine::Ref<engine::GameObject>> obstacleTemplates;
    engine::Ref<engine::ParticleSystem> pickUpParticle;
    int maxPickupsToSpawn = 5;
    int maxObstaclesToSpawn = 5;
    engine::Ref<engine::GameObject> screenFlashObject;
    engine::Event<> onCharacterSpawnEvent;
    engine::Event<> onCharacterEndReachedEvent;

    engine::Ref<engine::GameObject> _currentTracingObject;
    std::vector<engine::Vector3> _pathPoints;
    engine::Ref<engine::LineRenderer> _lineRenderer;
    // Screen edges in world units.
    float _screenLeft = 0.0f, _screenRight = 0.0f, _screenBottom = 0.0f, _screenTop = 0.0f;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::tween::TweenAnimation> _tweenAnimation;

    void Start() override;
    void InitializeGame();
    void SpawnCharacter();
    void MoveCharacter(const std::vector<engine::Vector3>& points, engine::LineRenderer* line);
    void SetPointsAndRenderer(const std::vector<engine::Vector3>& points, engine::LineRenderer* line);
    void PlayPickupParticle(engine::Transform* playPos);

private:
    void SpawnObject(const engine::GameObject& objectTemplate);
    void SpawnFrom(const std::vector<engine::Ref<engine::GameObject>>& templates, int count,
                   const char* kind);
    EvadeAndCollectTracingCharacterController* Character() const;
    bool connected_ = false;
};

}  // namespace YolBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts
