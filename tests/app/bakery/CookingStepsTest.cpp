// The cooking steps' drag tasks and animator state behaviours on a headless world.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/YolBase/Core/Scripts/EventSequence.h"
#include "app/YolBase/Core/Scripts/MiniGame.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"
#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"
#include "app/bakery/CookingDragSetup.h"
#include "app/bakery/CookingSoundsHandler.h"
#include "app/bakery/CookingStateBehaviours.h"
#include "app/bakery/DraggingGameHandler.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetLoaders.h"
#include "engine/render/RenderPass.h"
#include "engine/testing/World.h"

namespace {

using Bakery::CookingDragSetup;
using Bakery::LoadDraggingGameBehaviour;
using YolBase::GameUtils::Scripts::Basic::Container;
using YolBase::GameUtils::Scripts::Basic::Draggable;
using Reset = Draggable::ObjectResetType;

// One-second states at 20 frames a second: frame k of a world step is normalized time k / 20.
struct CookingStepsTest : ::testing::Test {
    engine::testing::World world{0.05};
    // This initializer runs before the constructor body, so it saves the global flag's earlier
    // value for the destructor to put back.
    bool drawScreen = engine::RenderPass::drawScreen;
    // Kept for the whole test because the animator is handed only a Ref built from the raw
    // pointer. Each call of Animated replaces it, so tests that loop destroy the previous object
    // first.
    std::shared_ptr<engine::AnimatorController> controller;
    // Null until Hub runs, so a test that uses it must call Hub first.
    Zavrin::Modules::AudioHandler::AudioHandler* audio = nullptr;

    CookingStepsTest() {
        engine::RenderPass::drawScreen = false;
        engine::AudioDevice::Open(true);
    }
    ~CookingStepsTest() override {
        engine::AudioDevice::Close();
        engine::RenderPass::drawScreen = drawScreen;
    }

    // A hub whose effects source counts one voice per sound played.
    void Hub() {
        engine::GameObject& hub = world.Create("Hub");
        for (int i = 0; i < 2; ++i) hub.AddComponent<engine::AudioSource>().playOnAwake = false;
        audio = &hub.AddComponent<Zavrin::Modules::AudioHandler::AudioHandler>();
        // One frame passes with the two sources and the handler in place before a test makes any
        // sound.
        world.Frame();
    }
    // Counts the voices of the whole mixer, so a test compares against a reading taken beforehand
    // rather than against zero.
    static int Voices() { return engine::AudioDevice::mixer().VoiceCount(); }
    static engine::AudioClip& Clip() {
        auto data = std::make_shared<engine::AudioData>();
        data->frequency = 1000;
        // 20000 samples at 1000 a second make 20 seconds in one channel, far longer than the 2.9
        // seconds a test steps, so no voice runs out before it is counted.
        data->samples.assign(20000, 0.25f);
        return engine::NewObject<engine::AudioClip>(data, "tone");
    }

    // States "Intro" (entry) and "Cook", each one second; `behaviours` go on "Intro".
    engine::Animator& Animated(engine::GameObject& object, const std::string& behaviours, bool loop) {
        // The flag reaches only the Intro clip. The behaviours text is pasted into a JSON array as
        // it is, so it has to be valid JSON objects, separated by commas if there are several.
        const std::string l = loop ? "true" : "false";
        const std::string text = R"({"clips": {"Intro": {"length": 1, "loop": )" + l +
                                 R"(}, "Cook": {"length": 1}}, "layers": [{"name": "Base Layer", "states": [
            {"name": "Intro", "clip": "Intro", "behaviours": [)" +
                                 behaviours + R"(]},
            {"name": "Cook", "clip": "Cook"}]}]})";
        std::string error;
        controller = engine::AnimatorController::FromJson(nlohmann::json::parse(text), "Test", error);
        // An ASSERT cannot be used here because it returns without a value, and this method
        // returns a reference.
        EXPECT_TRUE(controller) << error;
        engine::Animator& animator = object.AddComponent<engine::Animator>();
        animator.SetRuntimeAnimatorController(
            engine::Ref<engine::RuntimeAnimatorController>(controller.get()));
        return animator;
    }
};

