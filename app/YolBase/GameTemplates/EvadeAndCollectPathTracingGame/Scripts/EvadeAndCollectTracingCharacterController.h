#pragma once
#include <vector>

#include "app/YolBase/GameTemplates/PathTracingGame/Scripts/RotationType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"

namespace engine {
class LineRenderer;
}
namespace libs::spline {
class BezierPathComponent;
}

namespace YolBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts {

using PathTracingGame::Scripts::RotationType;

// The one character of the evade-and-collect game: each new path restarts its run; at the end
// its line goes and it stays where it is. A hit or the end of a path restores its size.
class EvadeAndCollectTracingCharacterController : public engine::Behaviour {
public:
    engine::Ref<libs::spline::BezierPathComponent> _bezierPath;
    float speed = 1.0f;  // world units per second
    RotationType rotationType = RotationType::NoRotation;
    float scaleSpeed = 5.0f;
    float distanceTravelled = 0.0f;
    bool isInitialized = false;
    bool isEndReached = false;
    float totalDistance = 0.0f;
    engine::Ref<engine::LineRenderer> _lineRenderer;
    float angle = 0.0f;
    engine::Vector3 direction{0.0f, 0.0f, 0.0f};
    engine::Vector3 _initScale{1.0f, 1.0f, 1.0f};  // world scale when it started
    engine::Vector3 targetScale{0.0f, 0.0f, 0.0f};
    engine::Event<> onStartMoving;
    engine::Event<> onMoving;
    engine::Event<> onReachingEnd;
    engine::Event<> onCorrectPickup;
    engine::Event<> onInCorrectPickup;

    void Start() override;
    void Update() override;
    void Initialize(const std::vector<engine::Vector3>& points, engine::LineRenderer* line);
    void CreatePath(const std::vector<engine::Vector3>& points);
    void StopTheCharacter();
    // After 1.5 s the line's object and the character's parent object go.
    void Destroy();
    void ResetScale();
    // Raise the two pickup events; scene data binds them to the character's contacts.
    void InvokeCorrectPickup() { onCorrectPickup.Invoke(); }
    void InvokeInCorrectPickup() { onInCorrectPickup.Invoke(); }

private:
    engine::Routine RemoveLater();
    void DestroyLine();
};

}  // namespace YolBase::GameTemplates::EvadeAndCollectPathTracingGame::Scripts
