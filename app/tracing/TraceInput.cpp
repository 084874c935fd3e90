/*
 * Turns pointer input into brush motion that is locked to the sampled points of a shape. Update
 * either advances a busy brush mover or reads touches and mouse as press, drag and release steps.
 * A drag runs CheckTracePath repeatedly; the TryMove methods shift geometryIndex and pointIndex,
 * raise events and collect drawPositions, which then go to TracePainter. Those two indices hold
 * the place on the shape: current, next and previous points are looked up from the container by
 * them, and progress adds the brush's distance from the current point.
 */
#include "app/tracing/TraceInput.h"

#include <algorithm>
#include <cmath>

#include "app/tracing/Geometry.h"
#include "app/tracing/GeometryContainer.h"
#include "app/tracing/MathHelper.h"
#include "app/tracing/TraceBrushMoverBase.h"
#include "app/tracing/TracePainter.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace TraceCurve {

using engine::Vector2;
using engine::Vector3;

namespace {
// Points() returns a reference, so its empty result must outlive the call; a local vector would
// dangle.
const std::vector<Vector3> NO_POINTS;
constexpr float RAD_TO_DEG = 57.29577951308232f;
}  // namespace

// --- derived properties -------------------------------------------------------------------------

const std::vector<GeometryData>* TraceInput::Segments() const {
    // Leads into the container's own vector and is fetched anew on each call, so the result must
    // not be kept across changes to that vector.
    auto* container = GeometryContainer.get();
    return container ? &container->SegmentsData : nullptr;
}

Geometry* TraceInput::CurrentGeometry() const {
    const auto* segments = Segments();
    if (!segments || geometryIndex < 0 || geometryIndex >= int(segments->size())) return nullptr;
    return (*segments)[size_t(geometryIndex)].Object.get();
}

const std::vector<Vector3>& TraceInput::Points() const {
    const auto* segments = Segments();
    if (!segments || geometryIndex < 0 || geometryIndex >= int(segments->size())) return NO_POINTS;
    return (*segments)[size_t(geometryIndex)].Points;
}

Vector3 TraceInput::CurrentPoint() const {
    const auto& points = Points();
    // An index outside the stroke falls back to its last point, and an empty stroke gives the zero
    // vector.
    if (pointIndex < 0 || pointIndex >= int(points.size())) return points.empty() ? Vector3{} : points.back();
    return points[size_t(pointIndex)];
}

// At the end of a stroke the answer comes from the following stroke, and it is element 1 there,
// because element 0 is where that stroke starts. On the last stroke it is the shape's end point.
Vector3 TraceInput::NextPoint() const {
    const auto& points = Points();
    if (pointIndex >= 0 && pointIndex + 1 < int(points.size())) return points[size_t(pointIndex) + 1];
    const auto* segments = Segments();
    if (!segments || segments->empty()) return {};
    if (geometryIndex + 1 < int(segments->size())) {
        const auto& next = (*segments)[size_t(geometryIndex) + 1].Points;
        if (next.size() >= 2) return next[1];
        return next.empty() ? Vector3{} : next[0];
    }
    const auto& last = segments->back().Points;
    return last.empty() ? Vector3{} : last.back();
}

// Mirror of NextPoint: from point 0 it takes the point before the previous stroke's end, so
// element 3 of a 5-point stroke. On the first stroke it stays at the first point.
Vector3 TraceInput::PreviousPoint() const {
    const auto& points = Points();
    if (pointIndex > 0 && pointIndex - 1 < int(points.size())) return points[size_t(pointIndex) - 1];
    const auto* segments = Segments();
    if (!segments || segments->empty()) return {};
    if (geometryIndex > 0 && geometryIndex - 1 < int(segments->size())) {
        const auto& previous = (*segments)[size_t(geometryIndex) - 1].Points;
        if (previous.size() >= 2) return previous[previous.size() - 2];
        return previous.empty() ? Vector3{} : previous[0];
    }
    const auto& first = segments->front().Points;
    return first.empty() ? Vector3{} : first[0];
}

int TraceInput::LastGeometryIndex() const {
    const auto* segments = Segments();
    return segments ? int(segments->size()) - 1 : -1;
}

int TraceInput::LastPointIndex() const {
    return int(Points().size()) - 1;
}