TEST_F(CookingStepsTest, ASoundsFileNamesItsClipAndAMalformedOneFailsToLoad) {
    const std::filesystem::path root = std::filesystem::path(world.persistentPath()) / "data";
    // An output stream does not create missing directories, so both levels must exist before the
    // files are written.
    std::filesystem::create_directories(root / "sounds");
    engine::data::AssetLoaders::SetDataRoot(root.string());
    {
        // 100 silent 16-bit mono samples at 8 kHz.
        std::ofstream wav(root / "sounds/crack.wav", std::ios::binary);
        // Writes the bytes in the machine's own order, which matches the little-endian RIFF format
        // only on a little-endian machine.
        auto u32 = [&](uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
        wav << "RIFF";
        // The RIFF size leaves out the first 8 bytes of the file: 36 bytes of remaining headers
        // plus 200 bytes of data, which is 100 samples of 2 bytes.
        u32(36 + 200);
        wav << "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        // Bytes per second: 8000 samples of 2 bytes. It has to agree with the rate above and the
        // block size and bit depth below.
        u32(16000);
        u16(2);
        u16(16);
        wav << "data";
        u32(200);
        for (int i = 0; i < 100; ++i) u16(0);
    }
    // The wav stream was closed by the end of its block, and these unnamed streams close at the
    // end of their statements, so the files are complete on disk before Load reads them.
    std::ofstream(root / "sounds/Crack.sounds")
        << R"({"audioClipName": "Crack", "audioClip": {"asset": "sounds/crack.wav"}})";
    std::ofstream(root / "sounds/Broken.sounds") << "{not json";
    std::string error;
    auto loaded = engine::data::AssetLoaders::Load("sounds/Crack.sounds", typeid(Bakery::SoundsAsset), error);
    ASSERT_TRUE(loaded) << error;
    auto* asset = dynamic_cast<Bakery::SoundsAsset*>(loaded.get());
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->audioClipName, "Crack");
    EXPECT_TRUE(asset->audioClip);
    // A malformed file yields an empty result and a reason in the error string, not an exception.
    EXPECT_FALSE(
        engine::data::AssetLoaders::Load("sounds/Broken.sounds", typeid(Bakery::SoundsAsset), error));
    EXPECT_NE(error.find("not a JSON object"), std::string::npos) << error;
}

TEST(CookingArmingPoint, FramesOutsideTheClipArmAtTheFirstUpdate) {
    struct Case {
        int target, total;
        float point;
    };
    // Frame 10 of 30 gives a third of the clip. A total of 0 gives 0 rather than a division by
    // zero, and 40 of 30 falls back to 0 instead of being clamped to 1. The last frame, 30 of 30,
    // still counts as inside.
    for (const Case& c :
         {Case{10, 30, 10.0f / 30.0f}, Case{0, 0, 0.0f}, Case{40, 30, 0.0f}, Case{30, 30, 1.0f}})
        EXPECT_FLOAT_EQ(LoadDraggingGameBehaviour::ArmingPoint(c.target, c.total), c.point)
            << c.target << "/" << c.total;
}

