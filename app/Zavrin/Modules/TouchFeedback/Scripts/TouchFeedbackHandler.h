#pragma once
#include <memory>
#include <vector>

#include "app/extensions/SingletonComponent.h"
#include "engine/core/ObjectPool.h"

namespace engine {
class Camera;
class ParticleSystem;
class Scene;
}  // namespace engine

namespace Zavrin::Modules::TouchFeedback::Scripts {

// Particles where the child touches: a pooled tap effect at every touch-down and a drag effect
// that trails the finger. The effects sit on layers only `_cam` draws; after each scene load
// (once the curtain has closed and a second has passed) the other cameras lose those layers.
class TouchFeedbackHandler : public NEL::GameUtils::SingletonComponent<TouchFeedbackHandler> {
public:
    // Each new pooled effect is a copy of a random one of these, under the handler's object.
    std::vector<engine::Ref<engine::GameObject>> _tapEffectGO;
    // Seconds (game time) a tap effect stays out of the pool.
    float _releaseTime = 2.0f;
    engine::Ref<engine::Transform> _dragEffectTransform;
    std::vector<engine::Ref<engine::ParticleSystem>> _dragParticleSystems;
    // Fraction of the remaining distance the drag effect covers each frame (clamped to 0..1).
    float _followDelay = 0.1f;
    engine::Ref<engine::Camera> _cam;
    // The effects' render layers (bit i = layer i).
    int _particleLayers = 0;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Shows or hides every effect by switching the effects camera's object.
    void EnableTouchParticles(bool status);
    void PlayParticleEffect(bool play);
    // Removes the effect layers from every camera, then gives `_cam` exactly those layers.
    void UpdateCamera();

    // Tests: the pool of tap effects (null before Start).
    engine::ObjectPool<engine::Ref<engine::GameObject>>* tapEffectPool() const {
        return _tapEffectPool.get();
    }

    // The drag effect's depth, world units.
    static constexpr float DragDepth = 2.0f;

private:
    void OnSceneLoaded();

    std::unique_ptr<engine::ObjectPool<engine::Ref<engine::GameObject>>> _tapEffectPool;
    int sceneLoadedListener_ = -1;
};

}  // namespace Zavrin::Modules::TouchFeedback::Scripts
