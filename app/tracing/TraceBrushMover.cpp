/*
 * Moves the brush from one stroke's end to another's start over several frames. StartMove stores
 * the ends, and repeated Move calls then step the brush until Arrive puts it on the target, lets
 * the painter draw again and ends the carry.
 */
#include "app/tracing/TraceBrushMover.h"

#include "app/tracing/TracePainter.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace TraceCurve {

using engine::Vector3;

void TraceBrushMover::StartMove(const GeometryData& geometryFrom, Vector3 positionFrom,
                                const GeometryData& geometryTo, Vector3 positionTo) {
    TraceBrushMoverBase::StartMove(geometryFrom, positionFrom, geometryTo, positionTo);
    if (!(Speed > 0.0f))
        engine::Log::Warning(gameObject().name + ": TraceBrushMover speed must be above 0, the brush jumps");
    if (BrushTransform) BrushTransform->SetPosition(From);
    // Points from the target back to the start, which is why Move subtracts it.
    direction = From - To;
    totalDistance = direction.magnitude();
}

void TraceBrushMover::Move() {
    if (!isBusy) return;
    if (!MoveStarted) {
        MoveStarted = true;
        if (OnMoveStarted) OnMoveStarted();
    }
    engine::Transform* brush = BrushTransform.get();
    // The negated comparisons also catch NaN, and a zero distance must not reach the division
    // below.
    if (!brush || !(Speed > 0.0f) || !(totalDistance > 0.0f)) {
        Arrive();
        return;
    }
    // With Speed 2 and a 0.1 s frame, one step is 0.2 of the carry, so about five frames cover it.
    brush->SetPosition(brush->position() - direction * (engine::Time::deltaTime * Speed));
    const float travelled = (brush->position() - From).magnitude();
    if (FollowPath) {
        Vector3 euler = brush->localEulerAngles();
        // The turn grows with the distance covered: Angle 90 after 1 of 4 units gives 22.5
        // degrees.
        euler.z = Angle * travelled / totalDistance;
        brush->SetLocalEulerAngles(euler);
    }
    if (travelled >= totalDistance) Arrive();
}

void TraceBrushMover::Arrive() {
    if (engine::Transform* brush = BrushTransform.get()) {
        brush->SetPosition(To);
    }
    if (auto* painter = engine::Object::FindObjectOfType<TracePainter>()) painter->SetCanDraw(true);
    MoveStarted = false;
    // Both flags drop before the callback, so a carry started inside OnMoveFinished is not
    // cancelled here.
    isBusy = false;
    if (OnMoveFinished) OnMoveFinished();
}

ENGINE_REFLECT(TraceBrushMoverBase, "TraceCurve.TraceBrushMoverBase") {
    type.Base<engine::Behaviour>();
    type.Field("BrushTransform", &TraceBrushMoverBase::BrushTransform);
}

ENGINE_REFLECT(TraceBrushMover, "TraceCurve.TraceBrushMover") {
    type.Base<TraceBrushMoverBase>();
    type.Field("Speed", &TraceBrushMover::Speed);
}

}  // namespace TraceCurve
