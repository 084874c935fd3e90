/*
 * Pins down the scalar helpers: rounding, wrapping, angles, interpolation, damping, comparison,
 * powers of two, gamma and noise. Most cases sit on a boundary such as a half, a zero-length
 * range, a half turn or a negative input, where plausible implementations disagree. EXPECT_EQ is
 * used where the result must land exactly on a value, and a tolerance where float arithmetic may
 * drift. One damping test changes the global Time::deltaTime and must restore it for the tests
 * that follow.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(Mathf, RoundHalvesToEven) {
    struct Case {
        float input;
        float expected;
    };
    // Ties go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2; std::round
    // would give 1, 2 and 3. The -0.5 row also accepts negative zero, which compares equal to 0.
    const Case cases[] = {{0.5f, 0.0f},   {1.5f, 2.0f},  {2.5f, 2.0f},  {-0.5f, 0.0f}, {-1.5f, -2.0f},
                          {-2.5f, -2.0f}, {0.49f, 0.0f}, {0.51f, 1.0f}, {3.7f, 4.0f},  {-3.7f, -4.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.input), c.expected) << c.input;
        EXPECT_EQ(Mathf::RoundToInt(c.input), static_cast<int>(c.expected)) << c.input;
    }
}

TEST(Mathf, FloorAndCeilToIntGoTowardsInfinities) {
    // A plain cast to int truncates towards zero and would give 0 here.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.0f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.0001f), 3);
}

TEST(Mathf, RepeatAndPingPongWrapIntoTheirRanges) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat over 3 takes -1 to 2, because negative input wraps up from below. PingPong has a
    // period of twice the length: 4 is one past the peak at 3, so it folds back to 2. A length of
    // zero yields 0 from both.
    const Case cases[] = {
        {0.0f, 3.0f, 0.0f, 0.0f},  {2.0f, 3.0f, 2.0f, 2.0f}, {3.0f, 3.0f, 0.0f, 3.0f},
        {4.0f, 3.0f, 1.0f, 2.0f},  {7.0f, 3.0f, 1.0f, 1.0f}, {-1.0f, 3.0f, 2.0f, 1.0f},
        {-4.0f, 3.0f, 2.0f, 2.0f}, {6.0f, 3.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t << " over " << c.length;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t << " over " << c.length;
    }
    // -1e-7 + 360 rounds to exactly 360 in float, yet the range excludes its upper end.
    EXPECT_LT(Mathf::Repeat(-1e-7f, 360.0f), 360.0f);
}

TEST(Mathf, DeltaAngleTakesTheShortWayRound) {
    struct Case {
        float current, target, expected;
    };
    // Results lie above -180 and up to 180. An exact half turn is reported as +180 from either
    // side, as the rows for 180, -180 and 540 show, and whole extra turns such as 720 drop out.
    const Case cases[] = {{0, 90, 90},   {0, 270, -90},  {350, 10, 20},   {10, 350, -20},
                          {0, 180, 180}, {0, -180, 180}, {720, 45, 45},   {-30, 30, 60},
                          {0, 540, 180}, {90, 90, 0},    {1080, -10, -10}};
    for (const Case& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f)
            << c.current << " -> " << c.target;
}

TEST(Mathf, LerpAngleAndMoveTowardsAngleCrossZero) {
    // The result is not wrapped back into 0 to 360: 350 plus half of the 20 degree gap is 360, not
    // 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f, 1e-4f);  // t clamped
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // When the step covers the remaining gap, the target comes back as it was passed in, 10 and
    // not the equivalent 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(10.0f, 0.0f, 3.0f), 7.0f);
    EXPECT_EQ(Mathf::MoveTowards(5.0f, 5.0f, 0.0f), 5.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, -2.0f), -2.0f);  // a negative step moves away
}

TEST(Mathf, LerpClampsAndInverseLerpHandlesEmptyRanges) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    // An empty range would divide by zero, so the result is 0 whatever the value is.
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 10.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 15.0f), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(0.0f, 10.0f, -5.0f), 0.0f);
    // Reversed ranges work: (2.5 - 10) / (0 - 10) is 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
}

// The velocity is passed by reference and carries the motion from one frame to the next, so it
// must live outside the loop. 180 frames of 1/60 second make 3 seconds, ten times the smooth time,
// which is enough to settle within 1e-3. Running towards both 10 and -10 covers both directions of
// travel.
TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    for (float target : {10.0f, -10.0f}) {
        float current = 0.0f, velocity = 0.0f, previous = 0.0f;
        for (int frame = 0; frame < 180; ++frame) {
            current = Mathf::SmoothDamp(current, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
            ASSERT_TRUE(std::isfinite(current) && std::isfinite(velocity));
            // Monotone towards the target and never past it.
            ASSERT_GE(std::fabs(current), std::fabs(previous)) << "frame " << frame;
            ASSERT_LE(std::fabs(current), std::fabs(target)) << "frame " << frame;
            previous = current;
        }
        EXPECT_NEAR(current, target, 1e-3f);
    }
}

TEST(Mathf, SmoothDampRespectsMaxSpeedAndIdleFrames) {
    float current = 0.0f, velocity = 0.0f;
    float next = Mathf::SmoothDamp(current, 100.0f, velocity, 0.1f, 5.0f, 0.1f);
    // At a maximum speed of 5, a frame of 0.1 seconds may cover at most 0.5, however far away the
    // target is.
    EXPECT_LE(next, 5.0f * 0.1f + 1e-4f);

    // A frame of zero length must return the position and keep the velocity; dividing by that
    // delta time would give a non-finite speed.
    velocity = 2.0f;
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 8.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 2.0f);

    // Something at rest on its target must stay there without picking up speed.
    velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(8.0f, 8.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f), 8.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(Mathf, SmoothDampReadsTheEngineClockByDefault) {
    // The clock is global, so it is saved here and put back at the end. The checks in between are
    // EXPECT and not ASSERT, since an ASSERT failure would return early and skip the restore.
    float saved = Time::deltaTime;
    Time::deltaTime = 0.0f;
    float velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.2f), 1.0f);
    Time::deltaTime = 0.1f;
    EXPECT_GT(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.2f), 1.0f);
    Time::deltaTime = saved;
}

TEST(Mathf, ApproximatelyUsesARelativeTolerance) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance grows with the operands: a gap of 0.5 passes at a million, while 0.00001 fails
    // at one. Near zero only a tiny absolute gap is left, so 1e-30 already counts as different.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
}

TEST(Mathf, MinMaxClampMixIntegersAndFloats) {
    // Mixed arguments must produce a float; converting to the type of the first argument would
    // turn 2.5 into 2. The Clamp call with integer bounds guards the same rule.
    EXPECT_EQ(Mathf::Max(0, 2.5f), 2.5f);
    EXPECT_EQ(Mathf::Min(3, 7), 3);
    EXPECT_EQ(Mathf::Max({1.0f, 9.0f, -3.0f}), 9.0f);
    EXPECT_EQ(Mathf::Min({4, 2, 8}), 2);
    EXPECT_EQ(Mathf::Clamp(15, 0, 10), 10);
    EXPECT_EQ(Mathf::Clamp(0.5f, 0, 1), 0.5f);
    EXPECT_EQ(Mathf::Clamp01(-2.0f), 0.0f);
}

TEST(Mathf, PowersOfTwo) {
    struct Case {
        int value, next, closest;
        bool isPower;
    };
    // Ties go to the larger power: 6 is as far from 4 as from 8 and gives 8, while 5 is nearer to
    // 4. Zero and negative values give 0 and are not powers of two.
    const Case cases[] = {{0, 0, 0, false},       {1, 1, 1, true},   {2, 2, 2, true},
                          {3, 4, 4, false},       {5, 8, 4, false},  {6, 8, 8, false},
                          {100, 128, 128, false}, {-4, 0, 0, false}, {1024, 1024, 1024, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
    }
}

TEST(Mathf, GammaAndLinearAreInverses) {
    for (float v : {0.0f, 0.01f, 0.2f, 0.5f, 0.73f, 1.0f})
        EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(v)), v, 1e-5f) << v;
    // The sRGB curve gives about 0.214 here, and the tolerance is tight enough to refuse a plain
    // 2.2 power, which gives about 0.218.
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.214f, 1e-3f);
}

TEST(Mathf, PerlinNoiseIsBoundedSmoothAndRepeatable) {
    // Each extreme starts at the opposite end of the range so that the first sample replaces it.
    // The checks after the loop then fail for noise that is flat or barely varies.
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 4000; ++i) {
        // The path crosses zero on both axes, so negative coordinates and the change of sign are
        // sampled too.
        float x = -50.0f + i * 0.0371f, y = 20.0f - i * 0.0137f;
        float n = Mathf::PerlinNoise(x, y);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        EXPECT_EQ(n, Mathf::PerlinNoise(x, y));
        // A small step may change the value only slightly, which would expose a seam between
        // lattice cells.
        EXPECT_LT(std::fabs(Mathf::PerlinNoise(x + 0.001f, y) - n), 0.01f);
        lowest = std::fmin(lowest, n);
        highest = std::fmax(highest, n);
    }
    EXPECT_LT(lowest, 0.3f);
    EXPECT_GT(highest, 0.7f);
    // -3e9 does not fit in a 32-bit int, so the lattice cell cannot come from a plain cast to int.
    float far = Mathf::PerlinNoise(1e9f + 0.5f, -3e9f);
    EXPECT_TRUE(far >= 0.0f && far <= 1.0f);
}

}  // namespace
}  // namespace engine