// Also true for an empty shape: LastGeometryIndex is -1 and both tests pass at index 0, so
// CheckTracePath refuses to move forward.
bool TraceInput::IsAllFiguresFinished() const {
    return IsFigureFinished() && geometryIndex + 1 >= LastGeometryIndex() + 1;
}

// --- public operations --------------------------------------------------------------------------

void TraceInput::PutBrush(Vector3 position) {
    if (!TracePainter || !TracePainter->BrushObject) return;
    engine::Transform& brush = *TracePainter->BrushObject;
    const Vector3 now = brush.position();
    // OnPress builds its targets with z 0, so taking their z would shift the brush in depth.
    brush.SetPosition({position.x, position.y, now.z});
}

void TraceInput::SetBrushPosition() {
    const auto* segments = Segments();
    if (!segments || segments->empty()) return;
    PutBrush(CurrentPoint());
    UpdateAngle();
}

// Only the indices and the finished flag change; the brush stays where it is until
// SetBrushPosition is called.
void TraceInput::SetProgress(int geometry, int point) {
    geometryIndex = geometry;
    pointIndex = point;
    finished = geometry == LastGeometryIndex() && point == LastPointIndex();
}

// Must run again when the container's strokes change, since GetProgress builds the ranges on first
// use and then keeps them.
void TraceInput::InitRanges() {
    const auto* segments = Segments();
    geometryRanges = segments ? GeometryRange::Build(*segments) : std::vector<GeometryRange>{};
    rangesInited = true;
}

float TraceInput::GetProgress() {
    if (!rangesInited) InitRanges();
    if (geometryRanges.empty()) return 0.0f;
    const int range = std::clamp(geometryIndex, 0, int(geometryRanges.size()) - 1);
    // Sums the stroke's start on the whole path, the segments up to pointIndex and the brush's
    // distance from the current point. With Start 2, one segment of 1 and the brush 0.5 further, d
    // is 3.5; against a total of 5 that gives about 0.7.
    float d = geometryRanges[size_t(range)].Start;
    const auto& points = Points();
    for (int i = 1; i <= pointIndex && i < int(points.size()); ++i)
        d += MathHelper::Distance2D(points[size_t(i) - 1], points[size_t(i)]);
    if (TracePainter && TracePainter->BrushObject)
        d += MathHelper::Distance2D(CurrentPoint(), TracePainter->BrushObject->position());
    // Eps shortens the total so that small rounding losses in the sum do not hold a finished shape
    // just under 1; the clamp removes the excess. A zero-length shape has no ratio, so the
    // finished flag decides between 0 and 1.
    const float total = geometryRanges.back().End - Eps;
    if (!(total > 0.0f)) return finished ? 1.0f : 0.0f;
    return std::clamp(d / total, 0.0f, 1.0f);
}

void TraceInput::HandleOnProgress() {
    OnProgress.Invoke(GetProgress());
}

// --- lifecycle ----------------------------------------------------------------------------------

void TraceInput::Start() {
    if (!Camera) Camera = engine::Camera::main();
    if (Camera && !Camera->orthographic) {
        engine::Log::Warning("Camera should be orthographic! Fixing it...");
        Camera->orthographic = true;
    }
    if (TraceBrushMoverBase* mover = BrushMover.get()) {
        if (TracePainter && TracePainter->BrushObject) mover->Init(*TracePainter->BrushObject);
        UpdateBrushMoverAngle();
        // The callbacks capture this, so the mover must not raise them after this object is gone.
        // Drawing is off during the flight, because the painter could otherwise trace the jump
        // between strokes into the mask.
        mover->OnMoveStarted = [this] {
            UpdateAngle();
            UpdateBrushMoverAngle();
            if (TracePainter) TracePainter->SetCanDraw(false);
        };
        mover->OnMoveFinished = [this] {
            UpdateAngle();
            if (TracePainter) TracePainter->SetCanDraw(true);
        };
    }
    SetBrushPosition();
}

