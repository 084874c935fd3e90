#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "libs/spline/EndMode.h"
#include "libs/spline/Spline.h"

namespace libs::spline {

enum class FollowDirection { Forward = 0, Backward = 1 };

// How a follower turns its object: not at all, facing along the spline with the spline's up
// (3D), or about z only towards the direction of travel in the xy plane (2D sprites).
enum class FollowRotation { None = 0, LookAlong = 1, Heading2D = 2 };

// Moves its own object along a spline at a speed ("libs.spline.SplineFollower"). Each Update
// while playing it advances `position()` by speed x frame time (game time) in `direction`, deals
// with the end as `endMode` says and places the object at that distance (world space); while
// stopped it still keeps the object on the spline, so a moving spline carries it along.
// Disabling the component freezes it where it is and keeps its distance; enabling it again
// puts the object back on the spline at that distance.
class SplineFollower : public engine::Behaviour {
public:
    // The spline to follow; not owned. A dead or unset spline leaves the object alone.
    engine::Ref<Spline> spline;
    // World units per second along the spline.
    float speed = 1.0f;
    // Changes by itself on ping-pong turns.
    FollowDirection direction = FollowDirection::Forward;
    // Stop: hold at the end reached (raising onEndReached once per arrival; moving the position
    // away, or the spline growing, lets it go on). Loop: start over from the other end. PingPong:
    // turn back. onEndReached fires at every wrap and every turn.
    EndMode endMode = EndMode::Stop;
    bool playOnAwake = true;
    FollowRotation rotation = FollowRotation::None;
    // Raised after the object has been placed at the end it reached.
    engine::Event<> onEndReached;

    void Play() { playing_ = true; }
    // Stops advancing; the distance stays.
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    // Distance along the spline in world units. Setting it places the object there at once when
    // the follower is running (an end reached by this call raises no event); a switched-off
    // follower places it when switched on.
    float position() const { return distance_; }
    void SetPosition(float distance);
    // Attaches to `spline` (not owned; nullptr detaches) and starts from its start, or from its
    // end when going backward; placed as SetPosition does.
    void SetSpline(Spline* spline);
    void SetSpeed(float unitsPerSecond) { speed = unitsPerSecond; }
    // Puts the object on the spline at the current distance now, running or not.
    void ApplyPlacement();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void PlaceIfRunning();

    float distance_ = 0.0f;
    bool playing_ = false;
    bool atEnd_ = false;  // Stop mode: resting at the end it moved into
};

}  // namespace libs::spline
