/*
 * Tests animation clips from three sides: sampling curves directly, applying them to scene objects
 * through an Animator, and loading controllers, clips and overrides from JSON text or files. The
 * playing tests build a small object tree, start a state, step the world by frames and then read
 * back transforms, fields and the shared journal. The loading tests also check the wording of
 * errors and warnings, so a changed message can fail them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AnimTestTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/SceneLoader.h"
#include "engine/testing/World.h"

using animtest::Controller;
using animtest::FakeSprite;
using animtest::Journal;
using animtest::Receiver;
using animtest::Tint;
using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::Ref;
using engine::RuntimeAnimatorController;

namespace {
// A failed load is recorded but does not stop the test, so the caller may still receive null.
std::shared_ptr<AnimationClip> Clip(const std::string& text) {
    std::string error;
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(text), "Clip", error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// The journal is one static list for the whole process. Clearing it here, before each test, keeps
// events of an earlier test out of the comparisons.
struct AnimationClipTest : ::testing::Test {
    engine::testing::World world;
    AnimationClipTest() { Journal().clear(); }
};
}  // namespace

TEST_F(AnimationClipTest, CurveSamplingFollowsTheInterpolationAndClampsOutsideTheKeys) {
    // The curves are only sampled, never applied to an object, so five of them can share one
    // property. The fifth lists its keys in reverse, to show that loading sorts them.
    auto clip = Clip(R"({"curves": [
        {"property": "localPosition.x", "keys": [[0, 0], [1, 10]]},
        {"property": "localPosition.x", "interpolation": "constant", "keys": [[0, 0], [0.5, 4], [1, 8]]},
        {"property": "localPosition.x", "keys": [{"time": 0, "value": 0, "outTangent": 0},
                                                 {"time": 1, "value": 1, "inTangent": 0}]},
        {"property": "localPosition.x", "keys": [{"time": 0, "value": 0, "outTangent": "inf"},
                                                 {"time": 1, "value": 1, "inTangent": 0}]},
        {"property": "localPosition.x", "keys": [[1, 10], [0, 0]]},
        {"property": "localScale", "keys": [[0, [1, 1, 1]], [1, [3, 5, 1]]]}]})");
    ASSERT_EQ(clip->curves().size(), 6u);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f) << "the length defaults to the last key";
    struct Case {
        size_t curve;
        float time;
        float expected;
        int component;
    };
    // With flat tangents the curve is 3t² - 2t³, so at 0.25 it gives 0.1875 - 0.03125 = 0.15625,
    // where a straight line would give 0.25. An infinite tangent holds the left key, hence 0 at
    // the middle. In the vector curve each component runs on its own: halfway, 1 to 3 gives 2 and
    // 1 to 5 gives 3.
    const Case cases[] = {
        {0, 0.0f, 0.0f, 0},      {0, 0.25f, 2.5f, 0}, {0, 1.0f, 10.0f, 0},
        {0, 3.0f, 10.0f, 0},                                                // linear, held after
        {1, 0.25f, 0.0f, 0},     {1, 0.5f, 4.0f, 0},  {1, 0.99f, 4.0f, 0},  // stepped
        {2, 0.25f, 0.15625f, 0}, {2, 0.5f, 0.5f, 0},                        // flat tangents
        {3, 0.5f, 0.0f, 0},                                                 // infinite slope
        {4, 0.5f, 5.0f, 0},                                                 // keys sorted
        {5, 0.5f, 2.0f, 0},      {5, 0.5f, 3.0f, 1},  {5, 0.5f, 1.0f, 2},   // a vector
    };
    for (const Case& c : cases) {
        float out[4];
        clip->curves()[c.curve].Evaluate(c.time, out);
        EXPECT_NEAR(out[c.component], c.expected, 1e-5f) << "curve " << c.curve << " at " << c.time;
    }
}

TEST_F(AnimationClipTest, ClipsWriteTransformsActiveFlagsSettersAndFieldsOfTheObjectsBelowTheAnimator) {
    // Seven curves have a target and the last two do not. A path without an object must pass
    // without a logged error, while an unknown property is warned about.
    auto controller = Controller(R"({"layers": [{"states": [{"name": "S", "clip": {"length": 1, "curves": [
        {"path": "Arm/Hand", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]},
        {"property": "localScale", "interpolation": "constant", "keys": [[0, [1, 1, 1]], [0.5, [2, 2, 2]]]},
        {"path": "Arm", "property": "active", "keys": [[0, true], [0.5, false]]},
        {"property": "Tint.color", "keys": [[0, "#FF000000"], [1, "#FF0000FF"]]},
        {"property": "Tint.sprite", "keys": [[0, {"asset": "a.fake"}], [0.5, {"asset": "b.fake"}]]},
        {"property": "Tests.AnimReceiver.level", "keys": [[0, 0], [1, 1]]},
        {"property": "Tests.AnimReceiver.count", "keys": [[0, 0], [1, 10]]},
        {"path": "Missing/Child", "property": "localPosition.x", "keys": [[0, 3]]},
        {"property": "Nothing.here", "keys": [[0, 1]]}]}}]}]})");
    // Checked before any object exists, so the warning has to come from loading, not from playing.
    EXPECT_TRUE(world.LogContains("unknown animated property \"Nothing.here\"")) << "skipped with a warning";
    GameObject& root = world.Create("Root");
    GameObject& arm = world.Create("Arm");
    GameObject& hand = world.Create("Hand");
    arm.transform().SetParent(&root.transform());
    hand.transform().SetParent(&arm.transform());
    Tint& tint = root.AddComponent<Tint>();
    Receiver& receiver = root.AddComponent<Receiver>();
    Animator& animator = root.AddComponent<Animator>();
    animator.SetRuntimeAnimatorController(Ref<RuntimeAnimatorController>(controller.get()));
    // At speed 0 a frame applies the pose without moving time on, so each case is sampled exactly
    // where Play puts it.
    animator.speed = 0.0f;

    struct Case {
        float time;
        float handZ, scale;
        bool armActive;
        float alpha;
        const char* sprite;
        float level;
        int count;
    };
    // The clip lasts one second, so most values are simple shares: at 0.2 the hand is at 0.2 * 90
    // = 18 degrees and the count is 0.2 * 10 = 2. Scale, active flag and sprite switch at 0.5. The
    // last case goes back to 0.3, so the stepped values must return and the arm must become active
    // again. At 0.8 the hand still has to turn although its parent is inactive.
    for (const Case& c :
         {Case{0.2f, 18, 1, true, 0.2f, "a.fake", 0.2f, 2}, Case{0.8f, 72, 2, false, 0.8f, "b.fake", 0.8f, 8},
          Case{0.3f, 27, 1, true, 0.3f, "a.fake", 0.3f, 3}}) {
        animator.Play("S", 0, c.time);
        world.Frame();
        EXPECT_NEAR(hand.transform().localEulerAngles().z, c.handZ, 1e-3f) << c.time;
        EXPECT_FLOAT_EQ(root.transform().localScale().y, c.scale) << c.time;
        EXPECT_EQ(arm.activeSelf(), c.armActive) << c.time;
        // Both colour keys are the same red and differ only in alpha, from 0 to 1, so alpha equals
        // the time while red stays at 1.
        EXPECT_NEAR(tint.color.a, c.alpha, 1e-5f) << c.time;
        EXPECT_FLOAT_EQ(tint.color.r, 1.0f);
        // This one must end the test on failure, because the next line dereferences the pointer.
        ASSERT_NE(tint.sprite, nullptr);
        EXPECT_EQ(tint.sprite->name, c.sprite) << c.time;
        EXPECT_NEAR(receiver.level, c.level, 1e-5f) << c.time;
        EXPECT_EQ(receiver.count, c.count) << "a whole-number field gets the rounded value at " << c.time;
    }
    EXPECT_EQ(world.CountLog("error"), 0);
}

TEST_F(AnimationClipTest, MalformedControllerDataFailsWithAnErrorThatNamesThePlace) {
    struct Case {
        const char* document;
        const char* expected;
    };
    // Each document is valid JSON with one mistake in its content. The expected text is only a
    // part of the message, so it can leave out the outer places. Tests.AnimReceiver is a
    // registered component, yet it must be refused as a state behaviour.
    const Case cases[] = {
        {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]}]})",
         "layers[0]: state \"A\": transitions[0]: no state \"B\" in layer \"Base Layer\""},
        {R"({"layers": [{"states": [{"name": "A", "transitions": [
             {"to": "A", "conditions": [{"parameter": "X", "mode": "If"}]}]}]}]})",
         "no parameter \"X\""},
        {R"({"parameters": [{"name": "N", "type": "Int"}], "layers": [{"states": [{"name": "A", "transitions": [
             {"to": "A", "conditions": [{"parameter": "N", "mode": "If"}]}]}]}]})",
         "condition mode does not fit parameter \"N\""},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "state \"A\" twice"},
        {R"({"parameters": [{"name": "P", "type": "Vector"}], "layers": []})",
         "parameters[0]: unknown parameter type \"Vector\""},
        {R"({"layers": [{"states": [{"name": "A", "behaviours": [{"type": "Tests.AnimReceiver"}]}]}]})",
         "\"Tests.AnimReceiver\" is not a registered state behaviour type"},
        {R"({"layers": [{"states": [{"name": "A", "behaviours": [{"type": "Tests.StateRecorder",
             "fields": {"label": 3}}]}]}]})",
         "field \"label\": expected a string"},
        {R"({"layers": [{"states": [{"name": "A", "clip": {"asset": "anim/none.anim"}}]}]})",
         "file not found: anim/none.anim"},
        {R"({"layers": [{"states": [{"name": "A", "clip": {"curves": [
             {"property": "localPosition.x", "keys": [["a", 1]]}]}}]}]})",
         "curves[0]: keys[0]: a key is [time, value]"},
        {R"({"layers": [{"states": [{"name": "A", "clip": "Nope"}]}]})", "no clip \"Nope\" in \"clips\""},
        {R"({"layers": [], "bogus": 1})", "unknown key \"bogus\""},
    };
    for (const Case& c : cases) {
        std::string error;
        auto controller = AnimatorController::FromJson(nlohmann::json::parse(c.document), "Bad", error);
        EXPECT_EQ(controller, nullptr) << c.document;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "error: " << error;
        // Searching backwards from position 0 can match only at the start, so this is a
        // starts-with test.
        EXPECT_EQ(error.rfind("Bad", 0), 0u) << "the asset is named first: " << error;
    }
    std::string error;
    // This transition has neither an exit time nor a condition, so nothing could trigger it.
    // Unlike the mistakes above, that must not fail the load: the state stays and its transition
    // list ends up empty.
    auto lenient = AnimatorController::FromJson(
        nlohmann::json::parse(R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})"),
        "Idle", error);
    ASSERT_TRUE(lenient) << error;
    EXPECT_TRUE(lenient->layers()[0].states[0].transitions.empty());
    EXPECT_TRUE(world.LogContains("never fires"))
        << "a transition that can never fire is dropped with a warning";
}

TEST_F(AnimationClipTest, ControllersClipsAndOverridesLoadFromFilesAndSceneData) {
    const std::filesystem::path root = std::filesystem::path(world.persistentPath()) / "data";
    std::filesystem::create_directories(root / "anim");
    // The temporary stream is closed when the statement ends, so each file is complete before
    // anything loads it.
    auto write = [&](const char* name, const char* text) { std::ofstream(root / "anim" / name) << text; };
    write(
        "Lid.anim",
        R"({"length": 1, "curves": [{"path": "Lid", "property": "localPosition.y", "keys": [[0, 0], [1, 2]]}],
                          "events": [{"time": 0.5, "functionName": "OnNote", "stringParameter": "half"}]})");
    // A single key is held at all times, so this clip keeps the lid at -1, a height that Lid.anim,
    // running from 0 to 2, never gives.
    write("LidAlt.anim",
          R"({"curves": [{"path": "Lid", "property": "localPosition.y", "keys": [[0, -1]]}]})");
    write("Box.controller", R"({"parameters": [{"name": "Open", "type": "Trigger"}], "layers": [{"states": [
        {"name": "Closed", "transitions": [{"to": "Opening", "conditions": [{"parameter": "Open", "mode": "If"}]}]},
        {"name": "Opening", "clip": {"asset": "anim/Lid.anim"}}]}]})");
    // The override refers to the clip as "Lid", the name of its file without the extension.
    write("BoxAlt.overrideController", R"({"controller": {"asset": "anim/Box.controller"},
        "overrides": [{"original": "Lid", "override": {"asset": "anim/LidAlt.anim"}}]})");
    write("Broken.controller", "{ not json");
    // Needed before the scene is built, since the asset paths in the scene, the controller and the
    // override are relative to this folder.
    engine::data::AssetLoaders::SetDataRoot(root.string());

    std::vector<GameObject*> roots;
    std::string error;
    ASSERT_TRUE(engine::data::SceneLoader::BuildScene(engine::SceneManager::GetActiveScene(),
                                                      nlohmann::json::parse(R"([
        {"name": "Box", "components": [
            {"type": "engine.Animator", "fields": {"runtimeAnimatorController": {"asset": "anim/Box.controller"},
                                                  "speed": 2}},
            {"type": "Tests.AnimReceiver"}],
         "children": [{"name": "Lid"}]}])"),
                                                      "test.scene", error, roots))
        << error;
    // Building only creates the objects and returns the roots; waking them is a separate step that
    // comes before any frame is run.
    for (GameObject* object : roots) engine::Runtime::Get().WakeTree(*object);
    GameObject& box = *GameObject::Find("Box");
    Animator& animator = *box.GetComponent<Animator>();
    engine::Transform& lid = *box.transform().Find("Lid");
    ASSERT_TRUE(animator.hasController());
    EXPECT_FLOAT_EQ(animator.speed, 2.0f);
    // The scene field asks for a RuntimeAnimatorController and this call for an
    // AnimatorController. Getting the same pointer shows that the asset is shared and not loaded a
    // second time.
    std::shared_ptr<engine::Object> same =
        engine::data::AssetLoaders::Load("anim/Box.controller", typeid(AnimatorController), error);
    EXPECT_EQ(same.get(), animator.runtimeAnimatorController().get())
        << "one file is one asset whatever the field type";
    Animator* copy = engine::Object::Instantiate(box).GetComponent<Animator>();
    EXPECT_EQ(copy->runtimeAnimatorController().get(), same.get()) << "Instantiate copies the controller";
    EXPECT_FLOAT_EQ(copy->speed, 2.0f);
    copy->SetEnabled(false);

    // The trigger is the only way from Closed to Opening, so reaching that state also shows that
    // the condition was read from the file.
    animator.SetTrigger("Open");
    world.Frame(16);  // enters on the first frame, then 15 frames at speed 2 reach the half
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Opening"));
    // Half of the one-second clip has played, so the lid is halfway from 0 to 2.
    EXPECT_NEAR(lid.localPosition().y, 1.0f, 1e-4f);
    // The event lies at 0.5, exactly where playback has arrived, and must have fired once. The
    // prefix is the receiver's default tag, as the scene sets none.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.OnNote(half)"}));

    // `alt` holds the loaded asset until the end of the test, while the animator is given a Ref
    // made from the raw pointer.
    auto alt = engine::data::AssetLoaders::Load("anim/BoxAlt.overrideController",
                                                typeid(RuntimeAnimatorController), error);
    ASSERT_TRUE(alt) << error;
    animator.SetRuntimeAnimatorController(
        Ref<RuntimeAnimatorController>(dynamic_cast<RuntimeAnimatorController*>(alt.get())));
    // The state keeps the name it has in the original controller; the override changes only the
    // clip behind it.
    animator.Play("Opening");
    world.Frame();
    EXPECT_FLOAT_EQ(lid.localPosition().y, -1.0f);

    // Broken content must give null and an error that starts with the file's path, not an
    // exception.
    EXPECT_EQ(
        engine::data::AssetLoaders::Load("anim/Broken.controller", typeid(RuntimeAnimatorController), error),
        nullptr);
    EXPECT_NE(error.find("anim/Broken.controller: not valid JSON"), std::string::npos) << error;
}
