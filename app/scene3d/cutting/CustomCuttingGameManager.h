#pragma once
#include <vector>

#include "app/scene3d/cutting/ConveyorParts.h"
#include "app/scene3d/cutting/MovingParent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Routine.h"

namespace CustomCutting3D {

// The conveyor game's hub: speed changes for a while, score, knife models, splatter colours.
class CustomCuttingGameManager : public engine::Behaviour {
public:
    engine::Ref<CuttingGame::MovingParent> movingParent;
    engine::Ref<ConveyorBeltController> conveyorBeltController;
    float defaultSpeed = 1.5f;
    float speedUp = 2.0f;
    float speedDown = 1.0f;
    float speedUpTime = 2.0f;
    float speedDownTime = 2.0f;
    float speedTempTime = 0.3f;
    engine::Ref<KnifeChanger> _knifeChanger;
    engine::Ref<ScoreController> _scoreController;
    engine::Ref<engine::ParticleSystem> splatterParticle;
    engine::Ref<engine::ParticleSystem> splatterParticle2;
    std::vector<engine::Color> _colorArray;

    void Start() override;
    // Each replaces a running change, whose restore then never runs.
    void SpeedUp();
    void SpeedDown();
    void SpeedTemp(float _speed);
    void ScoreUp(int val);
    void KnifeChange();
    // An index outside `_colorArray` is logged and changes nothing.
    void ChangeParticleColor(int n);

private:
    void ChangeSpeedFor(float speed, float seconds);
    engine::Routine SpeedFor(float speed, float seconds);
    void ApplySpeed(float speed);
};

}  // namespace CustomCutting3D
