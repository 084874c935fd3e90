/*
 * Drives tweens through simulated frames of a test world and compares what they leave in
 * transforms, a fake sprite and callback counters with values worked out by hand. Time moves when
 * world.Frame runs, so a test creates a tween, advances n frames (n/60 s) and reads the target.
 * Callbacks write into locals captured by reference, which must outlive the frames that can call
 * them. End values are mostly compared exactly, values read midway with a tolerance. The last test
 * needs no world and checks the flag layout of the tween core directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Time.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/testing/World.h"
#include "engine/tween/GenericTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenControl.h"
#include "engine/tween/TweenCore.h"

using engine::Quaternion;
using engine::Time;
using engine::Transform;
using engine::Vector3;
using namespace engine::tween;

namespace {

// Stands in for a renderer whose colour another module would tween: a second component on the
// same object, tweened through the generic getter/setter mechanism.
class FakeSprite : public engine::Component {
public:
    float alpha = 1.0f;
};

// The sprite is passed first as the tween's target, which is how IsTweening(sprite) finds the
// tween and how it ends with the sprite. The lambdas hold a bare reference, so they must not run
// once the sprite is destroyed.
Tween FadeTo(FakeSprite& sprite, float alpha, float seconds) {
    return To(
        sprite, [&sprite] { return sprite.alpha; }, [&sprite](float a) { sprite.alpha = a; }, alpha, seconds);
}

struct TweenTest : ::testing::Test {
    // googletest builds a new fixture, and with it a new world, for each test.
    engine::testing::World world;  // 1/60 s per frame
    Transform& MakeTransform(const std::string& name = "Object") { return world.Create(name).transform(); }
};

}  // namespace

TEST_F(TweenTest, FromTweenWritesItsStartAtOnceAndStartsWhenItsDelayEnds) {
    Transform& t = MakeTransform();
    int startFrame = -1;
    // From swaps the ends: (4, 0, 0) becomes the start, and the position the transform had, the
    // origin, becomes the end.
    MoveTo(t, {4, 0, 0}, 1.0f).From().SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] {
        startFrame = Time::frameCount;
    });
    EXPECT_EQ(t.position(), Vector3(4, 0, 0)) << "written at creation, before any frame";
    // 29 frames are 0.483 s, one frame short of the delay, so the start value must hold and
    // OnStart must not have fired.
    world.Frame(29);
    EXPECT_EQ(t.position(), Vector3(4, 0, 0));
    EXPECT_EQ(startFrame, -1);
    world.Frame();
    EXPECT_EQ(startFrame, 30) << "OnStart fires on the frame the 0.5 s delay ends";
    // Half of the 1 s duration has run since the delay ended on frame 30, so x is halfway from 4
    // back to 0.
    world.Frame(30);
    EXPECT_NEAR(t.position().x, 2.0f, 1e-3f);
    world.Frame(30);
    EXPECT_EQ(t.position().x, 0.0f) << "ends exactly on the value it came from";
}

TEST_F(TweenTest, ATweenStartsInTheFrameItIsCreatedInAndCompletesAfterItsDuration) {
    // Creates its tween from inside Update instead of between frames, so that creation has a frame
    // number of its own. The -1 in createdFrame means not created yet and keeps later updates from
    // making a second tween.
    struct Starter : engine::Behaviour {
        std::function<Tween()> make;
        int createdFrame = -1;
        int completedFrame = -1;
        void Update() override {
            if (createdFrame >= 0) return;
            createdFrame = Time::frameCount;
            // OnComplete is attached after make has returned, so even a zero-duration tween must
            // not complete inside the creating call, or this callback would miss it.
            make().OnComplete([this] { completedFrame = Time::frameCount; });
        }
    };
    struct Case {
        const char* what;
        std::function<Tween(Transform&)> make;
        int framesToComplete;
    };
    // At 60 frames a second 0.5 s is 30 frames. With SetSpeedBased the last argument of MoveX is a
    // speed, so 2 units at 4 per second also take 0.5 s.
    const Case cases[] = {
        {"zero duration completes in the same frame", [](Transform& t) { return MoveX(t, 1, 0.0f); }, 0},
        {"0.5 s", [](Transform& t) { return MoveX(t, 1, 0.5f); }, 30},
        {"0.25 s delay then 0.25 s", [](Transform& t) { return MoveX(t, 1, 0.25f).SetDelay(0.25f); }, 30},
        {"speed-based: 2 units at 4 per second",
         [](Transform& t) { return MoveX(t, 2, 4.0f).SetSpeedBased(); }, 30},
        {"a delayed call", [](Transform&) { return DelayedCall(0.25f, nullptr, false); }, 15},
    };
    for (const auto& c : cases) {
        Transform& t = MakeTransform(c.what);
        auto& starter = t.gameObject().AddComponent<Starter>();
        // The lambda refers to this pass's c and t. That holds because Update calls make once,
        // during the frames run just below, while both are still alive.
        starter.make = [&] { return c.make(t); };
        // 45 frames outlast the longest case by 15. A tween that never completed would leave
        // completedFrame at -1 and fail the comparison.
        world.Frame(45);
        EXPECT_EQ(starter.completedFrame - starter.createdFrame, c.framesToComplete) << c.what;
    }
}

TEST_F(TweenTest, LoopTypesRestartRunBackOrAddTheChange) {
    struct Case {
        LoopType type;
        float atSixTenths;  // 0.6 s: 0.2 s into the second loop
        float atEnd;
    };
    // At 0.6 s a 0.5 s loop is a fifth of the way through its second pass: Restart gives 0.2, Yoyo
    // 1 - 0.2 = 0.8, Incremental 1 + 0.2 = 1.2. The fourth Yoyo pass runs backwards and ends at 0,
    // while Incremental has added 1 four times.
    const Case cases[] = {
        {LoopType::Restart, 0.2f, 1.0f}, {LoopType::Yoyo, 0.8f, 0.0f}, {LoopType::Incremental, 1.2f, 4.0f}};
    for (const auto& c : cases) {
        Transform& t = MakeTransform();
        int steps = 0;
        int completions = 0;
        MoveX(t, 1.0f, 0.5f)
            .SetEase(Ease::Linear)
            .SetLoops(4, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completions; });
        world.Frame(36);
        EXPECT_NEAR(t.position().x, c.atSixTenths, 1e-4f) << int(c.type);
        // 36 + 90 frames are 2.1 s, just past the 2 s that four loops take. The final loop counts
        // as a step too, hence four steps and one completion.
        world.Frame(90);
        EXPECT_EQ(t.position().x, c.atEnd) << int(c.type);
        EXPECT_EQ(steps, 4) << int(c.type);
        EXPECT_EQ(completions, 1) << int(c.type);
    }
}

TEST_F(TweenTest, RelativeRotationsWithIncrementalLoopsKeepTurningPast360) {
    struct Case {
        const char* what;
        std::function<Tween(Transform&)> make;
    };
    // The first two cases ask for an added turn through SetRelative, the last two through the
    // rotate mode itself, and all are held to the same result.
    const Case cases[] = {
        {"Fast, relative",
         [](Transform& t) {
             return RotateTo(t, {0, 0, 90}, 0.25f).SetRelative();
         }},
        {"FastBeyond360, relative",
         [](Transform& t) {
             return RotateTo(t, {0, 0, 90}, 0.25f, RotateMode::FastBeyond360).SetRelative();
         }},
        {"LocalAxisAdd",
         [](Transform& t) {
             return LocalRotateTo(t, {0, 0, 90}, 0.25f, RotateMode::LocalAxisAdd);
         }},
        {"WorldAxisAdd",
         [](Transform& t) {
             return RotateTo(t, {0, 0, 90}, 0.25f, RotateMode::WorldAxisAdd);
         }},
    };
    for (const auto& c : cases) {
        Transform& t = MakeTransform(c.what);
        // Starting at 300 makes the first 90 degree loop cross 360, where the reported angle
        // wraps.
        t.SetEulerAngles({0, 0, 300});
        c.make(t).SetEase(Ease::Linear).SetLoops(6, LoopType::Incremental);
        float previous = t.eulerAngles().z;
        float turned = 0.0f;
        for (int frame = 0; frame < 100; ++frame) {
            world.Frame();
            const float now = t.eulerAngles().z;
            // Because eulerAngles wraps, the total turn is summed from signed steps. A loop turns
            // 90 degrees in 15 frames, so a step is 6 degrees, far below the 180 at which its
            // direction would become ambiguous.
            const float step = engine::Mathf::DeltaAngle(previous, now);
            // Six loops of 0.25 s end at frame 90. The ten frames after that stand still and would
            // fail a strict greater-than check.
            if (frame < 90) {
                EXPECT_GT(step, 0.0f) << c.what << " frame " << frame << ": never turns back";
            }
            turned += step;
            previous = now;
        }
        EXPECT_NEAR(turned, 540.0f, 1e-2f) << c.what;
        // 300 + 540 = 840 is the same orientation as 120, and DeltaAngle ignores the full turns
        // between them.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(t.eulerAngles().z, 300.0f + 540.0f), 0.0f, 1e-2f) << c.what;
    }
    // Without SetRelative, Fast reads the end as an orientation and takes the short way.
    Transform& t = MakeTransform("absolute");
    // From 0 to 270 the short way is -90, so the first of 15 frames turns about -6 degrees.
    RotateTo(t, {0, 0, 270}, 0.25f).SetEase(Ease::Linear);
    world.Frame();
    EXPECT_LT(engine::Mathf::DeltaAngle(0.0f, t.eulerAngles().z), 0.0f);
}

TEST_F(TweenTest, KillingATransformsTweensLeavesAnotherComponentsTweenRunning) {
    Transform& t = MakeTransform();
    auto& sprite = t.gameObject().AddComponent<FakeSprite>();
    MoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear);
    FadeTo(sprite, 0.0f, 1.0f).SetEase(Ease::Linear);
    world.Frame(30);
    // Kill returns how many tweens it stopped. Asking by game object has to leave both running, or
    // the count of 1 on the next line would fail.
    EXPECT_EQ(Kill(t.gameObject()), 0) << "tweens belong to the component they animate";
    EXPECT_EQ(Kill(t), 1);
    EXPECT_FALSE(IsTweening(t));
    EXPECT_TRUE(IsTweening(sprite));
    const float stoppedAt = t.position().x;
    EXPECT_NEAR(stoppedAt, 0.5f, 1e-4f);
    // These frames bring the fade to its 1 s end, while x must stay at the value saved right after
    // the kill.
    world.Frame(30);
    EXPECT_EQ(t.position().x, stoppedAt);
    EXPECT_EQ(sprite.alpha, 0.0f);
    EXPECT_FALSE(IsTweening(sprite)) << "auto-killed once complete";
}

TEST_F(TweenTest, KillWithoutCompleteStopsWhereItIsAndWithCompleteJumpsToTheEnd) {
    enum class Via { Handle, Target, Id };
    struct Case {
        Via via;
        bool complete;
    };
    const Case cases[] = {{Via::Handle, false}, {Via::Handle, true}, {Via::Target, false},
                          {Via::Target, true},  {Via::Id, false},    {Via::Id, true}};
    for (const auto& c : cases) {
        const std::string what = "via " + std::to_string(int(c.via)) + (c.complete ? ", completing" : "");
        Transform& t = MakeTransform();
        int completions = 0;
        int kills = 0;
        Tween tween = MoveX(t, 10.0f, 1.0f)
                          .SetEase(Ease::Linear)
                          .SetId("slide")
                          .OnComplete([&] { ++completions; })
                          .OnKill([&] { ++kills; });
        world.Frame(30);
        switch (c.via) {
            case Via::Handle:
                tween.Kill(c.complete);
                break;
            case Via::Target:
                EXPECT_EQ(Kill(t, c.complete), 1) << what;
                break;
            case Via::Id:
                // All six passes use the id "slide", so a count of exactly 1 also shows that
                // tweens from earlier passes are no longer found under it.
                EXPECT_EQ(Kill(TweenId("slide"), c.complete), 1) << what;
                break;
        }
        EXPECT_FALSE(tween.IsActive()) << what;
        EXPECT_EQ(completions, c.complete ? 1 : 0) << what;
        EXPECT_EQ(kills, 1) << what;
        // Frame 30 of 60 puts the linear move at 5. Reading x before another frame runs shows that
        // completing writes the end value 10 within the call itself.
        const float x = t.position().x;
        EXPECT_NEAR(x, c.complete ? 10.0f : 5.0f, 1e-3f) << what;
        world.Frame(60);
        EXPECT_EQ(t.position().x, x) << what << ": nothing moves it afterwards";
        EXPECT_EQ(kills, 1) << what;
    }
    EXPECT_EQ(Kill(TweenId(7)), 0) << "an id nobody used";
}

TEST_F(TweenTest, ATweenOnADestroyedTargetStopsWithoutTouchingIt) {
    Transform& t = MakeTransform("Doomed");
    auto& sprite = t.gameObject().AddComponent<FakeSprite>();
    int updates = 0;
    int kills = 0;
    // A transform tween, a getter/setter tween and a tween inside a sequence all depend on the
    // same object, so one Destroy takes the target from all three.
    Tween move = MoveX(t, 5.0f, 1.0f).OnUpdate([&] { ++updates; }).OnKill([&] { ++kills; });
    Tween fade = FadeTo(sprite, 0.0f, 1.0f);
    bool sequenceDone = false;
    NewSequence().Append(LocalMoveY(t, 3.0f, 0.5f)).AppendCallback([&] { sequenceDone = true; });
    world.Frame(10);
    engine::Object::Destroy(t.gameObject());
    world.Frame();  // destroyed at the end of this frame
    // Sampled after the frame in which the object is destroyed, because the tween may still update
    // in that frame before the object goes.
    const int updatesBefore = updates;
    world.Frame(60);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(kills, 0) << "dying with the target is silent";
    EXPECT_TRUE(sequenceDone) << "a sequence skips the dead tween and goes on";
    EXPECT_EQ(ActiveTweenCount(), 0);
}

TEST_F(TweenTest, PunchAndShakeEndExactlyAtTheStartValue) {
    struct Case {
        const char* what;
        std::function<Tween(Transform&)> make;
    };
    const Case cases[] = {
        {"punch position",
         [](Transform& t) {
             return PunchPosition(t, {1, 0, 0}, 0.5f);
         }},
        {"punch rotation",
         [](Transform& t) {
             return PunchRotation(t, {0, 0, 30}, 0.5f, 10, 5.0f);
         }},
        {"punch scale",
         [](Transform& t) {
             return PunchScale(t, {0.5f, 0.5f, 0}, 0.5f, 8, 0.0f);
         }},
        {"shake position", [](Transform& t) { return ShakePosition(t, 0.5f, 1.0f); }},
        {"shake position, harmonic, no fade",
         [](Transform& t) {
             return ShakePosition(t, 0.5f, Vector3{1, 1, 0}, 6, 90, false, false,
                                  ShakeRandomnessMode::Harmonic);
         }},
        {"shake rotation about z",
         [](Transform& t) {
             return ShakeRotation(t, 1.0f, Vector3{0, 0, 15}, 6, 1, true, ShakeRandomnessMode::Harmonic);
         }},
        {"shake scale", [](Transform& t) { return ShakeScale(t, 0.5f, 0.3f); }},
    };
    for (const auto& c : cases) {
        Transform& t = MakeTransform(c.what);
        t.SetLocalPosition({1, 2, 3});
        t.SetLocalRotation(Quaternion::Euler(10, 20, 30));
        t.SetLocalScale({2, 2, 2});
        // The start values are read back after being set, so the exact checks below compare with
        // what the transform returns for Euler(10, 20, 30), whatever rounding the conversion
        // brought.
        const Vector3 position = t.localPosition();
        const Quaternion rotation = t.localRotation();
        const Vector3 scale = t.localScale();
        c.make(t);
        float moved = 0.0f;
        // 70 frames are 1.17 s, beyond the longest case, the 1 s rotation shake.
        for (int frame = 0; frame < 70; ++frame) {
            world.Frame();
            // Keeps the largest departure seen in position, rotation or scale. Distances and
            // degrees can share one number because it is merely held against a small threshold.
            moved = std::max({moved, (t.localPosition() - position).magnitude(),
                              Quaternion::Angle(t.localRotation(), rotation),
                              (t.localScale() - scale).magnitude()});
        }
        // Without this check a tween that did nothing at all would pass the equality checks below.
        EXPECT_GT(moved, 0.05f) << c.what;
        // Components are compared as plain floats, so the outcome does not hinge on how Vector3 or
        // Quaternion define equality.
        EXPECT_EQ(t.localPosition().x, position.x) << c.what;
        EXPECT_EQ(t.localPosition().y, position.y) << c.what;
        EXPECT_EQ(t.localPosition().z, position.z) << c.what;
        EXPECT_EQ(t.localRotation().x, rotation.x) << c.what;
        EXPECT_EQ(t.localRotation().y, rotation.y) << c.what;
        EXPECT_EQ(t.localRotation().z, rotation.z) << c.what;
        EXPECT_EQ(t.localRotation().w, rotation.w) << c.what;
        EXPECT_EQ(t.localScale().x, scale.x) << c.what;
        EXPECT_EQ(t.localScale().z, scale.z) << c.what;
    }
}

TEST_F(TweenTest, APunchSwingsToItsStrengthThenBackPastTheStartByItsElasticity) {
    Transform& t = MakeTransform();
    PunchPosition(t, {2, 0, 0}, 1.0f, 4, 0.5f).SetEase(Ease::Linear);
    // Both extremes begin at 0, the start value of x, and are sampled once a frame. A peak can
    // fall between two samples, hence the 0.05 tolerance below.
    float most = 0.0f;
    float least = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        world.Frame();
        most = std::max(most, t.localPosition().x);
        least = std::min(least, t.localPosition().x);
    }
    // Four swings: +2, then back to -0.5 * 2 * 3/4.
    EXPECT_NEAR(most, 2.0f, 0.05f);
    EXPECT_NEAR(least, -0.75f, 0.05f);
}

TEST_F(TweenTest, AJumpRisesByItsPowerAndLandsExactlyOnItsEnd) {
    Transform& t = MakeTransform();
    // Two hops share the 1 s, so each takes 30 frames. Frame 15 is the top of the first hop with a
    // quarter of the way covered, 4 * 0.25 = 1, and frame 30 is the touchdown between the hops.
    Jump(t, {4, 0, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    world.Frame(15);
    EXPECT_NEAR(t.position().y, 2.0f, 1e-3f) << "top of the first hop";
    EXPECT_NEAR(t.position().x, 1.0f, 1e-3f);
    world.Frame(15);
    EXPECT_NEAR(t.position().y, 0.0f, 1e-3f);
    world.Frame(31);
    EXPECT_EQ(t.position(), Vector3(4, 0, 0));
    EXPECT_EQ(t.position().x, 4.0f);
}

TEST_F(TweenTest, RealTimeTweensAndDelayedCallsRunAtTimeScaleZero) {
    Transform& scaled = MakeTransform("scaled");
    Transform& real = MakeTransform("real");
    MoveX(scaled, 1.0f, 0.5f);
    // SetUpdate(true), like the final true of the first DelayedCall, selects real time. The other
    // tween and the other call follow the time scale.
    MoveX(real, 1.0f, 0.5f).SetUpdate(true);
    bool realCall = false;
    bool gameCall = false;
    DelayedCall(
        0.5f, [&] { realCall = true; }, true);
    DelayedCall(
        0.5f, [&] { gameCall = true; }, false);
    // The scale changes after the tweens are made, so they have to heed it while running and not
    // just at creation.
    Time::timeScale = 0.0f;
    world.Frame(40);
    EXPECT_EQ(scaled.position().x, 0.0f);
    EXPECT_EQ(real.position().x, 1.0f);
    EXPECT_TRUE(realCall);
    EXPECT_FALSE(gameCall);
    Time::timeScale = 1.0f;
    // No scaled time passed while the scale was zero, so the scaled tween and call still need
    // their full 30 frames. The extra frame leaves room for rounding.
    world.Frame(31);
    EXPECT_EQ(scaled.position().x, 1.0f);
    EXPECT_TRUE(gameCall);
}

TEST_F(TweenTest, PausedTweensWaitAndCompletedOnesKeptAliveCanRestart) {
    Transform& t = MakeTransform();
    // SetAutoKill(false) keeps the tween alive after completion, which Restart below depends on.
    // Pause comes before the first frame, so x must not leave 0.
    Tween tween = MoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).SetId(3).Pause();
    world.Frame(10);
    EXPECT_EQ(t.position().x, 0.0f);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(PlayById(3), 1);
    world.Frame(40);
    EXPECT_TRUE(tween.IsActive()) << "auto-kill off";
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_EQ(t.position().x, 1.0f);
    tween.Play();
    EXPECT_FALSE(tween.IsPlaying()) << "Play leaves a completed tween complete";
    // Restart also sets the completed tween playing again: 15 of its 30 frames later it is
    // halfway, at 0.5.
    tween.Restart();
    EXPECT_EQ(t.position().x, 0.0f) << "Restart rewinds to the start value at once";
    world.Frame(15);
    EXPECT_NEAR(t.position().x, 0.5f, 1e-3f);
}

TEST_F(TweenTest, TheLastTweenCreatedOnAPropertyWritesLast) {
    Transform& t = MakeTransform();
    MoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear);
    // At frame 30 the first tween stands at 5 and this one at -5, so the sign of x tells which of
    // them wrote last.
    MoveX(t, -10.0f, 1.0f).SetEase(Ease::Linear);
    world.Frame(30);
    EXPECT_LT(t.position().x, 0.0f);
}

TEST_F(TweenTest, CallbacksThatThrowOrKillTheirOwnTweenAreSafe) {
    Transform& t = MakeTransform();
    int updates = 0;
    // The callback throws at each update, so equal log and update counts mean that each throw was
    // reported once and the tween still ran on.
    MoveX(t, 1.0f, 0.5f).OnUpdate([&] {
        ++updates;
        throw engine::Error("listener failed");
    });
    world.Frame(31);
    EXPECT_EQ(t.position().x, 1.0f) << "a throwing callback does not stop its tween";
    EXPECT_EQ(world.CountLog("listener failed"), updates);

    // Declared before it is assigned because the OnUpdate lambda captures the handle by reference
    // and needs it at the first update.
    Tween self;
    int after = 0;
    // The first update kills the tween, and OnKill then kills everything and adds a tween, so the
    // set of live tweens changes from within callbacks. MoveY is made after KillAll and so escapes
    // it; its 0.1 s takes 6 of the 20 frames.
    self = MoveX(t, 0.0f, 0.5f).OnUpdate([&] { self.Kill(); }).OnComplete([&] { ++after; }).OnKill([&] {
        KillAll();
        MoveY(t, 1.0f, 0.1f);  // a tween created while killing
    });
    world.Frame(20);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(after, 0);
    EXPECT_EQ(t.position().y, 1.0f);
}

TEST_F(TweenTest, ALoopingTweenKeepsItsPhaseOverManyLoops) {
    // Durations that never divide the frame step evenly, so loop ends fall between frames.
    for (float duration : {1.0f / 7.0f, 0.35f, 2.0f / 3.0f}) {
        FakeSprite& sprite = world.Create("Sprite").AddComponent<FakeSprite>();
        // The sprite starts at 1, so it is set to 0 to give the fade its full range.
        sprite.alpha = 0.0f;
        Tween tween = FadeTo(sprite, 1.0f, duration).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
        for (int frame = 1; frame <= 600; ++frame) {
            world.Frame();
            // Elapsed time comes from the frame number by one multiplication instead of a running
            // sum, so the expected value gathers no drift of its own over 600 frames.
            const double elapsed = frame * world.step();  // created between frames: the first one steps
            const int loop = int(std::floor((elapsed + 1e-6) / duration));
            double t = (elapsed - loop * double(duration)) / duration;
            // Odd Yoyo loops run backwards. With a duration of 1/7 s, frame 10 is at 0.1667 s,
            // which is 0.1667 of the way through loop 1, so alpha should be 0.8333.
            if (loop % 2 == 1) t = 1.0 - t;
            ASSERT_NEAR(sprite.alpha, t, 1e-4) << "duration " << duration << ", frame " << frame;
        }
        // With -1 loops the tween has no end of its own and would go on running into the next
        // pass.
        tween.Kill();
    }
}

TEST_F(TweenTest, AKilledTweensHandleStaysDeadWhenANewTweenTakesItsPlace) {
    // Killed tweens' places are reused by new ones: an old handle must reach none of them.
    const std::vector<std::pair<std::string, std::function<void(Tween&)>>> uses = {
        {"Kill", [](Tween& old) { old.Kill(); }},
        {"Pause", [](Tween& old) { old.Pause(); }},
        {"Complete", [](Tween& old) { old.Complete(); }},
        {"SetEase", [](Tween& old) { old.SetEase(Ease::InQuad); }},
    };
    for (const auto& [what, use] : uses) {
        Transform& t = MakeTransform();
        std::vector<Tween> old;
        for (int i = 0; i < 3; ++i) old.push_back(MoveX(t, 100.0f, 1.0f));
        for (auto& tween : old) tween.Kill();
        // A frame passes between the kills and the new tweens, so places that are released during
        // a frame are free by the time the new tweens are made.
        world.Frame();
        std::vector<Transform*> moved;
        std::vector<Tween> fresh;
        for (int i = 0; i < 3; ++i) {
            moved.push_back(&MakeTransform());
            fresh.push_back(MoveY(*moved.back(), 10.0f, 1.0f).SetEase(Ease::Linear));
        }
        // Each use of an old handle has to do nothing. A reach into a new tween would show after
        // 30 frames: Kill or Pause stops it short, Complete puts y at 10, and InQuad gives 10 *
        // 0.5^2 = 2.5 instead of 5.
        for (auto& tween : old) {
            EXPECT_FALSE(tween.IsActive()) << what;
            use(tween);
        }
        world.Frame(30);
        for (auto& tween : fresh) {
            EXPECT_TRUE(tween.IsPlaying()) << what;
            EXPECT_FALSE(tween == old[0]) << what;
        }
        for (auto* m : moved) EXPECT_NEAR(m->position().y, 5.0f, 1e-3f) << what << ": linear, halfway";
        KillAll();
    }
}

TEST_F(TweenTest, ACustomCurveShapesTheMoveUntilABuiltInEaseReplacesIt) {
    Transform& curved = MakeTransform("Curved");
    Transform& replaced = MakeTransform("Replaced");
    MoveX(curved, 4.0f, 1.0f).SetEase([](float t) { return t * t; });
    MoveX(replaced, 4.0f, 1.0f).SetEase([](float t) { return t * t; }).SetEase(Ease::Linear);
    world.Frame(30);  // half a second
    EXPECT_NEAR(curved.position().x, 1.0f, 1e-3f) << "4 * 0.5^2";
    EXPECT_NEAR(replaced.position().x, 2.0f, 1e-3f) << "the enumerated ease wins over the curve it follows";

    // A curve that throws stops its tween with a logged error; the frame goes on.
    Transform& broken = MakeTransform("Broken");
    // The curve is linear up to t = 0.25, so the last x written is about 4 * 0.25 = 1, below the
    // 1.1 limit. Unlike a throwing callback, a throwing curve ends its tween, so the error is
    // logged once and not once a frame.
    Tween failing = MoveX(broken, 4.0f, 1.0f).SetEase([](float t) -> float {
        if (t > 0.25f) throw std::runtime_error("curve failed");
        return t;
    });
    world.Frame(30);
    EXPECT_FALSE(failing.IsActive());
    EXPECT_EQ(world.CountLog("curve failed"), 1);
    EXPECT_LT(broken.position().x, 1.1f) << "nothing is written past the failure";
    EXPECT_NEAR(curved.position().x, 4.0f, 1e-3f) << "the other tweens finish";
}

// The steady step reads the eight run flags as one word: each flag must be its own byte of it.
TEST(TweenCoreTest, TheSteadyWordIsTheEightRunFlagsAndNothingElse) {
    using Core = detail::TweenCore;
    Core core;
    // These eight values are the pattern that SteadyFlags must encode: playing, with delay,
    // capture and start behind it, and neither killed, complete nor a sequence.
    core.killed = false;
    core.playing = true;
    core.complete = false;
    core.delayDone = true;
    core.captured = true;
    core.startedUp = true;
    core.startFired = true;
    core.isSequence = false;
    core.realTime = true;  // the flags after the eight play no part
    core.relative = true;
    ASSERT_EQ(core.RunFlags(), Core::SteadyFlags());
    // Each flag is flipped alone and put back before the next. A flag outside the word would leave
    // RunFlags unchanged and fail; without the restore, an earlier flip would keep the words
    // different and hide that.
    for (bool Core::*flag : {&Core::killed, &Core::playing, &Core::complete, &Core::delayDone,
                             &Core::captured, &Core::startedUp, &Core::startFired, &Core::isSequence}) {
        core.*flag = !(core.*flag);
        EXPECT_NE(core.RunFlags(), Core::SteadyFlags());
        core.*flag = !(core.*flag);
    }
    EXPECT_EQ(core.RunFlags(), Core::SteadyFlags());
}
