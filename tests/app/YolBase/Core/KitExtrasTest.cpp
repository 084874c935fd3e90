/*
 * Exercises small gameplay components by placing them in a simulated world, setting their public
 * fields, then calling their methods or letting simulated time pass and reading the result back.
 * KitExtrasTest holds the world and the audio device; HandTest extends it with a wired-up hand and
 * two points for it to move between. Several objects are kept inactive while a component is added
 * and its fields are filled, and are activated last, so the component wakes with its settings in
 * place. Timed checks build on one another: each wait continues from where the previous one left
 * the world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/YolBase/Core/Scripts/DelayedEvent.h"
#include "app/YolBase/Core/Scripts/DisableByScreenAspectRatio.h"
#include "app/YolBase/Core/Scripts/EventSequence.h"
#include "app/YolBase/Core/Scripts/HandTutorial/HandTutorialHandler.h"
#include "app/YolBase/Core/Scripts/LoopingAudio.h"
#include "app/YolBase/Core/Scripts/PositionShuffler.h"
#include "app/YolBase/Core/Scripts/StarProgressPanel.h"
#include "app/YolBase/Core/Scripts/loadingCanvas.h"
#include "app/Zavrin/Modules/Preferences/PreferencesHandler.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Error.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"
#include "engine/ui/Slider.h"

using YolBase::Core::Hand_Tutorial::Scripts::HandAnimation;
using YolBase::Core::Hand_Tutorial::Scripts::HandTutorialHandler;
using YolBase::Core::Hand_Tutorial::Scripts::HandTutorialType;
using YolBase::Core::Scripts::DelayedEvent;
using YolBase::Core::Scripts::DisableByScreenAspectRatio;
using YolBase::Core::Scripts::EventSequence;
using YolBase::Core::Scripts::LoopingAudio;
using YolBase::Core::Scripts::PositionShuffler;
using YolBase::Core::Scripts::StarProgressPanel;

namespace {

// The world is a member, so it exists before the constructor body opens the audio device, and the
// destructor body closes the device before the world is destroyed. Code that runs during the
// world's own teardown therefore finds the device already closed.
struct KitExtrasTest : ::testing::Test {
    engine::testing::World world;

    KitExtrasTest() { engine::AudioDevice::Open(true); }
    ~KitExtrasTest() override { engine::AudioDevice::Close(); }

    // A star panel of `target` stars whose templates are inactive live objects.
    StarProgressPanel& Panel(int target) {
        auto& off = world.Create("Off");
        off.SetActive(false);
        auto& on = world.Create("On");
        on.SetActive(false);
        auto& row = world.Create("Row");
        auto& object = world.Create("Stars");
        // The panel must not wake before its target, templates and parent are set. The tests read
        // the finished row straight after this helper returns, without running a frame, so the
        // build has to happen by the time SetActive(true) returns.
        object.SetActive(false);
        auto& panel = object.AddComponent<StarProgressPanel>();
        panel.TargetStars = target;
        panel.initialStarTemplate = engine::Ref<engine::GameObject>(&off);
        panel.completedStarTemplate = engine::Ref<engine::GameObject>(&on);
        panel.starsParent = engine::Ref<engine::Transform>(&row.transform());
        object.SetActive(true);
        return panel;
    }
    static int Earned(const StarProgressPanel& panel) {
        int count = 0;
        // An empty reference adds 0 and is not dereferenced, thanks to the short circuit. A live
        // star adds 1 only if its own active flag is set, so the inactive state of a parent would
        // not change the count.
        for (auto& star : panel.completedStars()) count += star && star->activeSelf();
        return count;
    }
};

}  // namespace

TEST_F(KitExtrasTest, StarsFillToTheTargetAndTheEventRepeatsAtTheCap) {
    StarProgressPanel& panel = Panel(3);
    const auto& row = panel.starsParent->children();
    // Each star contributes two objects, a not-earned one and an earned one, so 3 stars give 6
    // children. They alternate and share a name: indexes 0 and 1 are both "Star 1", and only the
    // active flag tells which of the two is showing.
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[0]->gameObject().name, "Star 1");
    EXPECT_EQ(row[1]->gameObject().name, "Star 1");
    EXPECT_FALSE(row[1]->gameObject().activeSelf()) << "not-earned 1, earned 1, ...";
    EXPECT_TRUE(row[0]->gameObject().activeSelf());
    int reached = 0;
    panel.onTargetReached.AddListener([&] { ++reached; });
    // Progress is already 0 here, so this call must leave it there instead of going to -1. The
    // later counts rely on that: from -1, two increases would earn one star, not two.
    panel.DecreaseProgress();
    EXPECT_EQ(panel.CurrentProgress, 0);
    panel.IncreaseProgress();
    panel.IncreaseProgress();
    EXPECT_EQ(Earned(panel), 2);
    EXPECT_EQ(reached, 0);
    // The third increase reaches 3 and raises the event once. The fourth leaves progress at 3 but
    // raises it again, which is why reached is 2. A listener that must act once per game has to
    // guard against the repeat itself.
    panel.IncreaseProgress();
    panel.IncreaseProgress();
    EXPECT_EQ(panel.CurrentProgress, 3);
    EXPECT_EQ(Earned(panel), 3);
    EXPECT_EQ(reached, 2) << "at the target and on every call past it";
    // Stepping back from 3 to 2 turns one star off again and leaves the event count alone, as only
    // increases raise it.
    panel.DecreaseProgress();
    EXPECT_EQ(Earned(panel), 2);
    EXPECT_EQ(reached, 2);
}

TEST_F(KitExtrasTest, ANewTargetRebuildsTheRowAndZeroOrNegativeTargetsReachAtOnce) {
    StarProgressPanel& panel = Panel(2);
    // The row was built for 2 stars, 4 children. After the next increase it holds 4 x 2 = 8 and
    // not 4 + 8 = 12, so the old stars have to be gone from the parent by the time that call
    // returns, and the new row must already show the one earned star.
    panel.TargetStars = 4;
    panel.IncreaseProgress();
    EXPECT_EQ(panel.starsParent->childCount(), 8);
    EXPECT_EQ(Earned(panel), 1);
    // With no stars to fill, the target counts as met from the start: two calls raise the event
    // twice, while progress stays at 0 and the row stays empty. A negative target must behave like
    // 0 and not produce a negative count or a failing loop.
    for (int target : {0, -3}) {
        SCOPED_TRACE(target);
        StarProgressPanel& empty = Panel(target);
        int reached = 0;
        empty.onTargetReached.AddListener([&] { ++reached; });
        empty.IncreaseProgress();
        empty.IncreaseProgress();
        EXPECT_EQ(reached, 2);
        EXPECT_EQ(empty.CurrentProgress, 0);
        EXPECT_EQ(empty.starsParent->childCount(), 0);
    }
}

namespace {

// A hand as the templates build it: handler root, a child, and the animated hand below it.
struct HandTest : KitExtrasTest {
    HandTutorialHandler* hand = nullptr;
    engine::GameObject* visible = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Transform* a = nullptr;
    engine::Transform* b = nullptr;

    // The animated hand sits two levels below the handler, so a handler that looked only at direct
    // children would miss it. The touch panel has no parent here; when a test finds it inactive,
    // the handler switched it off itself and it was not merely hidden along with the root.
    HandTest() {
        auto& root = world.Create("Hand Tutorial");
        root.SetActive(false);
        auto& pivot = world.Create("Pivot");
        pivot.transform().SetParent(&root.transform());
        visible = &world.Create("Hand");
        visible->transform().SetParent(&pivot.transform());
        visible->AddComponent<engine::Animator>();
        panel = &world.Create("Touch Panel");
        hand = &root.AddComponent<HandTutorialHandler>();
        hand->touchPanel = engine::Ref<engine::GameObject>(panel);
        root.SetActive(true);
        a = &world.Create("A").transform();
        a->SetPosition({-2, 0, 0});
        b = &world.Create("B").transform();
        b->SetPosition({3, 1, 0});
    }
    // The step refers to the two transforms and does not copy their positions, so a test can move
    // an end point after the step was handed over and expect the hand to go to the new place.
    HandAnimation Step(HandTutorialType type, float duration = 1.0f) {
        return {type, engine::Ref<engine::Transform>(a), engine::Ref<engine::Transform>(b), duration};
    }
    engine::Vector3 At() const { return hand->transform().position(); }
};

}  // namespace

TEST_F(HandTest, TheHintListPlaysTapsAndDragsInOrderAndStaysHiddenAfterTheLast) {
    EXPECT_FALSE(visible->activeSelf()) << "hidden at creation";
    EXPECT_FALSE(panel->activeSelf());
    hand->handAnimations = {Step(HandTutorialType::Tap), Step(HandTutorialType::Drag)};

    hand->PlayNextTutorial();
    EXPECT_TRUE(visible->activeSelf());
    EXPECT_EQ(At(), engine::Vector3(-2, 0, 0));
    EXPECT_FALSE(hand->isDragging());

    hand->PlayNextTutorial();
    EXPECT_TRUE(hand->isDragging());
    EXPECT_EQ(At(), engine::Vector3(-2, 0, 0)) << "a drag starts at its first point";
    // Times add up from the start of the drag: at 1.35 s the hand is at the end point, at 2.35 s
    // it is back at the first point for the next pass, and at 3.75 s it has reached the end again.
    // Changing one wait shifts the later checks.
    world.Seconds(0.3f + 1.05f);
    EXPECT_NEAR((At() - engine::Vector3(3, 1, 0)).magnitude(), 0.0f, 1e-3f);
    // Moved while the loop is running, so the pass that follows must read the end point afresh. A
    // position stored when the drag began would still lead to (3, 1, 0).
    b->SetPosition({4, -1, 0});
    world.Seconds(1.0f);
    EXPECT_NEAR((At() - engine::Vector3(-2, 0, 0)).magnitude(), 0.0f, 1e-3f) << "the next pass";
    world.Seconds(1.4f);
    EXPECT_NEAR((At() - engine::Vector3(4, -1, 0)).magnitude(), 0.0f, 1e-3f) << "the moved end is followed";

    // Switched on by hand so that the check below proves the call past the list's end turns it
    // off. Both rounds must leave the counter at 2, the length of the list, so extra calls neither
    // wrap around to the first hint nor run the counter up.
    panel->SetActive(true);
    for (int i = 0; i < 2; ++i) {
        hand->PlayNextTutorial();
        EXPECT_FALSE(visible->activeSelf());
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(hand->counter, 2);
    }
}

TEST_F(HandTest, ATapStopsTheDragLoopAndHideStopsEverything) {
    hand->PlayTutorial(Step(HandTutorialType::Drag, 2.0f));
    world.Seconds(0.5f);
    // The tap arrives half a second into a two-second drag. It ends the looping and clears the
    // dragging flag at once, but the move already started is not cut short, so the hand still ends
    // up away from the tap point.
    hand->PlayTutorial(Step(HandTutorialType::Tap));
    EXPECT_FALSE(hand->isDragging());
    world.Seconds(2.5f);
    EXPECT_GT((At() - engine::Vector3(-2, 0, 0)).magnitude(), 1.0f) << "the move under way runs on";
    hand->PlayTutorial(Step(HandTutorialType::Drag));
    world.Seconds(0.5f);
    hand->HideTutorial();
    // The position is taken right after hiding, halfway through a one-second move. Two more
    // seconds would be enough for a surviving move or a new pass to shift the hand, so an equal
    // position shows that both were stopped.
    const engine::Vector3 stopped = At();
    world.Seconds(2.0f);
    EXPECT_EQ(At(), stopped);
    EXPECT_FALSE(visible->activeSelf());
    EXPECT_FALSE(hand->isDragging());
}

TEST_F(KitExtrasTest, TheEventSequenceRaisesInOrderAndChecksItsIndex) {
    auto& sequence = world.Create("Sequence").AddComponent<EventSequence>();
    // The middle event gets no listener. Raising it must be harmless and must not end the
    // sequence, which is why the full run logs "ac" and the call for index 1 adds nothing to the
    // "c" logged before it.
    sequence.events.resize(3);
    std::string log;
    sequence.events[0].AddListener([&] { log += "a"; });
    sequence.events[2].AddListener([&] { log += "c"; });
    sequence.InvokeEventSequence();
    EXPECT_EQ(log, "ac");
    log.clear();
    sequence.InvokeAtIndex(2);
    sequence.InvokeAtIndex(1);
    EXPECT_EQ(log, "c");
    // These are the nearest indexes outside the valid range 0 to 2. ADD_FAILURE is reached only if
    // the call returns without throwing. The message is compared in full, including the object's
    // name, so renaming the object or rewording the error breaks this check.
    for (int index : {-1, 3}) {
        try {
            sequence.InvokeAtIndex(index);
            ADD_FAILURE() << index;
        } catch (const engine::Error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Index out of bounds, index: " + std::to_string(index) +
                          ", length: 3 at Sequence => EventSequence => InvokeAtIndex");
        }
    }
    EXPECT_EQ(log, "c");
}

TEST_F(KitExtrasTest, DelayedEventsShareThePendingWait) {
    auto& delayed = world.Create("Delayed").AddComponent<DelayedEvent>();
    // Set before the first frame runs, so the silent second below shows that nothing fires without
    // a call.
    delayed.invokeAtStart = false;
    std::vector<float> fired;
    delayed.event.AddListener([&] { fired.push_back(engine::Time::time); });
    world.Seconds(1.0f);
    EXPECT_TRUE(fired.empty()) << "silent until called";
    // The earlier wait ends first and cancels the later one.
    delayed.InvokeDelayedEvent(0.2f);
    delayed.InvokeDelayedEvent(0.5f);
    world.Seconds(1.0f);
    EXPECT_EQ(fired.size(), 1u);
    // The later wait ends first: both raise the event.
    fired.clear();
    // Both waits end inside the following second, at about 0.2 s and 0.5 s. The list was emptied
    // first, otherwise the earlier entry would make the count 3.
    delayed.InvokeDelayedEvent(0.5f);
    delayed.InvokeDelayedEvent(0.2f);
    world.Seconds(1.0f);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(KitExtrasTest, TheLoaderStopsAtAMaximumBelowOne) {
    // The second maximum covers a slider whose range ends short of 1: filling has to stop at the
    // slider's own limit, 0.55, and reach it within half a second.
    for (float maximum : {1.0f, 0.55f}) {
        SCOPED_TRACE(maximum);
        auto& object = world.Create("Loading");
        auto& slider = world.Create("Slider").AddComponent<engine::Slider>();
        slider.SetMaxValue(maximum);
        auto& loader = object.AddComponent<loadingCanvas>();
        loader._slider = engine::Ref<engine::Slider>(&slider);
        // Hidden before the start so that the active check proves startLoader shows the object
        // itself.
        object.SetActive(false);
        loader.startLoader();
        EXPECT_TRUE(object.activeSelf());
        EXPECT_TRUE(world.LogContains("active true"));
        world.Seconds(0.5f);
        EXPECT_FLOAT_EQ(slider.value(), maximum);
        // Disabling just the component has to take the whole object down, so code that switches
        // the loader off need not hide the canvas separately.
        loader.SetEnabled(false);
        EXPECT_TRUE(world.LogContains("On Disable canvas"));
        EXPECT_FALSE(object.activeSelf());
    }
}

TEST_F(KitExtrasTest, TheLoopOnlyPlaysWithSoundsOnAndFadesOut) {
    auto& looping = world.Create("Loop").AddComponent<LoopingAudio>();
    auto data = std::make_shared<engine::AudioData>();
    data->frequency = 1000;
    data->samples.assign(2000, 0.25f);
    looping.audioClip = engine::Ref<engine::AudioClip>(&engine::NewObject<engine::AudioClip>(data, "tone"));
    // With sounds off, PlaySound still creates the source and marks it as looping but does not
    // start it. The source is asserted, not expected, because the following checks dereference it.
    Zavrin::PreferencesHandler::SetPrefValue(Zavrin::PrefsAttribute::SoundsStatus, false);
    looping.PlaySound();
    ASSERT_TRUE(looping.audioSource);
    EXPECT_FALSE(looping.audioSource->isPlaying());
    EXPECT_TRUE(looping.audioSource->loop());
    Zavrin::PreferencesHandler::SetPrefValue(Zavrin::PrefsAttribute::SoundsStatus, true);
    looping.PlaySound();
    world.Seconds(0.6f);
    EXPECT_TRUE(looping.audioSource->isPlaying());
    EXPECT_NEAR(looping.audioSource->volume(), 0.8f, 1e-4f);
    // The second PlaySound comes 0.2 s into the fade. If the fade survived, the source would be
    // silent 0.6 s later, since the last stop below shows that a fade left alone finishes within
    // that time.
    looping.StopSound();
    world.Seconds(0.2f);
    looping.PlaySound();  // kills the fade: the loop goes on
    world.Seconds(0.6f);
    EXPECT_TRUE(looping.audioSource->isPlaying());
    looping.StopSound();
    world.Seconds(0.6f);
    EXPECT_FALSE(looping.audioSource->isPlaying());
}

TEST_F(KitExtrasTest, ShufflingKeepsTheSetOfPositionsAndSkipsEmptyEntries) {
    std::vector<engine::Vector3> start = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    auto& object = world.Create("Shuffler");
    object.SetActive(false);
    auto& shuffler = object.AddComponent<PositionShuffler>();
    std::vector<engine::Transform*> items;
    for (auto& p : start) {
        items.push_back(&world.Create("Item").transform());
        items.back()->SetPosition(p);
        // Each real item is followed by an empty reference, giving 8 entries of which 4 are
        // usable. A shuffle that picked an empty entry as a partner would crash or lose a
        // position.
        shuffler.transforms.emplace_back(items.back());
        shuffler.transforms.emplace_back();
    }
    object.SetActive(true);
    std::vector<float> xs;
    for (auto* item : items) xs.push_back(item->position().x);
    // Sorting makes the check independent of the random order: 2, 0, 3, 1 passes, while a lost or
    // doubled position, such as 0, 1, 1, 3, fails.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 2, 3}));
}

TEST_F(KitExtrasTest, NarrowScreensHideTheObjectFromOneAndAHalfDown) {
    auto& cameraObject = world.Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.AddComponent<engine::Camera>();
    // At a height of 768 the widths give ratios of about 1.33, exactly 1.5 and about 1.67. The
    // middle case fixes the boundary as inclusive: 1.5 itself still hides the object.
    const std::vector<std::pair<int, bool>> cases = {{1024, false}, {1152, false}, {1280, true}};
    for (auto& [width, stays] : cases) {
        engine::Screen::width = width;
        engine::Screen::height = 768;
        // A new object for each width, activated after the screen size is set, so the result of
        // one case cannot carry over into the next.
        auto& object = world.Create("Wide only");
        object.SetActive(false);
        object.AddComponent<DisableByScreenAspectRatio>();
        object.SetActive(true);
        EXPECT_EQ(object.activeSelf(), stays) << width;
    }
}