TEST_F(CookingStepsTest, GameEndEndsOnceAt95PercentWithItsDelayOnlyWhenSwitchedOn) {
    for (bool hasDelay : {false, true}) {
        engine::GameObject& object = world.Create("Step");
        auto& game = object.AddComponent<YolBase::Core::Scripts::MiniGame>();
        int ended = 0;
        game.onGameComplete.AddListener([&] { ++ended; });
        // Both rounds carry the same one-second delay and differ only in the switch, so the first
        // round also shows that a delay is ignored while the switch is off.
        Animated(object,
                 R"({"type": "Bakery.GameEndBehaviour", "fields": {"_hasDelay": )" +
                     std::string(hasDelay ? "true" : "false") + R"(, "_delay": 1.0}})",
                 true);
        world.Frame(21);  // past 0.95
        EXPECT_EQ(ended, hasDelay ? 0 : 1) << "delay " << hasDelay;
        // The one-second delay takes about 20 frames from the 0.95 mark, so the delayed end must
        // have come by now, while the undelayed count must not have grown.
        world.Frame(21);
        EXPECT_EQ(ended, 1) << "delay " << hasDelay;
        world.Frame(40);  // later loops pass 0.95 again
        EXPECT_EQ(ended, 1) << "delay " << hasDelay;
        // The object goes, and a frame passes, before the next round builds another animator and
        // replaces the shared controller.
        engine::Object::Destroy(object);
        world.Frame();
    }
}

TEST_F(CookingStepsTest, SoundsPlayAtTheirFramesOncePerLoopOnlyWhileLooping) {
    Hub();
    for (bool looping : {true, false}) {
        engine::GameObject& object = world.Create("Bowl");
        auto& sounds = object.AddComponent<Bakery::CookingSoundsHandler>();
        // The repeated name and the lower-case one check the lookup: every asset whose name
        // matches exactly plays, not just the first.
        for (const char* name : {"Crack", "Crack", "Pop", "crack"}) {
            auto& asset = engine::NewObject<Bakery::SoundsAsset>();
            asset.audioClipName = name;
            asset.audioClip = engine::Ref<engine::AudioClip>(&Clip());
            sounds._soundsAsset.emplace_back(&asset);
        }
        // Of 10 frames, Crack at 5 is due at 0.5 and Pop at 1 is due at 0.1, though Crack is
        // listed first. The clip loops in both rounds, so only the behaviour's own flag can hold
        // the second round to one pass.
        Animated(
            object,
            R"({"type": "Bakery.PlaySoundsBehaviour", "fields": {"_totalFrame": 10, "_isLooping": )" +
                std::string(looping ? "true" : "false") +
                R"(, "_soundInfos": [{"ClipName": "Crack", "FrameNumber": 5}, {"ClipName": "Pop", "FrameNumber": 1}]}})",
            true);
        const int before = Voices();
        world.Frame(9);  // t = 0.4: only Pop
        EXPECT_EQ(Voices() - before, 1) << looping;
        // Each pass adds two Crack voices and one Pop voice. Three passes make 9 when looping, and
        // the first pass alone makes 3 otherwise.
        world.Frame(49);  // t = 2.9: three loops
        // Two assets named "Crack" sound together; "crack" is another name.
        EXPECT_EQ(Voices() - before, looping ? 9 : 3) << looping;
        engine::Object::Destroy(object);
        audio->StopSound();
        world.Frame();
    }
}

TEST_F(CookingStepsTest, EventEntriesFireAtTheirFramesAndOnlyLoopEntriesAgain) {
    engine::GameObject& object = world.Create("Bowl");
    auto& sequence = object.AddComponent<YolBase::Core::Scripts::EventSequence>();
    // The EventIndex values 0 and 1 in the behaviour's fields point into this list, so it needs
    // both entries.
    sequence.events.resize(2);
    int fired[2] = {0, 0};
    sequence.events[0].AddListener([&] { ++fired[0]; });
    sequence.events[1].AddListener([&] { ++fired[1]; });
    // Entry 0 is due at 5 / 10 = 0.5 and repeats. Entry 1 is due at 0, the very start, and leaves
    // Loop out, which has to mean that it fires once.
    Animated(object,
             R"({"type": "Bakery.EventSequenceBehaviour", "fields": {"_totalFrames": 10, "_eventInfo": [
        {"EventIndex": 0, "FrameNumber": 5, "Loop": true}, {"EventIndex": 1, "FrameNumber": 0}]}})",
             true);
    world.Frame(9);
    EXPECT_EQ(fired[0], 0);
    EXPECT_EQ(fired[1], 1);
    world.Frame(49);
    EXPECT_EQ(fired[0], 3);
    EXPECT_EQ(fired[1], 1);
}

