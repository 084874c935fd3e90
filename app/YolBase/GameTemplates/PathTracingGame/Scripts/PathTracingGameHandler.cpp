/*
 * Turns a finished stroke into a running character and plays particle effects at given transforms.
 * SpawnCharacter copies the template, hands the points and the line to the copy's controller and
 * then announces the spawn. From there the controller moves itself, and comes back to this
 * singleton to play the end effect and to raise the end-reached event.
 */
#include "app/YolBase/GameTemplates/PathTracingGame/Scripts/PathTracingGameHandler.h"

#include "app/YolBase/GameTemplates/PathTracingGame/Scripts/TracingCharacterController.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"

namespace YolBase::GameTemplates::PathTracingGame::Scripts {

void PathTracingGameHandler::PlayAt(engine::ParticleSystem* system, engine::Transform* at) {
    if (!system || !at) return;
    // Moved before Play so that the effect starts at the target rather than where it was last
    // used.
    system->transform().SetPosition(at->position());
    system->Play();
}

void PathTracingGameHandler::PlayOnStartParticleEffect(engine::Transform* impactTransform) {
    PlayAt(onSpawnParticle.get(), impactTransform);
}

void PathTracingGameHandler::PlayOnEndParticleEffect(engine::Transform* impactTransform) {
    PlayAt(onEndParticle.get(), impactTransform);
}

void PathTracingGameHandler::SpawnCharacter(const std::vector<engine::Vector3>& points,
                                            engine::LineRenderer* line) {
    if (!character) {
        engine::Log::Error(gameObject().name + ": no character template to spawn");
        return;
    }
    engine::GameObject& copy = engine::Object::Instantiate(*character, characterParent.get());
    auto* controller = copy.GetComponentInChildren<TracingCharacterController>();
    if (!controller) {
        engine::Log::Error(copy.name + ": the character has no TracingCharacterController");
        return;
    }
    // Initialize comes before the event, so listeners find a runner that already has its path and
    // line. A missing template or controller returns earlier and raises no event.
    controller->Initialize(points, line);
    onCharacterSpawnEvent.Invoke();
}

// Scene data refers to members by these strings, so a renamed C++ member has to keep its old
// string here. SpawnCharacter is not registered and is called from code.
ENGINE_REFLECT(PathTracingGameHandler,
               "YolBase.GameTemplates.PathTracingGame.Scripts.PathTracingGameHandler") {
    using T = PathTracingGameHandler;
    type.Base<engine::Behaviour>();
    type.Field("character", &T::character);
    type.Field("characterParent", &T::characterParent);
    type.Field("characterSprites", &T::characterSprites);
    type.Field("trailColorGradients", &T::trailColorGradients);
    type.Field("onSpawnParticle", &T::onSpawnParticle);
    type.Field("onEndParticle", &T::onEndParticle);
    type.Field("onCharacterSpawnEvent", &T::onCharacterSpawnEvent);
    type.Field("onCharacterEndReachedEvent", &T::onCharacterEndReachedEvent);
    type.Method("PlayOnStartParticleEffect", &T::PlayOnStartParticleEffect);
    type.Method("PlayOnEndParticleEffect", &T::PlayOnEndParticleEffect);
}

}  // namespace YolBase::GameTemplates::PathTracingGame::Scripts
