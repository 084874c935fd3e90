/*
 * Fixes the rotation conventions first, meaning the direction of a turn, the Euler order and the
 * product order, then checks the functions that build, blend and take apart rotations. A
 * quaternion and its negation describe the same turn, so results are mostly compared through
 * SameRotation or by rotating a vector, not by component. SameRotation computes its angle
 * independently of Quaternion::Angle, which is tested here as well. Special attention goes to
 * inputs without a unique answer: poles, opposite directions, zero vectors and the identity.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

using testing_math::Near;
using testing_math::SameRotation;

// These four turns settle the handedness; flipping the sign of a rotation formula anywhere would
// send at least one vector the opposite way.
TEST(Quaternion, ForwardTurnedNinetyAboutUpIsRight) {
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90.0f, Vector3::up) * Vector3::forward, Vector3::right));
    EXPECT_TRUE(Near(Quaternion::Euler(0.0f, 90.0f, 0.0f) * Vector3::forward, Vector3::right));
    // About x forward tips down; about z right turns up.
    EXPECT_TRUE(Near(Quaternion::Euler(90.0f, 0.0f, 0.0f) * Vector3::forward, Vector3::down));
    EXPECT_TRUE(Near(Quaternion::Euler(0.0f, 0.0f, 90.0f) * Vector3::right, Vector3::up));
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const Vector3 triples[] = {{30, 0, 0},   {0, 45, 0},     {0, 0, 60},
                               {10, 20, 30}, {-40, 170, 95}, {90, 30, 10}};
    for (Vector3 e : triples) {
        // The product applies its right-hand factor first, so Y * X * Z turns about z, then x,
        // then y. The triple with x at 90 checks that building a rotation also works at the pole.
        Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::up) *
                              Quaternion::AngleAxis(e.x, Vector3::right) *
                              Quaternion::AngleAxis(e.z, Vector3::forward);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), expected)) << e;
    }
}

TEST(Quaternion, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vector3 input, expected;
    };
    // Output is normalised: -10 becomes 350 and 400 becomes 40. At x = 90 only the difference of y
    // and z matters, so (90, 30, 20) reads back as y = 10, z = 0. At x = -90 it is their sum, so
    // 45 and 10 give 55. An x of 120 lies past the pole and returns as 180 - 120 = 60. The rows at
    // 89 and 271 stay one degree away from a pole, where z must still be kept.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 200, 300}, {45, 200, 300}},
        {{30, 400, 720}, {30, 40, 0}},
        {{89, 10, 20}, {89, 10, 20}},
        {{271, 10, 20}, {271, 10, 20}},
        // Gimbal lock: z folds into y.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 45, 10}, {270, 55, 0}},
        // Past the pole x wraps back and y, z flip by 180.
        {{180, 0, 0}, {0, 180, 180}},
        {{120, 0, 0}, {60, 180, 180}},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::Euler(c.input);
        Vector3 e = q.eulerAngles();
        // Checks the rotation before the individual angles, which separates a wrong rotation from
        // a valid one written with different angles.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q)) << c.input << " -> " << e;
        // Compare angles on the circle so 359.9999 and 0 agree.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.expected[i]), 0.0f, 2e-3f) << c.input << " -> " << e;
    }
}

TEST(Quaternion, EulerAnglesRebuildAnyRotation) {
    // The fixed seed repeats the same 500 rotations, so a failure can be reproduced.
    std::mt19937 generator(12345);
    std::uniform_real_distribution<float> component(-1.0f, 1.0f);
    for (int i = 0; i < 500; ++i) {
        Quaternion q =
            Quaternion(component(generator), component(generator), component(generator), component(generator))
                .normalized();
        Vector3 e = q.eulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_GE(e[axis], 0.0f) << q;
            // 360 itself is excluded. Adding 360 to a tiny negative angle can round to exactly
            // 360, so wrapping has to handle that case.
            ASSERT_LT(e[axis], 360.0f) << q;
        }
        ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.01f)) << q << " -> " << e;
    }
    // Right at the poles, built from float products rather than exact angles.
    for (float y : {0.0f, 33.0f, 190.0f}) {
        // Rounding in the product may leave the pitch a hair off 90 degrees, so the pole must be
        // recognised with some tolerance.
        Quaternion pole =
            Quaternion::AngleAxis(y, Vector3::up) * Quaternion::AngleAxis(90.0f, Vector3::right);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(pole.eulerAngles()), pole, 0.01f)) << pole.eulerAngles();
    }
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpUpright) {
    struct Case {
        Vector3 forward, up, expectedRight;
    };
    // Right is up cross forward: looking along right with up on top puts the right side at back.
    // The (1, 1, 0) row is neither unit length nor perpendicular to up.
    const Case cases[] = {
        {Vector3::forward, Vector3::up, Vector3::right},
        {Vector3::right, Vector3::up, Vector3::back},
        {Vector3(1, 1, 0), Vector3::up, Vector3::back},
        {Vector3::forward, Vector3::right, Vector3::down},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * Vector3::forward, c.forward.normalized())) << c.forward;
        EXPECT_TRUE(Near(q * Vector3::right, c.expectedRight)) << c.forward;
        // Up is only a hint. It is tilted to stay perpendicular to forward, so the test asks for
        // the same side and not for equality.
        EXPECT_GT(Vector3::Dot(q * Vector3::up, c.up), 0.0f) << c.forward;
    }
    // A zero vector has no direction to face, so the result is the identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    // Forward along up still looks that way.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::down * 5.0f) * Vector3::forward, Vector3::down));
}

TEST(Quaternion, FromToRotationTakesTheShortestTurn) {
    struct Case {
        Vector3 from, to;
    };
    // For opposite vectors the cross product vanishes and many axes are equally good. The loop
    // therefore checks only where the vector lands and that the angle is 180, without expecting a
    // certain axis. Lengths do not matter, as the row scaled by 4 shows.
    const Case cases[] = {
        {Vector3::forward, Vector3::right},       {Vector3::up, Vector3(1, 1, 0)},
        {Vector3::right, Vector3::right * 4.0f},  {Vector3::forward, Vector3::back},
        {Vector3::right, Vector3::left},          {Vector3::up, Vector3::down},
        {Vector3(1, 2, 3), Vector3(-3, 0.5f, 2)},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized())) << c.from << " -> " << c.to;
        // Shortest: the turn is exactly the angle between the two directions.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(c.from, c.to), 1e-2f)
            << c.from << " -> " << c.to;
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(Quaternion, SlerpGoesHalfWayTheShortWay) {
    Quaternion a = Quaternion::identity;
    Quaternion b = Quaternion::AngleAxis(90.0f, Vector3::up);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45.0f, Vector3::up)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::up)));
    // The same rotation with the opposite sign still takes the short way.
    Quaternion negated(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negated, 0.5f), Quaternion::AngleAxis(45.0f, Vector3::up)));
    // Slerp clamps t, so 3 ends at b. SlerpUnclamped continues at the same rate, and t = 2 reaches
    // 180 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3.0f), b));
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180.0f, Vector3::up)));
    // A raw average of these two would have a squared length of about 0.54, so the unit check
    // fails if Lerp does not normalise. At t = 0.5 the blend is symmetric and gives exactly half
    // the angle, 85 degrees.
    Quaternion lerped = Quaternion::Lerp(a, Quaternion::AngleAxis(170.0f, Vector3::right), 0.5f);
    EXPECT_NEAR(Quaternion::Dot(lerped, lerped), 1.0f, 1e-5f);
    EXPECT_TRUE(SameRotation(lerped, Quaternion::AngleAxis(85.0f, Vector3::right)));
}

TEST(Quaternion, RotateTowardsClampsTheStep) {
    Quaternion from = Quaternion::identity;
    Quaternion to = Quaternion::AngleAxis(90.0f, Vector3::up);
    struct Case {
        float maxDegrees, angleFromStart;
    };
    // A negative step turns away from the target and stops at the point opposite to it. That point
    // is 180 degrees from the target and thus 90 from the start, which is why -500 gives 90.
    const Case cases[] = {{30.0f, 30.0f}, {90.0f, 90.0f},  {500.0f, 90.0f},
                          {0.0f, 0.0f},   {-30.0f, 30.0f}, {-500.0f, 90.0f}};
    for (const Case& c : cases) {
        Quaternion q = Quaternion::RotateTowards(from, to, c.maxDegrees);
        EXPECT_NEAR(Quaternion::Angle(from, q), c.angleFromStart, 1e-2f) << c.maxDegrees;
        // Angle has no sign, so 30 degrees from the start could lie on either side. Being more
        // than 90 from the target proves that the turn went away from it.
        if (c.maxDegrees < 0.0f) {
            EXPECT_GT(Quaternion::Angle(q, to), 90.0f) << c.maxDegrees;
        }
    }
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, -500.0f), to), 180.0f, 1e-2f);
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 1000.0f), to);
}

TEST(Quaternion, AngleIsPreciseAndSignBlind) {
    // For 0.05 degrees the cosine of the half angle is about 1 - 9.5e-8, less than two float steps
    // below 1. An arccosine of the dot product in float would be too coarse for this tolerance.
    Quaternion q = Quaternion::AngleAxis(0.05f, Vector3::forward);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), 0.05f, 1e-4f);
    Quaternion r = Quaternion::Euler(10, 20, 30);
    EXPECT_NEAR(Quaternion::Angle(r, Quaternion(-r.x, -r.y, -r.z, -r.w)), 0.0f, 1e-3f);
    // 270 degrees one way is 90 the other way, and the smaller angle is reported.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::AngleAxis(270.0f, Vector3::up)), 90.0f,
                1e-3f);
}

TEST(Quaternion, InverseAndAngleAxisUndoEachOther) {
    Quaternion q = Quaternion::Euler(33, -71, 140);
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::identity));
    Vector3 p(1, 2, 3);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * p), p));
    float angle = 0.0f;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(angle, axis), q));
    // The identity has no axis of its own, so an angle of 0 about right is the agreed answer. Both
    // variables still hold values from q, so this also shows that they are overwritten.
    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::right);
    // A zero axis cannot be normalised and gives the identity.
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::zero), Quaternion::identity);
}

TEST(Quaternion, ProductAppliesTheRightHandSideFirst) {
    Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::up);
    Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::right);
    Vector3 v = Vector3::forward;
    EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v)));
    // Pitch acts first and tips forward to down, which yaw about up leaves alone. In the other
    // order yaw turns forward to right, which pitch about right leaves alone.
    EXPECT_TRUE(Near((yaw * pitch) * v, Vector3::down));
    EXPECT_TRUE(Near((pitch * yaw) * v, Vector3::right));
}

TEST(Quaternion, DefaultIsIdentityAndEqualityIsApproximate) {
    EXPECT_EQ(Quaternion(), Quaternion::identity);
    EXPECT_EQ(Quaternion::Euler(0, 0, 0), Quaternion::identity);
    EXPECT_NE(Quaternion::Euler(0, 1, 0), Quaternion::identity);
    // Equality has a tolerance: 0.01 degrees counts as the same rotation and 1 degree does not.
    // The other EXPECT_EQ checks on quaternions inherit that slack.
    EXPECT_EQ(Quaternion::Euler(0, 0.01f, 0), Quaternion::identity);
}

}  // namespace
}  // namespace engine