void TraceInput::Update() {
    // While the mover carries the brush no pointer input is read, so presses and releases in that
    // time go unseen here.
    if (TraceBrushMoverBase* mover = BrushMover.get(); mover && mover->IsBusy()) {
        mover->Move();
        return;
    }
    // Reversing the direction reopens a completed shape: with finished cleared, a press raises the
    // start event again and a release the cancel event.
    if (MoveDirection != previousMoveForward) {
        finished = false;
        previousMoveForward = MoveDirection;
    }
    UpdateInput();
}

Vector2 TraceInput::ToClickPosition(Vector3 screen) const {
    if ((TracePainter && TracePainter->IsCanvasOverlay()) || !Camera) return {screen.x, screen.y};
    const Vector3 world = Camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return {world.x, world.y};
}

void TraceInput::UpdateInput() {
    mousePosition = engine::Input::mousePosition();
    bool touchRead = false;
    if (engine::Input::touchSupported() && engine::Input::touchCount() > 0 && !isWebgl) {
        touchRead = true;
        for (int i = 0; i < engine::Input::touchCount(); ++i) {
            const engine::Touch touch = engine::Input::GetTouch(i);
            clickPosition = ToClickPosition({touch.position.x, touch.position.y, 0.0f});
            // The first finger down is latched, even if it misses the brush, and others are
            // ignored until it ends or is cancelled. clickPosition was set from this same touch
            // just above, so the steps called here see the right finger.
            if (touch.phase == engine::TouchPhase::Began && fingerId == -1) {
                fingerId = touch.fingerId;
                OnDown();
            } else if (touch.fingerId == fingerId) {
                if (touch.phase == engine::TouchPhase::Moved && dragStarted) {
                    OnPress();
                } else if (touch.phase == engine::TouchPhase::Ended ||
                           touch.phase == engine::TouchPhase::Canceled) {
                    fingerId = -1;
                    OnUp();
                }
            }
        }
    }
    // The window's mouse yields touch 0 and mouse state for one press: reading both would start
    // and cancel every stroke twice.
    if (touchRead || fingerId != -1) return;
    clickPosition = ToClickPosition(mousePosition);
    if (engine::Input::GetMouseButtonDown(0)) OnDown();
    if (engine::Input::GetMouseButton(0)) {
        const Vector2 mouse{mousePosition.x, mousePosition.y};
        // A held but still mouse does no work. After a release previousMousePosition is (-1, -1),
        // so the first held frame normally counts as movement; UpdateOnDown stores the press
        // position instead.
        if (dragStarted && (mouse - previousMousePosition).sqrMagnitude() >= 1e-10f) OnPress();
    }
    if (engine::Input::GetMouseButtonUp(0)) OnUp();
}

// --- pointer steps ------------------------------------------------------------------------------

void TraceInput::OnDown() {
    if (!TracePainter || !TracePainter->BrushObject) return;
    const Vector3 brush = TracePainter->BrushObject->position();
    const Vector2 size = TracePainter->BrushBoundsSize();
    const Vector2 extra = TracePainter->BrushExtraBounds;
    // The extra bounds are split over both sides: with the brush at x 10, width 4 and extra 2,
    // left is 7 and right is 13.
    const float left = brush.x - size.x / 2.0f - extra.x / 2.0f;
    const float bottom = brush.y - size.y / 2.0f - extra.y / 2.0f;
    const float right = left + size.x + extra.x;
    const float top = bottom + size.y + extra.y;
    const Vector2 c = clickPosition;
    // A RectTransform brush uses a half-open box that leaves out the right and top edges; for
    // other brushes the edges count as inside.
    const bool inside = TracePainter->BrushRectTransform()
                            ? c.x >= left && c.x < right && c.y >= bottom && c.y < top
                            : c.x >= left && c.x <= right && c.y >= bottom && c.y <= top;
    if (inside) OnDownProcess(clickPosition);
}

void TraceInput::OnDownProcess(Vector2 click) {
    if (!finished) HandleOnGeometryStart();
    dragStarted = true;
    const Vector3 brush = TracePainter->BrushObject->position();
    // Remembers where the brush was grabbed; OnPress subtracts it so the brush does not jump to
    // the pointer. Grabbed at 2.3 with the brush at 2, a pointer at 2.8 aims for 2.5.
    dragOffset = click - Vector2{brush.x, brush.y};
    if (UpdateOnDown) {
        previousMousePosition = {mousePosition.x, mousePosition.y};
        // The same point twice, because AddToRenderQueue drops runs with fewer than two positions.
        TracePainter->AddToRenderQueue(std::vector<Vector2>{click, click});
        TracePainter->UpdateOnce = true;
    }
    // A dot is handled by the press itself, without a drag; UpdateOnce then ends the press by
    // calling OnUp.
    if (Geometry* geometry = CurrentGeometry(); geometry && geometry->CurveType() == Geometry::Type::Dot)
        SetDot();
}