// An item and a bowl with a drag task between them, armed by the intro state at frame 10 of 20.
struct DragTask {
    // These pointers own nothing: the objects belong to the world and the pointers are good only
    // until those objects are destroyed.
    engine::GameObject* item = nullptr;
    engine::GameObject* bowl = nullptr;
    engine::Animator* animator = nullptr;
    CookingDragSetup* task = nullptr;
};

struct CookingDragTest : CookingStepsTest {
    // Builds the scene but arms nothing. The Draggable and Container appear only once the intro
    // state passes 10 / 20 = 0.5, so callers step the world, usually 14 frames, before they look
    // for them.
    DragTask Make(Reset reset = Reset::ShakeAndResetPosition) {
        DragTask t;
        engine::GameObject& scene = world.Create("Step");
        t.animator = &Animated(
            scene,
            R"({"type": "Bakery.LoadDraggingGameBehaviour", "fields": {"_targetFrame": 10, "_totalFrame": 20}})",
            false);
        t.item = &world.Create("Egg");
        // The same place as the task's LocalPosition below, with the bowl at the origin, so a
        // correct drop has no distance left to glide.
        t.item->transform().SetPosition({3, 0, 0});
        t.bowl = &world.Create("Bowl");
        t.task = &scene.AddComponent<CookingDragSetup>();
        t.task->Animator = engine::Ref<engine::Animator>(t.animator);
        t.task->Tag = "Egg";
        t.task->DraggableTransform = engine::Ref<engine::Transform>(&t.item->transform());
        t.task->ContainerTransform = engine::Ref<engine::Transform>(&t.bowl->transform());
        t.task->LocalPosition = {3, 0, 0};
        // Differs from the default scale of 1, so a test can see that the task applied it.
        t.task->LocalScale = {2, 2, 2};
        t.task->AnimationStateName = "Cook";
        t.task->ResetType = reset;
        // The handler's list holds this one task, at index 0. The behaviour's fields above name no
        // index, so its default has to select it.
        scene.AddComponent<Bakery::DraggingGameHandler>()._draggingGames.emplace_back(t.task);
        return t;
    }
};

TEST_F(CookingDragTest, TheIntroStateArmsBothPartnersAtItsFrame) {
    DragTask t = Make();
    world.Frame(9);  // t = 0.45
    EXPECT_EQ(t.item->GetComponent<Draggable>(), nullptr);
    world.Frame(4);
    auto* draggable = t.item->GetComponent<Draggable>();
    auto* container = t.bowl->GetComponent<Container>();
    ASSERT_NE(draggable, nullptr);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(draggable->tagToCompare, "Egg");
    EXPECT_EQ(container->tagToCompare, "Egg");
    EXPECT_TRUE(draggable->isDraggable);
    EXPECT_TRUE(container->acceptObjects);
    // Make puts no collider on the egg, so one being there shows that arming prepares the item for
    // touch.
    EXPECT_NE(draggable->GetInteractionCollider(), nullptr);
}

