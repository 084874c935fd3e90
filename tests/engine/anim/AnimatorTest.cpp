/*
 * Drives an Animator through a simulated world: each test builds a controller from JSON text,
 * attaches it to a game object with the fixture's Make, asks for something with SetTrigger,
 * SetBool or Play, and then steps frames. Parameters and Play act on the next update, so the order
 * of request, frame and check is what many of these tests are about. Results are read from the
 * current state info, from the local x position that the clips animate, and from the shared
 * Journal and Recorder lists. The controller stays in a local shared_ptr, because the animator is
 * given only a Ref made from the raw pointer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AnimTestTypes.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/World.h"

using animtest::Controller;
using animtest::Journal;
using animtest::Receiver;
using animtest::Recorder;
using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::Ref;
using engine::RuntimeAnimatorController;

namespace {

// Idle -> Open on the trigger "Open", Open -> Idle on "Back"; any state -> Hit on "Hit" (not
// from Hit itself) and on "Again" (from Hit too). Each clip holds its own x.
const char* const DOORS = R"({
  "parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Back", "type": "Trigger"},
                 {"name": "Hit", "type": "Trigger"}, {"name": "Again", "type": "Trigger"},
                 {"name": "Happy", "type": "Bool"}],
  "clips": {
    "Idle": {"length": 1, "loop": true, "curves": [{"property": "localPosition.x", "keys": [[0, 0]]}]},
    "Open": {"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 5]]}]},
    "Hit": {"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 9]]}]}},
  "layers": [{"name": "Base Layer", "states": [
      {"name": "Idle", "clip": "Idle",
       "transitions": [{"to": "Open", "conditions": [{"parameter": "Open", "mode": "If"}]}]},
      {"name": "Open", "clip": "Open",
       "transitions": [{"to": "Idle", "conditions": [{"parameter": "Back", "mode": "If"}]}]},
      {"name": "Hit", "clip": "Hit"}],
    "anyStateTransitions": [
      {"to": "Hit", "canTransitionToSelf": false, "conditions": [{"parameter": "Hit", "mode": "If"}]},
      {"to": "Hit", "conditions": [{"parameter": "Again", "mode": "If"}]}]}]})";

// One state "Slide" moving x from 0 to 10 over its 1 s clip; `loop` chooses the clip's looping.
std::string Slide(bool loop) {
    // The flag is spliced in as a bare JSON true or false. Idle is listed first and is therefore
    // the default state, so x does not move until a test calls Play("Slide").
    return std::string(
               R"({"layers": [{"states": [{"name": "Idle"}, {"name": "Slide", "clip": {"length": 1, "loop": )") +
           (loop ? "true" : "false") +
           R"(, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 10]]}]}}]}]})";
}

// GoogleTest constructs a new fixture object for each test, so every test starts with its own
// world and no leftover objects.
struct AnimatorTest : ::testing::Test {
    engine::testing::World world;
    AnimatorTest() {
        // The journal and the recorder's call list are reached through functions and are not part
        // of the fixture, so a new fixture does not empty them. Without these two lines, the tests
        // that compare whole lists would also see entries of earlier tests.
        Journal().clear();
        Recorder::Calls().clear();
    }
    // The caller must keep the shared_ptr alive for as long as the animator is used, since only a
    // Ref built from the raw pointer is handed over. The object's name matters where a test checks
    // log text: the Play warning quotes "Animated".
    Animator& Make(const std::shared_ptr<engine::RuntimeAnimatorController>& controller,
                   const std::string& name = "Animated") {
        GameObject& object = world.Create(name);
        Animator& animator = object.AddComponent<Animator>();
        animator.SetRuntimeAnimatorController(Ref<RuntimeAnimatorController>(controller.get()));
        return animator;
    }
    // IsName takes a short name or a path that starts with the layer name, so both forms work
    // here.
    static bool In(const Animator& animator, const char* state, int layer = 0) {
        return animator.GetCurrentAnimatorStateInfo(layer).IsName(state);
    }
    // In the controllers whose clips hold a constant x, this one number tells which clip wrote the
    // pose: with DOORS, 0 is Idle, 5 is Open and 9 is Hit.
    static float X(const Animator& animator) { return animator.transform().localPosition().x; }
    // Normalized time counts passes through the clip, not seconds: 1.5 means one and a half
    // passes, and the value is not wrapped back to 0 at the end of a loop.
    static float Time(const Animator& animator, int layer = 0) {
        return animator.GetCurrentAnimatorStateInfo(layer).normalizedTime;
    }
};

}  // namespace

TEST_F(AnimatorTest, StringToHashIsTheCrc32OfTheNameAndStateInfoAnswersToShortNamesAndPaths) {
    EXPECT_EQ(Animator::StringToHash(""), 0);
    // 0xCBF43926 is the well-known CRC-32 check value for the digits 1 to 9. It is larger than the
    // largest int, so the cast turns it into the negative number with the same bits, matching a
    // hash that is returned as an int.
    EXPECT_EQ(Animator::StringToHash("123456789"), int(0xCBF43926u));
    auto controller = Controller(DOORS);
    Animator& animator = Make(controller);
    engine::AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Idle"));
    // The path is the layer's name, a dot and the state's name, so equal state names in two layers
    // still have different path hashes.
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Idle"));
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsName("Base Layer.Idle"));
    EXPECT_FALSE(info.IsName("Open"));
    EXPECT_FLOAT_EQ(info.length, 1.0f);
}

// Follows two triggers through one state machine. "Back" is set while no transition of the current
// state tests it, so it waits through five frames; "Open" is used at once and cleared. When Open
// becomes current, the waiting "Back" finds its transition and leads to Idle again.
TEST_F(AnimatorTest, ATriggerTransitionHappensOnTheNextUpdateAndAnUnusedTriggerStaysSet) {
    auto controller = Controller(DOORS);
    Animator& animator = Make(controller);
    world.Frame();
    animator.SetTrigger("Back");  // nothing leaves Idle on "Back"
    world.Frame(5);
    EXPECT_TRUE(In(animator, "Idle"));
    EXPECT_TRUE(animator.GetBool("Back")) << "a trigger stays set until a transition uses it";

    animator.SetTrigger("Open");
    EXPECT_TRUE(In(animator, "Idle")) << "parameters act on the next update";
    world.Frame();
    EXPECT_TRUE(In(animator, "Open"));
    EXPECT_FLOAT_EQ(X(animator), 5.0f) << "the new state's pose is written in the same update";
    EXPECT_FALSE(animator.GetBool("Open")) << "the transition consumed its trigger";
    // Open's transition has no exit time, so a single update after entry is enough for it to be
    // taken; the clip does not have to play to its end.
    world.Frame();
    EXPECT_TRUE(In(animator, "Idle")) << "the waiting \"Back\" fires as soon as a transition tests it";
    EXPECT_FALSE(animator.GetBool("Back"));
}

// The return to Idle, to time 0 and to default parameters has to happen inside SetActive, since it
// is checked before a frame runs.
TEST_F(AnimatorTest, ATriggerSetRightAfterActivationStaysSetAndParametersStartAgainFromDefaults) {
    auto controller = Controller(DOORS);
    Animator& animator = Make(controller);
    animator.SetBool("Happy", true);
    animator.SetTrigger("Open");
    world.Frame(3);
    ASSERT_TRUE(In(animator, "Open"));

    animator.gameObject().SetActive(false);
    animator.gameObject().SetActive(true);
    EXPECT_TRUE(In(animator, "Idle")) << "activation is in the default state at once";
    EXPECT_FLOAT_EQ(Time(animator), 0.0f);
    EXPECT_FALSE(animator.GetBool("Happy"));
    // If the reset were put off until the first update, it would wipe this trigger too and the
    // animator would stay in Idle.
    animator.SetTrigger("Open");
    world.Frame();
    EXPECT_TRUE(In(animator, "Open")) << "the trigger set right after activation was not lost";
}

TEST_F(AnimatorTest, EveryActivationStartsFromTheDefaultStateWithDefaultParameters) {
    // Each path leaves the animator in "Open" with "Happy" set, then deactivates and activates
    // its object some way; it must come back in "Idle" with nothing set.
    struct Path {
        const char* name;
        // The parent is passed along because one of the paths switches the parent and leaves the
        // animator's own object alone.
        std::function<void(Animator&, GameObject& parent)> cycle;
    };
    const Path paths[] = {
        {"trigger and bool set while inactive",
         [](Animator& a, GameObject&) {
             a.gameObject().SetActive(false);
             // Both writes reach an animator whose object is inactive. The activation that follows
             // has to discard them, so neither value may be visible afterwards.
             a.SetTrigger("Open");
             a.SetBool("Happy", true);
             a.gameObject().SetActive(true);
         }},
        {"disabled when deactivated, enabled after activation",
         [](Animator& a, GameObject&) {
             // The component is still off when its object becomes active. Enabling it afterwards
             // must show the default state, unlike enabling without a deactivation in between,
             // which resumes the old state.
             a.SetEnabled(false);
             a.gameObject().SetActive(false);
             a.gameObject().SetActive(true);
             a.SetEnabled(true);
         }},
        {"disabled when deactivated, enabled while inactive",
         [](Animator& a, GameObject&) {
             // Here the component is switched on again before its object is active. That must not
             // count as a plain resume: the later activation still resets everything.
             a.SetEnabled(false);
             a.gameObject().SetActive(false);
             a.SetEnabled(true);
             a.gameObject().SetActive(true);
         }},
        {"parent deactivated with a trigger set meanwhile",
         [](Animator& a, GameObject& parent) {
             // Only the parent's active flag changes. The animator's object becomes inactive
             // through its parent, and that has to reset it just like a change of its own flag.
             parent.SetActive(false);
             a.SetTrigger("Open");
             parent.SetActive(true);
         }},
    };
    auto controller = Controller(DOORS);
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        GameObject& parent = world.Create("Parent");
        Animator& animator = Make(controller);
        // The parent must be set before the cycle runs; otherwise the path that switches the
        // parent would not reach the animator at all.
        animator.transform().SetParent(&parent.transform());
        // Moves everything away from its default first. Without a true "Happy" and a current Open,
        // the checks after the cycle would pass even if no reset took place.
        animator.SetBool("Happy", true);
        animator.SetTrigger("Open");
        world.Frame(2);
        ASSERT_TRUE(In(animator, "Open"));
        path.cycle(animator, parent);
        EXPECT_TRUE(In(animator, "Idle")) << "in the default state at once";
        EXPECT_FALSE(animator.GetBool("Happy"));
        EXPECT_FALSE(animator.GetBool("Open"));
        // The checks above see only the moment after activation. These two frames give a leftover
        // "Open" trigger the chance to fire, which would move the animator out of Idle.
        world.Frame(2);
        EXPECT_TRUE(In(animator, "Idle")) << "no trigger from before the activation fires";
        engine::Object::DestroyImmediate(&parent);
    }
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsPoseAndEnablingItResumesWhereItWas) {
    auto controller = Controller(Slide(false));
    Animator& animator = Make(controller);
    animator.Play("Slide");
    world.Frame(31);  // entered at 0, then 30 steps
    const float held = X(animator);
    const float time = Time(animator);
    // Thirty steps of 1/60 s are half of the 1 s clip, and the clip takes x from 0 to 10, so x is
    // 5.
    EXPECT_NEAR(held, 5.0f, 0.01f);
    animator.SetEnabled(false);
    animator.transform().SetLocalPosition({-1, 0, 0});  // another writer, e.g. a tween
    world.Frame(30);
    EXPECT_FLOAT_EQ(X(animator), -1.0f) << "a disabled animator writes nothing";
    EXPECT_FLOAT_EQ(Time(animator), time);
    animator.SetEnabled(true);
    world.Frame();
    EXPECT_TRUE(In(animator, "Slide")) << "enabling the component alone does not reset it";
    // One more step adds 10/60, so x is about 5.17. The -1 written in between leaves no trace,
    // because the pose is computed from the state's time and not from the current position.
    EXPECT_NEAR(X(animator), held + 10.0f / 60.0f, 0.01f);
}

// Finds the frame on which a transition with an exit time is taken. Frame n ends at n/60 of the
// clip, so 0.5 gives frame 30 and 2.5 gives frame 150. An exit time below 1 comes round in every
// loop, even for a clip that does not loop: a condition set after frame 42 has missed 0.5 and
// waits for 1.5, frame 90. An exit time of 1 has a single chance at frame 60, so a condition set
// after frame 70 is too late.
TEST_F(AnimatorTest, ExitTimeTransitionsFireAtTheirPointOfTheLoop) {
    struct Case {
        float exitTime;
        bool loop;
        int conditionAfterFrame;  // the bool "Go" is set after this frame; 0 = no condition
        // The value -1 stands for a case in which B is not reached within the 200 frames tried.
        int expectedFrame;        // the first frame that ends in "B"
    };
    // One frame is 1/60 of the 1 s clip; A is current from the first update on.
    const Case cases[] = {
        {0.5f, true, 0, 30},   {1.0f, true, 0, 60},   {2.5f, true, 0, 150},
        {0.5f, true, 42, 90},  // missed the point of loop 0: waits for the same point of loop 1
        {0.5f, false, 42, 90}, {1.0f, false, 70, -1},  // an exit time of 1 or more is checked once
    };
    for (const Case& c : cases) {
        nlohmann::json transition = {{"to", "B"}, {"exitTime", c.exitTime}};
        if (c.conditionAfterFrame > 0) {
            // Spelled with json::array because nlohmann::json reads a braced list of pairs that
            // begin with strings as an object. What is needed here is an array holding one object.
            transition["conditions"] = nlohmann::json::array({{{"parameter", "Go"}, {"mode", "If"}}});
        }
        // A comes first and is the default state. Its clip has a length but no curves, since only
        // time matters here, and B needs nothing but a name by which it can be recognised.
        nlohmann::json document = {
            {"parameters", nlohmann::json::array({{{"name", "Go"}, {"type", "Bool"}}})},
            {"layers",
             nlohmann::json::array(
                 {{{"states", nlohmann::json::array({{{"name", "A"},
                                                      {"clip", {{"length", 1}, {"loop", c.loop}}},
                                                      {"transitions", nlohmann::json::array({transition})}},
                                                     {{"name", "B"}}})}}})}};
        auto controller = Controller(document.dump());
        Animator& animator = Make(controller);
        int reached = -1;
        for (int frame = 1; frame <= 200 && reached < 0; ++frame) {
            world.Frame();
            if (In(animator, "B")) reached = frame;
            // Set after the frame has run, so the next update is the first that can see it: for 42
            // that is frame 43, at about 0.72 of the clip. Frames count from 1, so a case with 0
            // never gets here.
            if (frame == c.conditionAfterFrame) animator.SetBool("Go", true);
        }
        EXPECT_EQ(reached, c.expectedFrame) << "exit time " << c.exitTime << (c.loop ? " looping" : "")
                                            << " condition after frame " << c.conditionAfterFrame;
        // The controller pointer is local to the loop body, so the object that refers to it is
        // removed before the pointer goes away.
        engine::Object::DestroyImmediate(&animator.gameObject());
    }
}

TEST_F(AnimatorTest, AnyStateTransitionsInterruptEveryStateAndRestartTheirOwnOnlyWhenAllowed) {
    auto controller = Controller(DOORS);
    Animator& animator = Make(controller);
    for (const char* from : {"Idle", "Open"}) {
        // On the second pass the animator is still in Hit, which has no transitions of its own.
        // Play is what takes it to the next starting state.
        animator.Play(from, 0, 0.0f);
        world.Frame(2);
        ASSERT_TRUE(In(animator, from));
        animator.SetTrigger("Hit");
        world.Frame();
        EXPECT_TRUE(In(animator, "Hit")) << "from " << from;
        EXPECT_FLOAT_EQ(X(animator), 9.0f);
    }
    // Hit stays current from here on. Ten frames move its time clearly above 0, so that running on
    // and starting again give different results.
    world.Frame(10);
    const float time = Time(animator);
    animator.SetTrigger("Hit");
    world.Frame();
    EXPECT_GT(Time(animator), time) << "a transition that may not return to its own state leaves it running";
    EXPECT_TRUE(animator.GetBool("Hit")) << "and its trigger unused";
    // The refused trigger is still set. Clearing it leaves "Again" as the only trigger that can
    // explain the restart.
    animator.ResetTrigger("Hit");
    animator.SetTrigger("Again");
    world.Frame();
    EXPECT_TRUE(In(animator, "Hit"));
    EXPECT_FLOAT_EQ(Time(animator), 0.0f) << "a transition to self restarts the state";
}

TEST_F(AnimatorTest, PlayTakesEffectOnTheNextUpdateAndWithoutATimeKeepsACurrentStateRunning) {
    // The two layers have no state name in common, so a state's name alone shows which layer Play
    // found it in.
    auto controller = Controller(R"({"layers": [
        {"name": "Body", "states": [{"name": "Idle"},
          {"name": "Slide", "clip": {"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 10]]}]}}]},
        {"name": "Face", "states": [{"name": "Blank"}, {"name": "Smile"}]}]})");
    Animator& animator = Make(controller);
    world.Frame();
    animator.Play("Slide");
    EXPECT_TRUE(In(animator, "Idle")) << "Play waits for the next update";
    world.Frame();
    EXPECT_TRUE(In(animator, "Slide"));
    EXPECT_FLOAT_EQ(Time(animator), 0.0f) << "a state that was not current starts at 0";
    world.Frame(29);
    // The clip lasts 60 frames, so the state is still in the middle of it: a restart would make
    // the time drop, and carrying on makes it grow.
    const float running = Time(animator);
    animator.Play("Slide");
    world.Frame();
    EXPECT_GT(Time(animator), running) << "Play without a time leaves the current state running";
    animator.Play("Slide", 0, 0.0f);
    world.Frame();
    EXPECT_FLOAT_EQ(Time(animator), 0.0f) << "Play at 0 restarts it";
    EXPECT_FLOAT_EQ(X(animator), 0.0f);

    animator.Play("Smile");  // layer -1: the first layer that has it
    world.Frame();
    EXPECT_TRUE(In(animator, "Smile", 1));
    // Play in one layer must leave the state of the other layer as it was.
    EXPECT_TRUE(In(animator, "Slide", 0));
    animator.Play("Body.Idle");  // a full path names its layer
    world.Frame();
    EXPECT_TRUE(In(animator, "Idle", 0));

    // A name that no layer has leads to a warning that quotes the object and the state, and no
    // layer changes.
    animator.Play("Frown");
    EXPECT_TRUE(world.LogContains("warning: Animator on \"Animated\": Play: no state \"Frown\""));
    // "Smile" does exist, but in layer 1. Asking for layer 0 must fail with a warning of its own
    // and not fall back to the layer that has the state.
    animator.Play("Smile", 0, 0.0f);
    EXPECT_TRUE(world.LogContains("no state \"Smile\"")) << "a layer given is the only one searched";
    // Play acts on the next update, so a request that was queued in spite of its warning would
    // show only after this frame.
    world.Frame();
    EXPECT_TRUE(In(animator, "Smile", 1));
    EXPECT_TRUE(In(animator, "Idle", 0));
}

TEST_F(AnimatorTest, ScrubbingWithSpeedZeroPosesAtTheRequestedNormalizedTime) {
    auto controller = Controller(Slide(false));
    Animator& animator = Make(controller);
    animator.speed = 0.0f;
    // The times go backwards as well as forwards and run past the end. At 0.25, x is 2.5; at 1.5
    // the time is kept as given, but the pose stays at the last key, x = 10, because this clip
    // does not loop.
    for (float t : {0.0f, 0.25f, 0.8f, 0.5f, 1.0f, 1.5f}) {
        // The time has to be passed on each call. Without it, Play leaves a state that is already
        // current where it is, and at speed 0 it would stay at the first position.
        animator.Play("Slide", 0, t);
        world.Frame();
        EXPECT_FLOAT_EQ(Time(animator), t);
        EXPECT_NEAR(X(animator), 10.0f * std::min(t, 1.0f), 1e-4f) << "at " << t;
        world.Frame(3);
        EXPECT_FLOAT_EQ(Time(animator), t) << "speed 0 freezes the state";
    }
}

TEST_F(AnimatorTest, NormalizedTimeKeepsGrowingPastOneAndANonLoopingClipHoldsItsLastFrame) {
    struct Case {
        bool loop;
        float expectedX;
    };
    // Both clips reach a normalized time of 1.5, but they pose differently. The one that does not
    // loop stays at its last key, x = 10; the looping one is halfway through its second pass, x =
    // 5.
    for (const Case& c : {Case{false, 10.0f}, Case{true, 5.0f}}) {
        auto controller = Controller(Slide(c.loop));
        Animator& animator = Make(controller);
        animator.Play("Slide");
        world.Frame(91);  // entered on the first frame, then 1.5 s
        EXPECT_NEAR(Time(animator), 1.5f, 1e-4f) << (c.loop ? "looping" : "not looping");
        EXPECT_NEAR(X(animator), c.expectedX, 1e-3f) << (c.loop ? "looping" : "not looping");
        EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).loop, c.loop);
        engine::Object::DestroyImmediate(&animator.gameObject());
    }
}

TEST_F(AnimatorTest, StateBehavioursGetEnterUpdateAndExitWithTheStatesNormalizedTime) {
    // Only B carries a behaviour, so the recorded calls say nothing about A. The 2 s clip at speed
    // 2 makes sure that speed counts both in the normalized time and in the reported length, which
    // is 1.
    auto controller = Controller(R"({
      "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Back", "type": "Trigger"}],
      "layers": [{"states": [
        {"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]}]},
        {"name": "B", "clip": {"length": 2}, "speed": 2,
         "behaviours": [{"type": "Tests.StateRecorder", "fields": {"label": "B"}}],
         "transitions": [{"to": "A", "conditions": [{"parameter": "Back", "mode": "If"}]}]}]}]})");
    Animator& animator = Make(controller);
    Animator& other = Make(controller, "Other");
    ASSERT_NE(animator.GetBehaviour<Recorder>(), nullptr);
    EXPECT_NE(animator.GetBehaviour<Recorder>(), other.GetBehaviour<Recorder>())
        << "one instance per animator";
    EXPECT_EQ(animator.GetBehaviour<Recorder>()->label, "B") << "fields come from the controller data";
    // Recorders of all animators add to one shared list. With the second animator off, the calls
    // listed further down come from the first.
    other.SetEnabled(false);

    world.Frame();
    animator.SetTrigger("Go");
    world.Frame(3);
    animator.SetTrigger("Back");
    world.Frame();
    const float step = 1.0f / 60.0f;  // 2 s clip at speed 2: one frame is 1/60 of a loop
    struct Expected {
        const char* what;
        float normalizedTime;
    };
    // The frame that enters B reports Enter and then an Update, both at time 0, and the next two
    // frames report one Update each. On the frame that takes "Back", the time first moves on to
    // three steps and then only Exit is reported, with no Update before it.
    const Expected expected[] = {
        {"B.Enter", 0}, {"B.Update", 0}, {"B.Update", step}, {"B.Update", 2 * step}, {"B.Exit", 3 * step}};
    const auto& calls = Recorder::Calls();
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].what, expected[i].what) << i;
        EXPECT_NEAR(calls[i].normalizedTime, expected[i].normalizedTime, 1e-5f) << i;
        EXPECT_EQ(calls[i].shortNameHash, Animator::StringToHash("B"));
        EXPECT_FLOAT_EQ(calls[i].length, 1.0f) << "2 s at speed 2";
        EXPECT_EQ(calls[i].layer, 0);
    }
    // Enters B a second time. A count of 2 shows that the behaviour belongs to the animator and
    // keeps its fields when the state is left.
    animator.SetTrigger("Go");
    world.Frame();
    EXPECT_EQ(animator.GetBehaviour<Recorder>()->enters, 2) << "the instance lives on between plays";
}

TEST_F(AnimatorTest, ClipEventsFireOncePerLoopOnEveryReceiverOfTheObject) {
    for (bool loop : {true, false}) {
        // The fixture empties the journal once per test, but this test makes two passes. Journal
        // and log are cleared for each, or the second pass would count the entries of the first.
        Journal().clear();
        world.ClearLog();
        // The events cover the very start of the clip, a handler with an argument, a handler that
        // throws, and a name that no receiver answers to.
        nlohmann::json clip = {
            {"length", 1},
            {"loop", loop},
            {"events", nlohmann::json::array({
                           {{"time", 0.0}, {"functionName", "OnPing"}},
                           {{"time", 0.25}, {"functionName", "OnMark"}, {"intParameter", 7}},
                           {{"time", 0.5}, {"functionName", "Explode"}},
                           {{"time", 0.75}, {"functionName", "Missing"}},
                       })}};
        nlohmann::json document = {
            {"layers", nlohmann::json::array(
                           {{{"states", nlohmann::json::array({{{"name", "S"}, {"clip", clip}}})}}})}};
        auto controller = Controller(document.dump());
        Animator& animator = Make(controller);
        // The tags tell the two receivers apart in the journal. For each event they are expected
        // in the order in which they were added here.
        animator.gameObject().AddComponent<Receiver>().tag = "a";
        animator.gameObject().AddComponent<Receiver>().tag = "b";
        world.Frame(170);  // 2.83 loops
        // Frame 170 lies at 2.83, beyond the last event of the third pass at 2.75, so each event
        // has had three turns. Without looping there is one turn, although the normalized time
        // goes on growing.
        const int loops = loop ? 3 : 1;
        std::vector<std::string> expected;
        for (int i = 0; i < loops; ++i) {
            for (const char* call : {"a.OnPing", "b.OnPing", "a.OnMark(7)", "b.OnMark(7)"})
                expected.push_back(call);
        }
        EXPECT_EQ(Journal(), expected) << (loop ? "looping" : "not looping");
        // Both receivers throw on "Explode", which makes two log entries per pass through the
        // clip: six when looping, two when not.
        EXPECT_EQ(world.CountLog("receiver exploded"), 2 * loops)
            << "a throwing handler is logged and the rest go on";
        EXPECT_EQ(world.CountLog("Clip event \"Missing\""), 1) << "an event without receiver warns once";
        engine::Object::DestroyImmediate(&animator.gameObject());
    }
}

TEST_F(AnimatorTest, ClipEventsChangedAtRunTimeReachEveryAnimatorOfTheSharedClip) {
    auto controller = Controller(R"({"layers": [{"states": [{"name": "S", "clip": {"length": 1, "loop": true,
        "events": [{"time": 0.1, "functionName": "OnNote", "stringParameter": "old"}]}}]}]})");
    Animator& first = Make(controller, "First");
    Animator& second = Make(controller, "Second");
    first.gameObject().AddComponent<Receiver>().tag = "first";
    second.gameObject().AddComponent<Receiver>().tag = "second";
    // The clip belongs to the controller, which both animators use. A change made through this
    // pointer therefore reaches both of them without installing anything again.
    AnimationClip* clip = controller->animationClips().at(0);

    clip->SetEvents({});  // what a component does at start before adding its own
    engine::AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "OnMark";
    event.intParameter = 100002;
    clip->AddEvent(event);
    // Forty frames end at 0.67 of the first loop, so the new event at 0.5 has fired exactly once
    // per animator. An "old" event left behind at 0.1 would have shown up as well.
    world.Frame(40);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"first.OnMark(100002)", "second.OnMark(100002)"}));
    clip->ClearEvents();
    Journal().clear();
    // Sixty more frames pass 0.5 of the second loop, where the event would have fired again had it
    // not been removed.
    world.Frame(60);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(AnimatorTest, InstallingAnOverrideRestartsTheLayersAndPlaysItsReplacementClips) {
    // Each clip holds x at its own value, 1, 2 or 7, so x shows which clip is playing. "Alt" hangs
    // on a state that is never entered and serves as the replacement.
    auto base = Controller(R"({
      "clips": {"Idle": {"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 1]]}]},
                "Move": {"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 2]]}]},
                "Alt": {"length": 4, "curves": [{"property": "localPosition.x", "keys": [[0, 7]]}]}},
      "layers": [{"states": [{"name": "Idle", "clip": "Idle"}, {"name": "Move", "clip": "Move"},
                             {"name": "Unused", "clip": "Alt"}]}]})");
    auto clips = base->animationClips();
    // The indices below rely on exactly these three clips in the order Idle, Move, Alt.
    ASSERT_EQ(clips.size(), 3u);
    AnimationClip* idle = clips[0];
    AnimationClip* alt = clips[2];
    auto variant =
        std::make_shared<engine::AnimatorOverrideController>(Ref<RuntimeAnimatorController>(base.get()));
    variant->SetOverride(*idle, Ref<AnimationClip>(alt));
    // An override by name returns false when the base has no clip of that name.
    EXPECT_FALSE(variant->SetOverride("Nothing", Ref<AnimationClip>(alt)));
    // There is one entry for each clip of the base, including those without a replacement, so one
    // override still gives three.
    EXPECT_EQ(variant->GetOverrides().size(), 3u);

    Animator& animator = Make(base);
    animator.Play("Move");
    world.Frame(5);
    // Confirms that Move is current before the swap; otherwise finding Idle afterwards would prove
    // no restart.
    EXPECT_FLOAT_EQ(X(animator), 2.0f);

    animator.SetRuntimeAnimatorController(Ref<RuntimeAnimatorController>(variant.get()));
    EXPECT_TRUE(In(animator, "Idle")) << "installing restarts each layer in its default state";
    world.Frame();
    EXPECT_FLOAT_EQ(X(animator), 7.0f) << "the slot plays the replacement";
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).length, 4.0f) << "with its length";
    // A null replacement removes the override while the controller is in use. The running animator
    // follows on the next frame, without installing the controller again.
    variant->SetOverride(*idle, nullptr);
    world.Frame();
    EXPECT_FLOAT_EQ(X(animator), 1.0f) << "removing the override brings the original back";
}