void TraceInput::SetDot() {
    Vector3 p = TracePainter->BrushObject->position();
    if (!IsAllFiguresFinished() && MoveDirection == Move::Forward) {
        TryMoveForward(mousePosition, p);
        UpdateOnce(p);
    }
    if (MoveDirection == Move::Backward) {
        TryMoveBack(mousePosition, p);
        UpdateOnce(p);
    }
}

void TraceInput::UpdateOnce(Vector3 newPosition) {
    PutBrush(newPosition);
    HandleOnProgress();
    // If no step succeeded, this is the run's only point and the queue drops it; the painter's
    // UpdateOnce flag then still asks for a stamp at the brush.
    AddDrawPosition(newPosition);
    TracePainter->AddToRenderQueue(drawPositions);
    drawPositions.clear();
    OnUp();
    TracePainter->UpdateOnce = true;
}

void TraceInput::OnPress() {
    const auto* segments = Segments();
    if (!segments || segments->empty()) {
        engine::Log::Warning("Can't find segments data!");
        return;
    }
    if (!TracePainter || !TracePainter->BrushObject) return;
    Vector3 p = TracePainter->BrushObject->position();
    // Compares the raw pointer with the brush centre, so the grab offset counts toward BreakRange.
    // Breaking only ends the drag; the cancel event comes from OnUp at release.
    if (BreakRange != -1.0f && Vector2::Distance(clickPosition, {p.x, p.y}) > BreakRange) {
        HandleOnBreak();
        dragStarted = false;
        return;
    }
    AddDrawPosition(p);
    const Vector3 target{clickPosition.x - dragOffset.x, clickPosition.y - dragOffset.y, 0.0f};
    // The condition does the work: true means a path point was reached and the next may be too, so
    // a fast drag passes several points in one event. What is left after MaxIterationsCount steps
    // waits for the next event.
    for (int i = 0; i < MaxIterationsCount && CheckTracePath(target, p); ++i) {
    }
    TraceBrushMoverBase* mover = BrushMover.get();
    // A step may have started the mover, which then owns the brush, so it must not be placed here.
    if (!mover || !mover->IsBusy()) {
        // dragStarted is false once a stroke ended in the loop. p may then be the start of the
        // next stroke, and adding it would paint a line across the gap.
        if (dragStarted && (p - TracePainter->BrushObject->position()).sqrMagnitude() >= 1e-10f)
            AddDrawPosition(p);
        PutBrush(p);
        UpdateAngle();
        HandleOnProgress();
    }
    TracePainter->AddToRenderQueue(drawPositions);
    drawPositions.clear();
    previousMousePosition = {mousePosition.x, mousePosition.y};
}

void TraceInput::OnUp() {
    if (!finished) HandleOnGeometryCancel();
    previousMousePosition = {-1.0f, -1.0f};
    dragStarted = false;
    dragOffset = {0.0f, 0.0f};
}

// --- path stepping ------------------------------------------------------------------------------

bool TraceInput::CheckTracePath(Vector3 position, Vector3& newPosition) {
    const Vector3 c = CurrentPoint();
    if (MoveDirection == Move::Backward) {
        const auto perpendicular = MathHelper::GetPerpendiculars(c, PreviousPoint());
        if (MathHelper::HalfSpace(perpendicular[0], perpendicular[1], position))
            return TryMoveBack(position, newPosition);
        return false;
    }
    if (IsAllFiguresFinished()) return false;
    const auto perpendicular = MathHelper::GetPerpendiculars(c, NextPoint());
    // HalfSpace must accept the pointer against the perpendicular built from the current and next
    // points; otherwise newPosition keeps its value and the loop in OnPress ends.
    const bool blocked = !MathHelper::HalfSpace(perpendicular[0], perpendicular[1], position);
    if (blocked) return false;
    return TryMoveForward({position.x, position.y, 0.0f}, newPosition);
}

