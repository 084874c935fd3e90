/*
 * Takes game events and passes them to the parts they concern: carrier and belt speed, score,
 * knife model and splatter colour. The three speed calls meet in ChangeSpeedFor, which runs one
 * timed routine that applies a speed, waits and goes back to defaultSpeed. The references to other
 * parts are tested before use, so a scene may leave some unset.
 */
#include "app/scene3d/cutting/CustomCuttingGameManager.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeRegistry.h"

namespace CustomCutting3D {

void CustomCuttingGameManager::Start() {
    // The belt keeps its own speed until the first change.
    if (movingParent) movingParent->_movementSpeed = defaultSpeed;
}

// Sets carrier and belt together, so that items and belt surface change speed at the same moment.
void CustomCuttingGameManager::ApplySpeed(float speed) {
    if (movingParent) movingParent->_movementSpeed = speed;
    if (conveyorBeltController) conveyorBeltController->SetSpeed(speed);
}

engine::Routine CustomCuttingGameManager::SpeedFor(float speed, float seconds) {
    ApplySpeed(speed);
    co_await engine::WaitForSeconds(seconds);
    // defaultSpeed is read when the wait ends, so a value changed meanwhile is the one restored.
    // The belt gets it too and does not return to its own starting speed.
    ApplySpeed(defaultSpeed);
}

void CustomCuttingGameManager::ChangeSpeedFor(float speed, float seconds) {
    // Without this, an older restore would cut a newer change short: with the default times,
    // SpeedUp at 0 s and SpeedDown at 1 s, the first restore at 2 s would end the slow-down one
    // second early.
    StopAllRoutines();
    StartRoutine(SpeedFor(speed, seconds));
}

void CustomCuttingGameManager::SpeedUp() {
    ChangeSpeedFor(speedUp, speedUpTime);
}
void CustomCuttingGameManager::SpeedDown() {
    ChangeSpeedFor(speedDown, speedDownTime);
}
void CustomCuttingGameManager::SpeedTemp(float _speed) {
    ChangeSpeedFor(_speed, speedTempTime);
}

void CustomCuttingGameManager::ScoreUp(int val) {
    if (_scoreController) _scoreController->ScoreIncrease(val);
}

void CustomCuttingGameManager::KnifeChange() {
    engine::Log::Info("knife change");
    if (_knifeChanger) _knifeChanger->ChangeKnife();
}

void CustomCuttingGameManager::ChangeParticleColor(int n) {
    // With no colours set, each index is refused here, before either particle system is touched.
    if (n < 0 || size_t(n) >= _colorArray.size()) {
        engine::Log::Error("CustomCuttingGameManager: colour index " + std::to_string(n) +
                           " is outside the " + std::to_string(_colorArray.size()) + " colours set");
        return;
    }
    engine::Color c = _colorArray[size_t(n)];
    if (splatterParticle) splatterParticle->main.startColor = c;
    int k = engine::Random::Range(80, 101);
    // The second splatter is a less blue shade of the same colour. For a blue of 0.5 and k of 90,
    // 90 / 255 is about 0.353, leaving about 0.147; a blue of 0.2 would go below zero and is
    // clamped to 0.
    if (splatterParticle2)
        splatterParticle2->main.startColor =
            engine::Color(c.r, c.g, engine::Mathf::Clamp01(c.b - float(k) / 255.0f), c.a);
    // Started after the colour is set, so the burst begins with the new one. The second system is
    // only recoloured here, not started.
    if (splatterParticle) splatterParticle->Play(true);
    engine::Log::Info("splatter");
}

ENGINE_REFLECT(CustomCuttingGameManager, "CustomCutting3D.CustomCuttingGameManager") {
    type.Base<engine::Behaviour>();
    type.Field("movingParent", &CustomCuttingGameManager::movingParent);
    type.Field("conveyorBeltController", &CustomCuttingGameManager::conveyorBeltController);
    type.Field("defaultSpeed", &CustomCuttingGameManager::defaultSpeed);
    type.Field("speedUp", &CustomCuttingGameManager::speedUp);
    type.Field("speedDown", &CustomCuttingGameManager::speedDown);
    type.Field("speedUpTime", &CustomCuttingGameManager::speedUpTime);
    type.Field("speedDownTime", &CustomCuttingGameManager::speedDownTime);
    type.Field("speedTempTime", &CustomCuttingGameManager::speedTempTime);
    type.Field("_knifeChanger", &CustomCuttingGameManager::_knifeChanger);
    type.Field("_scoreController", &CustomCuttingGameManager::_scoreController);
    type.Field("splatterParticle", &CustomCuttingGameManager::splatterParticle);
    type.Field("splatterParticle2", &CustomCuttingGameManager::splatterParticle2);
    type.Field("_colorArray", &CustomCuttingGameManager::_colorArray);
    type.Method("SpeedUp", &CustomCuttingGameManager::SpeedUp);
    type.Method("SpeedDown", &CustomCuttingGameManager::SpeedDown);
    type.Method("SpeedTemp", &CustomCuttingGameManager::SpeedTemp);
    type.Method("ScoreUp", &CustomCuttingGameManager::ScoreUp);
    type.Method("KnifeChange", &CustomCuttingGameManager::KnifeChange);
    type.Method("ChangeParticleColor", &CustomCuttingGameManager::ChangeParticleColor);
}

}  // namespace CustomCutting3D