TEST_F(CookingDragTest, ACorrectDropInPlaceGlidesAtOnceAndPlaysTheTaskState) {
    DragTask t = Make();
    t.task->DisableDraggableOnComplete = true;
    int before = 0, after = 0;
    t.task->BeforeAnimationEvent.AddListener([&] { ++before; });
    t.task->AfterAnimationEvent.AddListener([&] { ++after; });
    world.Frame(14);
    auto* draggable = t.item->GetComponent<Draggable>();
    ASSERT_NE(draggable, nullptr);
    // The event is raised directly, in place of a real drop, so the test covers the task's
    // reaction and not the touch detection.
    draggable->onCorrectHandledEvent.Invoke();
    // Two frames are enough only because the egg already lies at its target. A real distance would
    // take a glide first.
    world.Frame(2);
    EXPECT_FALSE(draggable->isDraggable);
    EXPECT_EQ(before, 1);
    EXPECT_FLOAT_EQ(t.item->transform().localScale().x, 2.0f);
    EXPECT_TRUE(t.animator->GetCurrentAnimatorStateInfo(0).IsName("Cook"));
    EXPECT_EQ(after, 0);
    world.Frame(22);  // the state's one second
    EXPECT_EQ(after, 1);
}

TEST_F(CookingDragTest, AWrongDropResumesTheAnimationAfterTheResetTypesDelay) {
    struct Case {
        Reset reset;
        float delay;
        int framesBefore;  // frames at 0.05 s before the resume is due
    };
    // At 0.05 seconds a frame, 0.5 seconds is 10 frames and 1.0 second is 20. The last number is
    // one frame less, and the two frames stepped after it carry the world past the due time.
    for (const Case& c : {Case{Reset::None, 0.0f, 0}, Case{Reset::ResetPosition, 0.5f, 9},
                          Case{Reset::ShakeAndResetPosition, 1.0f, 19}}) {
        EXPECT_FLOAT_EQ(CookingDragSetup::ResumeDelay(c.reset), c.delay);
        DragTask t = Make(c.reset);
        int resumed = 0;
        t.task->AfterResetEvent.AddListener([&] { ++resumed; });
        world.Frame(14);
        auto* draggable = t.item->GetComponent<Draggable>();
        ASSERT_NE(draggable, nullptr);
        draggable->onPointerDownEvent.Invoke();
        world.Frame(2);
        // Holding the item disables the whole animator, and the resume after a wrong drop has to
        // enable it again.
        EXPECT_FALSE(t.animator->enabled()) << "frozen while held";
        draggable->onIncorrectHandledEvent.Invoke();
        world.Frame(c.framesBefore);
        // For Reset::None no frame has passed yet, so even a zero delay must not resume inside the
        // event call itself.
        EXPECT_EQ(resumed, 0) << int(c.reset);
        world.Frame(2);
        EXPECT_EQ(resumed, 1) << int(c.reset);
        EXPECT_TRUE(t.animator->enabled());
        engine::Object::Destroy(t.animator->gameObject());
        world.Frame();
    }
}

TEST_F(CookingDragTest, ArmingAgainDropsTheEarlierListeners) {
    DragTask t = Make();
    int ups = 0;
    t.task->PointerUpEvent.AddListener([&] { ++ups; });
    world.Frame(14);
    // The intro state has already armed the task once. Had the first set of listeners stayed, the
    // single pointer-up below would be counted twice.
    t.task->Initialize();
    world.Frame(3);
    t.item->GetComponent<Draggable>()->onPointerUpEvent.Invoke();
    EXPECT_EQ(ups, 1);
    // Depth is ignored: x and y differ by 3 and 4, a distance of 5 that gives 0.5 seconds. With
    // the z difference of 10 the distance would be about 11.2.
    EXPECT_FLOAT_EQ(CookingDragSetup::MoveDuration({0, 0, 5}, {3, 4, -5}), 0.5f);
}

TEST_F(CookingDragTest, AnIndexOutsideTheTasksArmsNothing) {
    DragTask t = Make();
    // The list holds a single task, so index 3 is past its end and the call must return without
    // arming or throwing.
    t.animator->gameObject().GetComponent<Bakery::DraggingGameHandler>()->LoadDraggingGame(3);
    // Three frames stay well short of the intro's own arming at 0.5, so a Draggable found here
    // could come only from the bad index.
    world.Frame(3);
    EXPECT_EQ(t.item->GetComponent<Draggable>(), nullptr);
}

}  // namespace