bool TraceInput::TryMoveForward(Vector3 movingPosition, Vector3& position) {
    const Vector3 c = CurrentPoint(), n = NextPoint();
    const float r = ConnectRadius;
    Vector3 candidate;
    // Near enough to the line, the pointer is projected onto the segment, and the brush goes there
    // only if that brings it closer to n, so it does not slide back. With c (0,0), n (1,0) and the
    // pointer at (0.5,0.05), q is (0.5,0).
    if (MathHelper::NearestPointOnLine(c, c - n, movingPosition) < r) {
        const Vector3 q = MathHelper::NearestPointOnFiniteLine(c, n, movingPosition);
        if (Vector3::Distance(q, n) < Vector3::Distance(position, n)) position = q;
        candidate = q;
    } else {
        candidate = PreviousPoint();
    }
    // The next point counts as reached slightly early: with radius 0.1, a projection at 0.95 of a
    // unit segment is enough.
    if (MathHelper::Distance2D(candidate, n) >= r) return false;

    ++pointIndex;
    // With 3 points, the step from 0 to 1 continues here, while the step from 1 to 2 reaches the
    // last index and ends the stroke.
    if (pointIndex < LastPointIndex()) {
        position = CurrentPoint();
        AddDrawPosition(position);
        return true;
    }
    if (IsAllFiguresFinished()) {
        position = NextPoint();
        AddDrawPosition(position);
        // Set before the events so that listeners read Finished() as true and a later OnUp raises
        // no cancel.
        finished = true;
        dragStarted = false;
        HandleOnGeometryFinish();
        HandleOnAllGeometryFinish();
        return false;
    }
    // Raised before geometryIndex moves on, so listeners receive the stroke just completed.
    HandleOnGeometryFinish();
    const auto& segments = *Segments();
    const size_t left = size_t(geometryIndex);
    ++geometryIndex;
    pointIndex = 0;
    Geometry* next = CurrentGeometry();
    dragStarted = next && next->ShouldContinue;
    if (dragStarted) {
        position = CurrentPoint();
        AddDrawPosition(position);
        return true;
    }
    const Vector3 leftEnd = segments[left].Points.back();
    const float z =
        TracePainter && TracePainter->BrushObject ? TracePainter->BrushObject->position().z : 0.0f;
    if (TraceBrushMoverBase* mover = BrushMover.get()) {
        const Vector3 start = CurrentPoint();
        mover->StartMove(segments[left], {leftEnd.x, leftEnd.y, z}, segments[size_t(geometryIndex)],
                         {start.x, start.y, z});
        // Update skips input while the mover is busy, so the finger could lift unnoticed, and a
        // stale id would keep later touches from being latched.
        fingerId = -1;
    } else {
        position = CurrentPoint();
    }
    // The end was accepted up to ConnectRadius early, so the real end point is added to paint the
    // last bit.
    AddDrawPosition(leftEnd);
    dragStarted = false;
    return false;
}

