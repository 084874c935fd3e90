#pragma once
#include <functional>

#include "app/tracing/GeometryData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace TraceCurve {

// Carries the brush from the end of one stroke to the start of the next when the next stroke does
// not continue. TraceInput sets the two actions at its start and, while IsBusy, calls only Move
// once per frame and reads no input.
class TraceBrushMoverBase : public engine::Behaviour {
public:
    std::function<void()> OnMoveStarted;   // run on the first Move of a carry
    std::function<void()> OnMoveFinished;  // run on the arrival frame
    engine::Ref<engine::Transform> BrushTransform;
    engine::Vector3 From;  // world ends of the current carry
    engine::Vector3 To;
    bool MoveStarted = false;
    bool FollowPath = false;
    float Angle = 0.0f;  // degrees

    bool IsBusy() const { return isBusy; }
    void SetIsBusy(bool value) { isBusy = value; }

    virtual void Init(engine::Transform& t) { BrushTransform = &t; }
    virtual void EnableFollowingPath(float angle) {
        FollowPath = true;
        Angle = angle;
    }
    virtual void DisableFollowingPath() { FollowPath = false; }
    // The straight mover ignores the two strokes; a path-following one may walk them.
    virtual void StartMove(const GeometryData& geometryFrom, engine::Vector3 positionFrom,
                           const GeometryData& geometryTo, engine::Vector3 positionTo) {
        From = positionFrom;
        To = positionTo;
        isBusy = true;
    }
    virtual void Move() = 0;

protected:
    bool isBusy = false;
};

}  // namespace TraceCurve
