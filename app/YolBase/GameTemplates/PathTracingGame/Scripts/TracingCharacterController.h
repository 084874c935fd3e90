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
class Transform;
}  // namespace engine
namespace libs::spline {
class BezierPathComponent;
}

namespace YolBase::GameTemplates::PathTracingGame::Scripts {

class PathTracingGameHandler;

// Runs one character along a Bezier path through a stroke's points at `speed` world units per
// second, filling the stroke's line behind it ("_FillingValue" from 0 to -1). At the end it
// reports, and 1.5 s later removes the line and the character's parent object (the copy, when
// the controller sits on a child of it).
class TracingCharacterController : public engine::Behaviour {
public:
    engine::Ref<libs::spline::BezierPathComponent> _bezierPath;
    float speed = 1.0f;
    RotationType rotationType = RotationType::NoRotation;
    float scaleSpeed = 5.0f;
    float distanceTravelled = 0.0f;
    bool isInitialized = false;
    bool isEndReached = false;
    float totalDistance = 0.0f;
    engine::Ref<engine::LineRenderer> _lineRenderer;
    engine::Ref<PathTracingGameHandler> _pathTracingGameHandler;
    engine::Event<> onReachingEnd;
    float angle = 0.0f;  // degrees
    engine::Vector3 direction{0.0f, 0.0f, 0.0f};
    engine::Vector3 _initScale{1.0f, 1.0f, 1.0f};  // world scale at Initialize
    engine::Vector3 targetScale{0.0f, 0.0f, 0.0f};

    void Initialize(const std::vector<engine::Vector3>& points, engine::LineRenderer* line);
    void CreatePath(const std::vector<engine::Vector3>& points);
    void OnEndAnimation();
    void ResetScale();
    // Per axis, |a| with the sign of b (0 counts as positive).
    static engine::Vector3 GetTheAccurateVector3(engine::Vector3 a, engine::Vector3 b);
    // Starts the removal: 1.5 s, then the line's object and the character's parent object go.
    void Destroy();

    void Update() override;

    // The turn both path games share: reads the path's direction at the travelled distance and
    // sets `direction`, `angle`, `targetScale` and the transform.
    static void Turn(engine::Transform& character, const libs::spline::BezierPathComponent& path,
                     float distance, RotationType type, float scaleSpeed, engine::Vector3 initScale,
                     engine::Vector3& direction, float& angle, engine::Vector3& targetScale);
    // The line's fill for a run: 0 at the start, -1 at the end (and at once for a zero path).
    static float FillingValue(float travelled, float total);

private:
    engine::Routine RemoveLater();
};

}  // namespace YolBase::GameTemplates::PathTracingGame::Scripts
