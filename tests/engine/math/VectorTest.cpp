/*
 * Pins down how the float and integer vectors convert, compare, measure, interpolate, index,
 * round, hash and print. The tests build their own values and share no state, so they can run in
 * any order. EXPECT_EQ on whole float vectors uses their tolerant operator==, while EXPECT_EQ on
 * one component compares floats exactly. Near and EXPECT_NEAR take over where trigonometry or
 * square roots add rounding error.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <unordered_set>

#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "engine/math/Vector4.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

using testing_math::Near;

TEST(Vector, ConversionsDropOrZeroTheMissingComponents) {
    // Copy initialisation compiles only while the conversion is implicit, so these lines guard
    // that as well as the values.
    Vector3 fromTwo = Vector2(1.0f, 2.0f);
    EXPECT_EQ(fromTwo.z, 0.0f);
    Vector2 fromThree = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(fromThree.x, 1.0f);
    EXPECT_EQ(fromThree.y, 2.0f);
    Vector4 fromThreeToFour = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(fromThreeToFour.w, 0.0f);
    Vector3 fromFour = Vector4(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(fromFour.z, 3.0f);
    EXPECT_EQ(Vector3(5.0f, 6.0f).z, 0.0f);
    Vector2 fromInt = Vector2Int(3, -4);
    EXPECT_EQ(fromInt.y, -4.0f);
    Vector3 fromInt3 = Vector3Int(1, 2, 3);
    EXPECT_EQ(fromInt3.z, 3.0f);
}

TEST(Vector, EqualityIsApproximate) {
    // A difference of 1e-6 counts as equal and the next line's 1e-4 does not, so the tolerance for
    // Vector3 must lie between the two.
    EXPECT_EQ(Vector3(1.0f, 0.0f, 0.0f), Vector3(1.0f + 1e-6f, 0.0f, 0.0f));
    EXPECT_NE(Vector3(1.0f, 0.0f, 0.0f), Vector3(1.0001f, 0.0f, 0.0f));
    EXPECT_EQ(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f + 5e-6f));
    EXPECT_NE(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.51f));
}

TEST(Vector, NormalizedKeepsTinyVectorsAtZero) {
    EXPECT_TRUE(Near(Vector3(3.0f, 0.0f, 4.0f).normalized(), Vector3(0.6f, 0.0f, 0.8f)));
    // A length of 1e-6 is too short to give a direction. Plain division would return (1, 0, 0)
    // here, and 0/0 in the next case would give NaN, which equals nothing.
    EXPECT_EQ(Vector3(1e-6f, 0.0f, 0.0f).normalized(), Vector3::zero);
    EXPECT_EQ(Vector2(0.0f, 0.0f).normalized(), Vector2::zero);
    Vector3 v(0.0f, -2.0f, 0.0f);
    v.Normalize();
    EXPECT_EQ(v, Vector3::down);
}

TEST(Vector, CrossFollowsTheLeftHandRule) {
    // The three products form one cycle, right, up, forward. Swapping the operands of a cross
    // product flips its sign, so reversed handedness fails here.
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
}

TEST(Vector, AnglesAreInDegrees) {
    struct Case {
        Vector3 from, to;
        float angle, signedAboutUp;
    };
    // The unsigned angle lies in 0 to 180, and the sign comes from the side of the axis: right of
    // forward is +90 about up, left is -90. Exactly opposite vectors have a zero cross product and
    // so no side; they must report +180. A zero vector has no direction and gives 0.
    const Case cases[] = {
        {Vector3::forward, Vector3::right, 90.0f, 90.0f},
        {Vector3::forward, Vector3::left, 90.0f, -90.0f},
        {Vector3::forward, Vector3::back, 180.0f, 180.0f},
        {Vector3::forward, Vector3(1.0f, 0.0f, 1.0f), 45.0f, 45.0f},
        {Vector3::forward, Vector3::forward * 3.0f, 0.0f, 0.0f},
        {Vector3::zero, Vector3::right, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f) << c.from << " " << c.to;
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up), c.signedAboutUp, 1e-3f)
            << c.from << " " << c.to;
    }
    // Small angles stay precise.
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3(0.001f, 0.0f, 1.0f)), 0.0572958f, 1e-5f);
    // In two dimensions counter-clockwise is positive, so right to up is +90.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-4f);
    // The second vector lies 225 degrees counter-clockwise from right; the unsigned angle takes
    // the shorter way, 360 - 225 = 135.
    EXPECT_NEAR(Vector2::Angle(Vector2::right, Vector2(-1.0f, -1.0f)), 135.0f, 1e-4f);
}

TEST(Vector, MoveTowardsAndClampMagnitudeStopAtTheirLimits) {
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero, Vector3(10.0f, 0.0f, 0.0f), 3.0f),
                     Vector3(3.0f, 0.0f, 0.0f)));
    // The distance is about 1.414, less than the step of 5, so the result is the target itself and
    // not a point beyond it.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(1.0f, 1.0f, 0.0f), 5.0f),
              Vector3(1.0f, 1.0f, 0.0f));
    // Start and target coincide, so a step scaled by 1 / distance would divide by zero.
    EXPECT_EQ(Vector2::MoveTowards(Vector2::one, Vector2::one, 0.0f), Vector2::one);
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0.0f, 10.0f, 0.0f), 2.0f), Vector3(0.0f, 2.0f, 0.0f)));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.0f, 1.0f, 0.0f), 2.0f), Vector3(0.0f, 1.0f, 0.0f));
}

TEST(Vector, ProjectReflectAndPerpendicular) {
    Vector3 v(3.0f, 4.0f, 5.0f);
    // The length of the second vector cancels out: the dot product is 8, the squared length 4, and
    // 8 / 4 times (0, 2, 0) is (0, 4, 0). A zero vector would make that 0/0, so the next case
    // expects zero.
    EXPECT_EQ(Vector3::Project(v, Vector3::up * 2.0f), Vector3(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up), Vector3(3.0f, 0.0f, 5.0f));
    // The dot product with the normal is -1, and subtracting 2 * -1 * up turns y from -1 to 1.
    EXPECT_EQ(Vector3::Reflect(Vector3(1.0f, -1.0f, 0.0f), Vector3::up), Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
    EXPECT_EQ(Vector3::Scale(v, Vector3(2.0f, 0.0f, -1.0f)), Vector3(6.0f, 0.0f, -5.0f));
    EXPECT_EQ(Vector3::Min(v, Vector3(4.0f, 0.0f, 9.0f)), Vector3(3.0f, 0.0f, 5.0f));
}

TEST(Vector, SlerpTurnsAlongTheArcAndLerpsTheLength) {
    // Lengths 1 and 3 give 2 halfway, and the 90 degree arc gives 45. A straight lerp would give
    // (1.5, 0, 0.5), with a different length and angle.
    Vector3 half = Vector3::Slerp(Vector3::forward, Vector3::right * 3.0f, 0.5f);
    EXPECT_NEAR(half.magnitude(), 2.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(half, Vector3::forward), 45.0f, 1e-3f);
    // The factor 2 is clamped to 1, so the turn ends at the target.
    EXPECT_EQ(Vector3::Slerp(Vector3::forward, Vector3::right, 2.0f), Vector3::right);
    // Opposite directions have no unique arc between them, so the checks fix the length and the
    // right angle but not which way it turns.
    Vector3 across = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);
    EXPECT_NEAR(across.magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(across, Vector3::forward), 0.0f, 1e-4f);
}

TEST(Vector, SmoothDampConvergesWithoutOvershoot) {
    Vector3 current = Vector3::zero, velocity = Vector3::zero, target(4.0f, -2.0f, 1.0f);
    float previousDistance = Vector3::Distance(current, target);
    for (int frame = 0; frame < 200; ++frame) {
        // The velocity is passed back in on each call and carries the motion between frames. 200
        // frames of 1/60 s are about 3.3 s, over 13 times the smoothing time.
        current = Vector3::SmoothDamp(current, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
        float distance = Vector3::Distance(current, target);
        ASSERT_LE(distance, previousDistance + 1e-6f) << "frame " << frame;
        // Motion starts at the origin, so the target vector is also the direction of travel, and a
        // negative dot product means the point went past it.
        ASSERT_GE(Vector3::Dot(target - current, target), -1e-4f) << "passed the target at frame " << frame;
        previousDistance = distance;
    }
    EXPECT_TRUE(Near(current, target, 1e-3f));
    Vector2 velocity2 = Vector2::zero;
    // A zero time step must leave the position alone; dividing a displacement by it would give no
    // usable velocity.
    EXPECT_EQ(Vector2::SmoothDamp(Vector2::one, Vector2::zero, velocity2, 0.3f, 1.0f, 0.0f), Vector2::one);
}

TEST(Vector, IndexingChecksItsRange) {
    Vector3 v(1.0f, 2.0f, 3.0f);
    v[1] = 7.0f;
    EXPECT_EQ(v.y, 7.0f);
    EXPECT_EQ(Vector4(1, 2, 3, 4)[3], 4.0f);
    EXPECT_THROW(v[3], ArgumentOutOfRangeError);
    EXPECT_THROW(Vector2()[-1], ArgumentOutOfRangeError);
    EXPECT_THROW(Vector3Int()[5], ArgumentOutOfRangeError);
}

TEST(Vector, IntegerVectorsRoundFloorAndCeil) {
    Vector2 v(-1.5f, 2.5f);
    // Halves round to the even neighbour: 2.5 becomes 2, where rounding away from zero would give
    // 3.
    EXPECT_EQ(Vector2Int::RoundToInt(v), Vector2Int(-2, 2));
    EXPECT_EQ(Vector2Int::FloorToInt(v), Vector2Int(-2, 2));
    EXPECT_EQ(Vector2Int::CeilToInt(v), Vector2Int(-1, 3));
    // Floor goes towards negative infinity, so -0.1 becomes -1. The integer division below
    // truncates towards zero instead: -3 / 2 is -1.
    EXPECT_EQ(Vector3Int::FloorToInt(Vector3(-0.1f, 0.9f, 3.0f)), Vector3Int(-1, 0, 3));
    EXPECT_EQ(Vector2Int(7, -3) / 2, Vector2Int(3, -1));
    EXPECT_EQ(Vector3Int(Vector2Int(1, 2)), Vector3Int(1, 2, 0));
    EXPECT_EQ(static_cast<Vector2Int>(Vector3Int(1, 2, 3)), Vector2Int(1, 2));
    // The repeated {0, 0} collapses through hash and equality, leaving three cells.
    std::unordered_set<Vector2Int> cells{{0, 0}, {1, 0}, {0, 1}, {0, 0}};
    EXPECT_EQ(cells.size(), 3u);
    std::unordered_set<Vector3Int> voxels{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    EXPECT_EQ(voxels.size(), 3u);
}

TEST(Vector, PrintsComponentsInParentheses) {
    std::ostringstream out;
    out << Vector3(1.0f, 2.5f, -3.0f) << ' ' << Vector2(0.0f, 1.0f) << ' ' << Vector2Int(4, 5);
    EXPECT_EQ(out.str(), "(1, 2.5, -3) (0, 1) (4, 5)");
}

}  // namespace
}  // namespace engine
