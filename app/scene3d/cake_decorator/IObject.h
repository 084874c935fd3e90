#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/RaycastHit.h"
#include "engine/routine/Routine.h"

namespace cakeMaker {

class InteractiveSystem;

// Base of every touchable object of the cake decorator. It registers with the nearest
// InteractiveSystem above it on creation and receives presses, releases and a per-frame update
// from that system's router, never from the engine's pointer events. World positions unless
// called local; the touch's world point is the pointer's screen position at depth 0 through the
// system's camera.
class IObject : public engine::Behaviour {
public:
    static constexpr int EMPTY = -999;  // no pointer owns the object

    engine::Ref<InteractiveSystem> iSystem;
    engine::Ref<engine::Collider> touchCollider;
    engine::Vector3 targetPosition;
    int draggingPointerId = EMPTY;
    // The owning press's event; the engine updates it in place, so its position is live.
    engine::Ref<engine::PointerEventData> targetData;
    engine::Vector3 offset;
    engine::Vector3 speed;
    engine::Vector3 prevPos;
    engine::Vector3 currPos;
    engine::Vector3 touchPoint;
    engine::Vector3 pallettePosition;  // local position at the last press
    engine::Vector3 speedMultiplier{10, 10, 10};
    engine::Vector3 forward{0, 0, 50};
    engine::RaycastHit hitInfo;
    engine::Ray ray;
    engine::Ref<engine::Collider> mainCollider;
    engine::Ref<engine::BoxCollider2D> scrollingCollider;

    engine::Vector3 LocalPosition() const;
    void SetLocalPosition(engine::Vector3 value);
    engine::Collider* TouchCollider();
    virtual engine::Collider* MainCollider();
    virtual engine::BoxCollider2D* ScrollingCollider();
    // Extents of MainCollider's world bounds (0 without a collider).
    float Left();
    float Right();
    float Top();
    float Bottom();
    float Width();
    float Height();

    void Awake() override;
    void Start() override {}
    void OnDestroy() override;

    // Sets the world position and returns it.
    virtual engine::Vector3 OnPositionUpdate(engine::Vector3 newPosition);
    // The follow step while held; run by the system each frame.
    virtual void IUpdate();
    // Returns the object that accepted the event (this), or nullptr to decline.
    virtual IObject* OnPointerDown(engine::PointerEventData& eventData);
    virtual IObject* OnPointerUp(engine::PointerEventData& eventData);
    // The tap test: ends at once when the object has moved since the press, else after 0.1 s
    // and a frame. Subclasses put their tap action after the second test.
    virtual engine::Routine OnTap();
    // Drop: onto the cake when the pitched forward ray hits it, else removed and destroyed.
    virtual void OnInteractee();
    // Hover: sits on the cake surface under the pitched forward ray, upright.
    virtual void OnHover();

    void SetISystem();
    void SetISystem(InteractiveSystem* system);
    InteractiveSystem* GetISystem() const;
    // The registry key: the identity of the object's own 3D collider (its 2D box for the
    // scrolling object). Without one, the component's own identity, so it still gets updates.
    virtual int GetTouchableInstanceID();

    // The touch's world point for a screen position, through the system's camera.
    engine::Vector3 TouchWorldPoint(engine::Vector2 screen) const;
    // Forward (0, 0, 1) turned about the world right axis by the camera's pitch.
    engine::Vector3 PitchedForward() const;
    // Casts the pitched forward ray from `origin` (50 units, mask 9) into hitInfo.
    bool CastPitched(engine::Vector3 origin);

    static constexpr int CAKE_MASK = 9;  // layers 0 and 3

protected:
    bool HitsCake() const;

private:
    friend class InteractiveSystem;
    int registeredKey_ = 0;
    bool registered_ = false;
};

}  // namespace cakeMaker