bool TraceInput::TryMoveBack(Vector3 movingPosition, Vector3& position) {
    const Vector3 c = CurrentPoint(), b = PreviousPoint();
    const float r = ConnectRadius;
    Vector3 candidate;
    if (MathHelper::NearestPointOnLine(c, c - b, movingPosition) < r) {
        const Vector3 q = MathHelper::NearestPointOnFiniteLine(c, b, movingPosition);
        position = q;
        candidate = q;
    } else {
        candidate = NextPoint();
    }
    if (MathHelper::Distance2D(candidate, b) >= r) return false;

    Geometry* current = CurrentGeometry();
    // Tells whether the stroke being left joins the one before it. TryMoveForward reads the same
    // flag when entering this stroke, so both directions agree on a join. It has to be read before
    // the index changes.
    const bool k = current && current->ShouldContinue;
    --pointIndex;
    if (pointIndex > 0) {
        position = CurrentPoint();
        if (!k) AddDrawPosition(position);
        return dragStarted;
    }
    if (!k) {
        HandleOnGeometryCancel();
        dragStarted = false;
    }
    HandleOnGeometryFinish();
    const auto& segments = *Segments();
    const size_t left = size_t(std::max(geometryIndex, 0));
    --geometryIndex;
    if (geometryIndex < 0) {
        // Stepping back past the first stroke completes the backward trace; the indices return to
        // 0 so that the look-ups stay in range.
        geometryIndex = 0;
        pointIndex = 0;
        finished = true;
        position = CurrentPoint();
        HandleOnAllGeometryFinish();
        return false;
    }
    // Going backward, a stroke is entered at its end.
    pointIndex = LastPointIndex();
    if (k) {
        position = CurrentPoint();
        return dragStarted;
    }
    const Vector3 leftStart = segments[left].Points.front();
    const float z =
        TracePainter && TracePainter->BrushObject ? TracePainter->BrushObject->position().z : 0.0f;
    if (TraceBrushMoverBase* mover = BrushMover.get()) {
        const Vector3 end = CurrentPoint();
        mover->StartMove(segments[left], {leftStart.x, leftStart.y, z}, segments[size_t(geometryIndex)],
                         {end.x, end.y, z});
        fingerId = -1;
    } else {
        position = CurrentPoint();
    }
    AddDrawPosition(leftStart);
    // This cancel carries the stroke just entered, since the index has already changed.
    HandleOnGeometryCancel();
    dragStarted = false;
    return false;
}

// --- brush angle and events ---------------------------------------------------------------------

float TraceInput::PathAngle() const {
    const Vector3 c = CurrentPoint(), n = NextPoint();
    const float offset = TracePainter ? TracePainter->BrushAngleOffset() : 0.0f;
    // Points from the next point back to the current one: a path running from (0,0) to (1,0) gives
    // 180 degrees before the painter's offset is added.
    return std::atan2(c.y - n.y, c.x - n.x) * RAD_TO_DEG + offset;
}

void TraceInput::UpdateAngle() {
    if (!TracePainter || !TracePainter->SetBrushAngleFollowPath() || !rotateBrush ||
        !TracePainter->BrushObject)
        return;
    engine::Transform& brush = *TracePainter->BrushObject;
    Vector3 euler = brush.localEulerAngles();
    euler.z = PathAngle();
    brush.SetLocalEulerAngles(euler);
}

void TraceInput::UpdateBrushMoverAngle() {
    TraceBrushMoverBase* mover = BrushMover.get();
    if (!mover) return;
    if (!TracePainter || !TracePainter->SetBrushAngleFollowPath())
        mover->DisableFollowingPath();
    else
        mover->EnableFollowingPath(PathAngle());
}

void TraceInput::HandleOnBreak() {
    OnBrake.Invoke();
}
void TraceInput::HandleOnGeometryStart() {
    OnGeometryStart.Invoke(CurrentGeometry());
}
void TraceInput::HandleOnGeometryFinish() {
    OnGeometryFinish.Invoke(CurrentGeometry());
}
void TraceInput::HandleOnGeometryCancel() {
    OnGeometryCancel.Invoke(CurrentGeometry());
}
void TraceInput::HandleOnAllGeometryFinish() {
    OnAllGeometryFinish.Invoke(CurrentGeometry());
}

ENGINE_REFLECT_ENUM(TraceInput::Move, "TraceCurve.TraceInput.Move", {{"Forward", 0}, {"Backward", 1}});

// Settings and two methods are registered; the drag state and the events are left out.
ENGINE_REFLECT(TraceInput, "TraceCurve.TraceInput") {
    using T = TraceInput;
    type.Base<engine::Behaviour>();
    type.Field("Camera", &T::Camera);
    type.Field("TracePainter", &T::TracePainter);
    type.Field("GeometryContainer", &T::GeometryContainer);
    type.Field("BrushMover", &T::BrushMover);
    type.Field("MoveDirection", &T::MoveDirection);
    type.Field("ConnectRadius", &T::ConnectRadius);
    type.Field("BreakRange", &T::BreakRange);
    type.Field("UpdateOnDown", &T::UpdateOnDown);
    type.Field("rotateBrush", &T::rotateBrush);
    type.Field("isWebgl", &T::isWebgl);
    type.Method("SetBrushPosition", &T::SetBrushPosition);
    type.Method("HandleOnProgress", &T::HandleOnProgress);
}

}  // namespace TraceCurve
