/*
 * Compares each easing curve with a table of reference samples, then checks names, end points and
 * rejected input across the enum. The table drives the first test and is searched by the second,
 * so an ease in the walked range that has no row makes the suite fail. Parameters left out of a
 * row fall back to the engine's default, which lets the same table hold both plain and tuned
 * curves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/base/Error.h"
#include "engine/tween/Ease.h"

using engine::tween::Ease;
using engine::tween::EASE_DEFAULT_PARAM;

namespace {
// One row of the table. The name is used only in failure messages, and the samples may lie outside
// 0 to 1, because Back and Elastic overshoot: InBack is about -0.0877 at t = 0.5.
struct EaseCase {
    Ease ease;
    const char* name;
    std::array<float, 5> expected;  // at t = 0, 0.25, 0.5, 0.75, 1
    float param1 = EASE_DEFAULT_PARAM;
    float param2 = EASE_DEFAULT_PARAM;
};

// Reference values from Penner's (t, b, c, d) equations with their usual constants (Back
// overshoot 1.70158; Elastic amplitude 1, period 0.3, or 0.45 in-out), computed independently.
const EaseCase CASES[] = {
    {Ease::Linear, "Linear", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {Ease::InSine, "InSine", {0.0f, 0.07612047f, 0.2928932f, 0.6173166f, 1.0f}},
    {Ease::OutSine, "OutSine", {0.0f, 0.3826834f, 0.7071068f, 0.9238795f, 1.0f}},
    {Ease::InOutSine, "InOutSine", {0.0f, 0.1464466f, 0.5f, 0.8535534f, 1.0f}},
    {Ease::InQuad, "InQuad", {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {Ease::OutQuad, "OutQuad", {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {Ease::InOutQuad, "InOutQuad", {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
    {Ease::InCubic, "InCubic", {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}},
    {Ease::OutCubic, "OutCubic", {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f}},
    {Ease::InOutCubic, "InOutCubic", {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f}},
    {Ease::InQuart, "InQuart", {0.0f, 0.00390625f, 0.0625f, 0.3164062f, 1.0f}},
    {Ease::OutQuart, "OutQuart", {0.0f, 0.6835938f, 0.9375f, 0.9960938f, 1.0f}},
    {Ease::InOutQuart, "InOutQuart", {0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f}},
    {Ease::InQuint, "InQuint", {0.0f, 0.0009765625f, 0.03125f, 0.2373047f, 1.0f}},
    {Ease::OutQuint, "OutQuint", {0.0f, 0.7626953f, 0.96875f, 0.9990234f, 1.0f}},
    {Ease::InOutQuint, "InOutQuint", {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {Ease::InExpo, "InExpo", {0.0f, 0.005524272f, 0.03125f, 0.1767767f, 1.0f}},
    {Ease::OutExpo, "OutExpo", {0.0f, 0.8232233f, 0.96875f, 0.9944757f, 1.0f}},
    {Ease::InOutExpo, "InOutExpo", {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {Ease::InCirc, "InCirc", {0.0f, 0.03175416f, 0.1339746f, 0.3385622f, 1.0f}},
    {Ease::OutCirc, "OutCirc", {0.0f, 0.6614378f, 0.8660254f, 0.9682458f, 1.0f}},
    {Ease::InOutCirc, "InOutCirc", {0.0f, 0.0669873f, 0.5f, 0.9330127f, 1.0f}},
    {Ease::InElastic, "InElastic", {0.0f, -0.005524272f, -0.015625f, 0.08838835f, 1.0f}},
    {Ease::OutElastic, "OutElastic", {0.0f, 0.9116117f, 1.015625f, 1.005524f, 1.0f}},
    {Ease::InOutElastic, "InOutElastic", {0.0f, 0.01196944f, 0.5f, 0.9880306f, 1.0f}},
    {Ease::InBack, "InBack", {0.0f, -0.06413656f, -0.0876975f, 0.1825903f, 1.0f}},
    {Ease::OutBack, "OutBack", {0.0f, 0.8174097f, 1.087697f, 1.064137f, 1.0f}},
    {Ease::InOutBack, "InOutBack", {0.0f, -0.09968184f, 0.5f, 1.099682f, 1.0f}},
    {Ease::InBounce, "InBounce", {0.0f, 0.02734375f, 0.234375f, 0.5273438f, 1.0f}},
    {Ease::OutBounce, "OutBounce", {0.0f, 0.4726562f, 0.765625f, 0.9726562f, 1.0f}},
    {Ease::InOutBounce, "InOutBounce", {0.0f, 0.1171875f, 0.5f, 0.8828125f, 1.0f}},
    // One flash by default: the flash's own shape from 0 to 1.
    {Ease::Flash, "Flash", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {Ease::InFlash, "InFlash", {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {Ease::OutFlash, "OutFlash", {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {Ease::InOutFlash, "InOutFlash", {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
    // Parameters: an even flash count ends back at the start; power 1 weakens later flashes
    // (the inner return to 0 of three flashes only reaches 2/3); Back without overshoot is a cube.
    {Ease::Flash, "Flash", {0.0f, 0.5f, 1.0f, 0.5f, 0.0f}, 2.0f, 0.0f},
    {Ease::Flash, "Flash", {0.0f, 0.75f, 0.8333333f, 0.75f, 1.0f}, 3.0f, 1.0f},
    {Ease::InBack, "InBack", {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}, 0.0f},
};
}  // namespace

TEST(EaseTest, EveryEaseMatchesItsClosedFormAtQuarterSteps) {
    for (const auto& c : CASES) {
        for (int i = 0; i < 5; ++i) {
            // The index gives both the time and the expected entry: i = 1 is t = 0.25, where
            // InQuad must give 0.25 * 0.25 = 0.0625. Quarters are exact in binary floating point,
            // so t itself adds no rounding error.
            const float t = 0.25f * float(i);
            // The tolerance is absolute. The table holds about seven significant digits and float
            // steps just below 1 are about 6e-8, so 2e-6 leaves room for several rounding steps
            // but not for a different constant.
            EXPECT_NEAR(engine::tween::EvaluateEase(c.ease, t, c.param1, c.param2), c.expected[i], 2e-6f)
                << c.name << " at t = " << t << " (params " << c.param1 << ", " << c.param2 << ")";
        }
    }
}

TEST(EaseTest, EveryEaseHasANameThatReadsBackAndIsPinnedAtBothEnds) {
    // Walks the integers between the two named ends, so each one must be a valid ease. A new ease
    // placed after InOutFlash is not visited until the upper bound moves.
    for (int value = int(Ease::Linear); value <= int(Ease::InOutFlash); ++value) {
        const Ease ease = Ease(value);
        const std::string name(engine::tween::EaseName(ease));
        // An assertion, not an expectation, because the later messages identify the ease by this
        // name.
        ASSERT_FALSE(name.empty()) << value;
        // The lookup returns an optional, so an unknown name also fails this comparison instead of
        // being read as some ease.
        EXPECT_EQ(engine::tween::EaseFromName(name), ease) << name;
        // Both ends are compared exactly, not within a tolerance, so that a tween starts and lands
        // on its precise values. The plain InExpo formula gives 2^-10, about 0.001, at t = 0, so
        // an evaluator must treat such ends specially. This holds for default parameters only: the
        // Flash row with two flashes ends at 0.
        EXPECT_EQ(engine::tween::EvaluateEase(ease, 0.0f), 0.0f) << name;
        EXPECT_EQ(engine::tween::EvaluateEase(ease, 1.0f), 1.0f) << name;
        // Without clamping, Linear would return -3 here and InQuad would return 9.
        EXPECT_EQ(engine::tween::EvaluateEase(ease, -3.0f), 0.0f) << name << ": t is clamped";
        // The match is by enum value and one row is enough; Flash and InBack appear more than once
        // because of their parameter rows.
        EXPECT_TRUE(std::any_of(std::begin(CASES), std::end(CASES),
                                [&](const EaseCase& c) { return c.ease == ease; }))
            << name << " is missing from the closed-form table";
    }
    EXPECT_FALSE(engine::tween::EaseFromName("outQuad").has_value()) << "names are case-sensitive";
    // The time is a valid one, so the exception can come only from the unknown ease, which must
    // not fall back to some default curve.
    EXPECT_THROW(engine::tween::EvaluateEase(Ease(999), 0.5f), engine::ArgumentOutOfRangeError);
}
