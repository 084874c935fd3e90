#pragma once
#include <vector>

#include "app/extensions/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Vector3.h"
#include "engine/render/Gradient.h"

namespace engine {
class GameObject;
class LineRenderer;
class ParticleSystem;
class Sprite;
class Transform;
}  // namespace engine

namespace YolBase::GameTemplates::PathTracingGame::Scripts {

// The path game's singleton: a runner for every finished stroke, and the start and end sparkles.
class PathTracingGameHandler : public NEL::GameUtils::SingletonComponent<PathTracingGameHandler> {
public:
    engine::Ref<engine::GameObject> character;  // template; its controller on it or a child
    engine::Ref<engine::Transform> characterParent;
    // Carried by the data; a spawn applies neither.
    std::vector<engine::Ref<engine::Sprite>> characterSprites;
    std::vector<engine::Gradient> trailColorGradients;
    engine::Ref<engine::ParticleSystem> onSpawnParticle;
    engine::Ref<engine::ParticleSystem> onEndParticle;
    engine::Event<> onCharacterSpawnEvent;
    engine::Event<> onCharacterEndReachedEvent;

    void PlayOnStartParticleEffect(engine::Transform* impactTransform);
    void PlayOnEndParticleEffect(engine::Transform* impactTransform);
    // A copy of `character` runs along `points` (world space) while `line` fills behind it.
    void SpawnCharacter(const std::vector<engine::Vector3>& points, engine::LineRenderer* line);

    // Moves `system` to `at` and plays it, when both exist.
    static void PlayAt(engine::ParticleSystem* system, engine::Transform* at);
};

}  // namespace YolBase::GameTemplates::PathTracingGame::Scripts
