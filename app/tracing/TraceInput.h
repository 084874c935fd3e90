#pragma once
#include <vector>

#include "app/tracing/GeometryData.h"
#include "app/tracing/GeometryRange.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace TraceCurve {

class Geometry;
class GeometryContainer;
class TraceBrushMoverBase;
class TracePainter;

// Follows one finger or the mouse and lets the child drag the brush only along the sampled points
// of the shape, one stroke after another, forward or backward. Positions are world units (screen
// pixels when the painter is on an overlay canvas). Events are code events; a listener may add or
// remove listeners while one is raised.
class TraceInput : public engine::Behaviour {
public:
    enum class Move { Forward = 0, Backward = 1 };

    using Handler = engine::Event<>;
    using GeometryHandler = engine::Event<Geometry*>;
    using ProgressHandler = engine::Event<float>;

    static constexpr float Eps = 0.00001f;
    static constexpr int MaxIterationsCount = 256;  // path steps per drag event

    engine::Ref<engine::Camera> Camera;  // the main camera when unset
    engine::Ref<TraceCurve::TracePainter> TracePainter;
    engine::Ref<TraceCurve::GeometryContainer> GeometryContainer;
    engine::Ref<TraceBrushMoverBase> BrushMover;  // optional
    Move MoveDirection = Move::Forward;
    float ConnectRadius = 0.1f;  // world distance at which a point counts as reached
    float BreakRange = -1.0f;    // -1: never break; else break when the pointer is farther from the brush
    bool UpdateOnDown = false;   // stamp at the press position at once
    bool rotateBrush = true;
    bool isWebgl = false;  // read only the mouse

    // Raised with the stroke current at that moment (after an index change, the new one).
    Handler OnBrake;
    GeometryHandler OnGeometryStart;
    GeometryHandler OnGeometryFinish;
    GeometryHandler OnGeometryCancel;
    GeometryHandler OnAllGeometryFinish;
    ProgressHandler OnProgress;

    // Derived from the container's SegmentsData; every one is safe on an empty shape.
    Geometry* CurrentGeometry() const;
    const std::vector<engine::Vector3>& Points() const;
    engine::Vector3 CurrentPoint() const;
    engine::Vector3 NextPoint() const;
    engine::Vector3 PreviousPoint() const;
    int LastGeometryIndex() const;
    int LastPointIndex() const;
    bool IsFigureFinished() const { return pointIndex >= LastPointIndex(); }
    bool IsAllFiguresFinished() const;

    // Puts the brush at the current point (x and y; it keeps its z) and turns it along the path.
    void SetBrushPosition();
    void SetProgress(int geometry, int point);
    void InitRanges();
    // Traced length so far / total length, 0..1.
    float GetProgress();
    void HandleOnProgress();

    int GeometryIndex() const { return geometryIndex; }
    int PointIndex() const { return pointIndex; }
    bool Finished() const { return finished; }
    bool DragStarted() const { return dragStarted; }
    int FingerId() const { return fingerId; }

    void Start() override;
    void Update() override;

private:
    const std::vector<GeometryData>* Segments() const;
    void UpdateInput();
    void OnDown();
    void OnDownProcess(engine::Vector2 clickWorldPosition);
    void OnPress();
    void OnUp();
    void SetDot();
    void UpdateOnce(engine::Vector3 newPosition);
    bool CheckTracePath(engine::Vector3 position, engine::Vector3& newPosition);
    bool TryMoveForward(engine::Vector3 movingPosition, engine::Vector3& position);
    bool TryMoveBack(engine::Vector3 movingPosition, engine::Vector3& position);
    float PathAngle() const;
    void UpdateAngle();
    void UpdateBrushMoverAngle();
    void PutBrush(engine::Vector3 position);
    engine::Vector2 ToClickPosition(engine::Vector3 screen) const;
    void AddDrawPosition(engine::Vector3 p) { drawPositions.push_back({p.x, p.y}); }
    void HandleOnBreak();
    void HandleOnGeometryStart();
    void HandleOnGeometryFinish();
    void HandleOnGeometryCancel();
    void HandleOnAllGeometryFinish();

    std::vector<engine::Vector2> drawPositions;
    engine::Vector3 mousePosition;
    engine::Vector2 clickPosition;
    engine::Vector2 previousMousePosition{-1.0f, -1.0f};
    engine::Vector2 dragOffset;
    Move previousMoveForward = Move::Forward;
    std::vector<GeometryRange> geometryRanges;
    bool rangesInited = false;
    bool finished = false;
    bool dragStarted = false;
    int geometryIndex = 0;
    int pointIndex = 0;
    int fingerId = -1;
};

}  // namespace TraceCurve
