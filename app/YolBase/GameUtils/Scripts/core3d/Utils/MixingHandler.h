#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/math/Vector2.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
namespace libs::spline {
class Spline;
}

namespace YolCore3d::Utils {

// A stirring gesture: circling the finger about the screen centre moves ObjectToMove along a
// spline loop (clockwise on screen forward) and fills a progress animation, scrubbed by the
// seconds stirred. A release after Duration seconds of stirring completes it once.
class MixingHandler : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler {
public:
    engine::Ref<engine::Transform> ObjectToMove;
    engine::Ref<libs::spline::Spline> Spline;
    float Speed = 1.0f;     // loop fractions per second of stirring
    float Duration = 1.0f;  // seconds of stirring needed
    engine::Ref<engine::Animator> ProgressBar;
    engine::Event<> PointerDownEvent;
    engine::Event<> ClockWiseMoveEvent;
    engine::Event<> AntiClockWiseMoveEvent;
    engine::Event<> PointerUpEvent;
    engine::Event<> CompleteEvent;

    engine::Vector2 _lastPosition{0.0f, 0.0f};  // screen pixels
    float _relativeDistance = 0.0f;             // 0..1 along the loop
    int _direction = 1;
    float _total = 0.0f;  // degrees turned
    float _timeElapsed = 0.0f;

    // Backs the IsMovable property (scene data sets it under that name).
    bool _isMovable = false;
    bool IsMovable() const { return _isMovable; }
    void SetIsMovable(bool value) { _isMovable = value; }
    // The signed angle from a to b in degrees.
    static float SignedAngle(engine::Vector2 a, engine::Vector2 b);

    void Start() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& eventData) final;
    void OnDrag(engine::PointerEventData& eventData) final;
    void OnPointerUp(engine::PointerEventData& eventData) final;

private:
};

}  // namespace YolCore3d::Utils
