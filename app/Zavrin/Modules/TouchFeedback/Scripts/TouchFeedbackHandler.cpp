/*
 * Shows particle effects for the first touch and keeps them on their own camera. Start builds the
 * tap-effect pool, and Update takes one effect from it at each touch-down, moves the drag effect
 * and starts or stops its particles. A taken effect returns to the pool by a delayed call.
 * Separately, OnEnable and OnDisable hold a scene-load listener, which waits for the transition
 * and then has UpdateCamera divide the layers among the cameras again.
 */
#include "app/Zavrin/Modules/TouchFeedback/Scripts/TouchFeedbackHandler.h"

#include <algorithm>

#include "app/Zavrin/SceneTransitionEventHandler.h"
#include "app/extensions/CollectionsExtension.h"
#include "app/extensions/ComponentExtensions.h"
#include "engine/base/Time.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace Zavrin::Modules::TouchFeedback::Scripts {

using Library::Extensions::ComponentExtensions;
using EffectRef = engine::Ref<engine::GameObject>;

void TouchFeedbackHandler::Start() {
    // The callbacks in order: create an effect, prepare one being taken, hide one being returned,
    // and an empty one.
    _tapEffectPool = std::make_unique<engine::ObjectPool<EffectRef>>(
        [this]() -> EffectRef {
            // The random choice is made only on creation, so a reused effect keeps the look it was
            // made with.
            const EffectRef& original = NEL::GameUtils::CollectionsExtension::GetRandomElement(_tapEffectGO);
            if (!original) throw engine::Error("TouchFeedbackHandler: a tap-effect template is missing");
            return EffectRef(&engine::Object::Instantiate(*original, &transform()));
        },
        [this](EffectRef& effect) {
            if (!effect) return;
            effect->SetActive(true);
            // The delayed call needs its own reference, because the parameter refers to something
            // that may be gone once this callback returns.
            EffectRef taken = effect;
            // With a release time of 2, an effect taken at second 5 goes back at second 7.
            ComponentExtensions::Invoke(
                *this,
                [this, taken] {
                    // Both are checked again, since the effect or the pool may have gone during
                    // the delay.
                    if (taken && _tapEffectPool) _tapEffectPool->Release(taken);
                },
                _releaseTime);
        },
        [](EffectRef& effect) {
            if (effect) effect->SetActive(false);
        },
        [](EffectRef&) {}, true, 10, 10000);
    PlayParticleEffect(false);
    // Set here as well, so the effects camera has its mask before the first scene load is handled.
    if (_cam) _cam->cullingMask = _particleLayers;
}

void TouchFeedbackHandler::Update() {
    if (engine::Input::touchCount() < 1 || !_cam) return;
    // Only the first touch is followed; further fingers have no effect.
    const engine::Touch touch = engine::Input::GetTouch(0);
    const engine::Vector3 point =
        _cam->ScreenToWorldPoint(engine::Vector3(touch.position.x, touch.position.y, 0));
    // Only x and y come from the camera; the depth is fixed.
    const engine::Vector3 target(point.x, point.y, DragDepth);
    if (touch.phase == engine::TouchPhase::Began) {
        // Jump to the finger at touch-down, otherwise the effect would glide over from where the
        // last touch left it.
        if (_dragEffectTransform) _dragEffectTransform->SetPosition(target);
        if (_tapEffectPool && !_tapEffectGO.empty()) {
            EffectRef effect = _tapEffectPool->Get();
            if (effect) effect->transform().SetPosition(target);
        }
        PlayParticleEffect(true);
    } else if (touch.phase == engine::TouchPhase::Ended) {
        PlayParticleEffect(false);
    }
    if (_dragEffectTransform) {
        const engine::Vector3 from = _dragEffectTransform->position();
        // From x = 0 towards 10 with 0.1, the effect reaches 1, then 1.9 in the next frame. A
        // value of 1 lands on the finger at once.
        const float t = std::clamp(_followDelay, 0.0f, 1.0f);
        _dragEffectTransform->SetPosition(from + (target - from) * t);
    }
}

void TouchFeedbackHandler::OnEnable() {
    sceneLoadedListener_ = engine::SceneManager::sceneLoaded.AddListener(
        *this, [this](engine::Scene&, engine::LoadSceneMode) { OnSceneLoaded(); });
}

void TouchFeedbackHandler::OnDisable() {
    if (sceneLoadedListener_ >= 0) engine::SceneManager::sceneLoaded.RemoveListener(sceneLoadedListener_);
    // -1 means no listener is held, so a second disable removes nothing.
    sceneLoadedListener_ = -1;
}

void TouchFeedbackHandler::OnSceneLoaded() {
    const float loadedAt = engine::Time::time;
    // Both conditions must hold: for a load at second 12, an animation complete at 12.4 still
    // waits until 13, while one complete at 14 runs then.
    ComponentExtensions::WaitUntilAndInvoke(
        *this,
        [loadedAt] {
            return SceneTransitionEventHandler::IsLoadAnimationComplete &&
                   engine::Time::time - loadedAt >= 1.0f;
        },
        [this] { UpdateCamera(); });
}

void TouchFeedbackHandler::EnableTouchParticles(bool status) {
    if (_cam) _cam->gameObject().SetActive(status);
}

void TouchFeedbackHandler::PlayParticleEffect(bool play) {
    for (auto& system : _dragParticleSystems) {
        if (!system) continue;
        if (play)
            system->Play();
        else
            system->Stop();
    }
}

void TouchFeedbackHandler::UpdateCamera() {
    // Clears just the effect bits: mask 1111 with effect layers 0100 becomes 1011 in binary. The
    // loop may strip `_cam` too, so its own mask has to be set afterwards.
    for (engine::Camera* camera : engine::Camera::allCameras()) camera->cullingMask &= ~_particleLayers;
    if (_cam) _cam->cullingMask = _particleLayers;
}

ENGINE_REFLECT(TouchFeedbackHandler, "Zavrin.Modules.TouchFeedback.Scripts.TouchFeedbackHandler") {
    using T = TouchFeedbackHandler;
    type.Base<engine::Behaviour>();
    type.Field("_tapEffectGO", &T::_tapEffectGO);
    type.Field("_releaseTime", &T::_releaseTime);
    type.Field("_dragEffectTransform", &T::_dragEffectTransform);
    type.Field("_dragParticleSystems", &T::_dragParticleSystems);
    type.Field("_followDelay", &T::_followDelay);
    type.Field("_cam", &T::_cam);
    type.Field("_particleLayers", &T::_particleLayers);
    type.Method("EnableTouchParticles", &T::EnableTouchParticles);
    type.Method("PlayParticleEffect", &T::PlayParticleEffect);
    type.Method("UpdateCamera", &T::UpdateCamera);
}

}  // namespace Zavrin::Modules::TouchFeedback::Scripts
