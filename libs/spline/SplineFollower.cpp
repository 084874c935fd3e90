/*
 * Advances a distance along a spline over time and keeps its object at that place. distance_ is
 * the shared state: Update moves it and applies the end mode, SetPosition and SetSpline overwrite
 * it, and ApplyPlacement samples the curve there and writes the transform. atEnd_ remembers a Stop
 * arrival already reported, so resting at the end does not raise the event every frame.
 */
#include "libs/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeRegistry.h"

namespace libs::spline {

using engine::Vector3;

void SplineFollower::Awake() {
    playing_ = playOnAwake;
}

void SplineFollower::OnEnable() {
    ApplyPlacement();
}

void SplineFollower::SetPosition(float distance) {
    distance_ = distance;
    // Lets the next end hit in Update count as a new arrival.
    atEnd_ = false;
    PlaceIfRunning();
}

void SplineFollower::PlaceIfRunning() {
    if (isActiveAndEnabled()) ApplyPlacement();
}

void SplineFollower::SetSpline(Spline* target) {
    spline = target;
    atEnd_ = false;
    // The null check covers only the backward case; detaching sets the distance to 0, and
    // placement then does nothing.
    distance_ = target && direction == FollowDirection::Backward ? target->length() : 0.0f;
    PlaceIfRunning();
}

void SplineFollower::ApplyPlacement() {
    Spline* path = spline.get();
    if (!path) return;
    const SegmentedCurve& curve = path->curve();
    // A spline that collapsed for a moment (being redrawn) must not cost the follower its distance.
    if (curve.length() > 0.0f) {
        // PingPong is resolved like Stop here, because turning back also has to flip `direction`,
        // which is left to Update.
        distance_ = ResolveDistance(distance_, curve.length(),
                                    endMode == EndMode::Loop ? EndMode::Loop : EndMode::Stop);
    }
    CurveSample sample = curve.SampleAtDistance(distance_);
    engine::Transform& self = transform();
    // A zero tangent gives no heading, so the object keeps its present rotation.
    if (rotation == FollowRotation::None || sample.tangent == Vector3::zero) {
        self.SetPosition(sample.position);
        return;
    }
    Vector3 heading = direction == FollowDirection::Backward ? -sample.tangent : sample.tangent;
    if (rotation == FollowRotation::LookAlong) {
        self.SetPositionAndRotation(sample.position, engine::Quaternion::LookRotation(heading, sample.up));
    } else {
        // The angle is measured from the x axis: a heading of (0, 1, 0) turns the object 90
        // degrees about z.
        float angle = std::atan2(heading.y, heading.x) * engine::Mathf::Rad2Deg;
        self.SetPositionAndRotation(sample.position, engine::Quaternion::Euler(0.0f, 0.0f, angle));
    }
}

void SplineFollower::Update() {
    Spline* path = spline.get();
    if (!path) return;
    float length = path->length();
    bool reached = false;
    if (playing_ && length > 0.0f) {
        float sign = direction == FollowDirection::Forward ? 1.0f : -1.0f;
        float velocity = speed * sign;
        distance_ += velocity * engine::Time::deltaTime;
        switch (endMode) {
            case EndMode::Stop: {
                // The sign of the velocity matters: a follower starting at 0 and moving forward
                // has not arrived at the near end. On length 10, a step from 9.5 to 10.5 is held
                // at 10 and reported; later steps find atEnd_ set and stay silent.
                bool atFar = velocity > 0.0f && distance_ >= length;
                bool atNear = velocity < 0.0f && distance_ <= 0.0f;
                if (atFar || atNear) {
                    distance_ = atFar ? length : 0.0f;
                    reached = !atEnd_;
                    atEnd_ = true;
                } else {
                    atEnd_ = false;
                }
                break;
            }
            case EndMode::Loop:
                if (distance_ >= length || distance_ < 0.0f) {
                    distance_ = ResolveDistance(distance_, length, EndMode::Loop);
                    reached = true;
                }
                break;
            case EndMode::PingPong:
                // Mirror at each end reached; a step longer than the spline may bounce more than once.
                for (int bounce = 0; bounce < 16 && (distance_ > length || distance_ < 0.0f); ++bounce) {
                    // On length 10, a distance of 23 mirrors to -3 and then to 3, flipping the
                    // direction twice, so the follower ends up going its original way.
                    distance_ = distance_ > length ? 2.0f * length - distance_ : -distance_;
                    direction = direction == FollowDirection::Forward ? FollowDirection::Backward
                                                                      : FollowDirection::Forward;
                    reached = true;
                }
                // Brings the distance into range if 16 bounces were not enough.
                distance_ = std::clamp(distance_, 0.0f, length);
                break;
        }
    }
    ApplyPlacement();
    // Raised last, so a handler that changes the spline or position is not overwritten by this
    // Update.
    if (reached) onEndReached.Invoke();
}

ENGINE_REFLECT_ENUM(FollowDirection, "libs.spline.FollowDirection", {{"Forward", 0}, {"Backward", 1}});
ENGINE_REFLECT_ENUM(FollowRotation, "libs.spline.FollowRotation",
                    {{"None", 0}, {"LookAlong", 1}, {"Heading2D", 2}});

ENGINE_REFLECT(SplineFollower, "libs.spline.SplineFollower") {
    type.Base<engine::Behaviour>();
    type.Field("spline", &SplineFollower::spline);
    type.Field("speed", &SplineFollower::speed);
    type.Field("direction", &SplineFollower::direction);
    type.Field("endMode", &SplineFollower::endMode);
    type.Field("playOnAwake", &SplineFollower::playOnAwake);
    type.Field("rotation", &SplineFollower::rotation);
    type.Property("position", &SplineFollower::position, &SplineFollower::SetPosition);
    type.Field("onEndReached", &SplineFollower::onEndReached);
    type.Method("Play", &SplineFollower::Play);
    type.Method("Stop", &SplineFollower::Stop);
    type.Method("SetPosition", &SplineFollower::SetPosition);
    type.Method("SetSpeed", &SplineFollower::SetSpeed);
    type.Method("SetSpline", &SplineFollower::SetSpline);
}

}  // namespace libs::spline
