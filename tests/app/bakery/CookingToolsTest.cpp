// The cooking steps' mix, swipe and forceps tools and their small scene helpers.
#include <string>

#include "../YolBase/GameUtils/TouchKitFixture.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Container.h"
#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"
#include "app/Zavrin/Modules/Preferences/PreferencesHandler.h"
#include "app/bakery/CookingMixSetup.h"
#include "app/bakery/CookingSceneHelpers.h"
#include "app/bakery/CookingSwipeSetup.h"
#include "app/bakery/ItemPickDrop.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Error.h"
#include "engine/math/Bounds.h"
#include "engine/render/RenderPass.h"
#include "libs/gestures/Gestures.h"

namespace {

using Bakery::CookingSwipeSetup;
using Bakery::ItemPickDrop;
using libs::gestures::Finger;
using libs::gestures::Gestures;
using YolBase::GameUtils::Scripts::Basic::Container;
using YolBase::GameUtils::Scripts::Basic::Draggable;
using Anchor = Draggable::AnchorDirection;

// Gesture state is static and outlives a test, so it is reset on both sides: no finger or listener
// from a neighbouring test can leak in or out.
struct CookingToolsTest : TouchKitFixture {
    std::shared_ptr<engine::AnimatorController> controller;
    bool drawScreen = engine::RenderPass::drawScreen;
    CookingToolsTest() {
        engine::RenderPass::drawScreen = false;
        Gestures::Reset();
    }
    ~CookingToolsTest() override {
        Gestures::Reset();
        engine::RenderPass::drawScreen = drawScreen;
    }
};

TEST_F(CookingToolsTest, TheMixAdvancesOnlyWhileThePressedFingerMovesAndCompletesOncePast80Percent) {
    std::string error;
    controller = engine::AnimatorController::FromJson(
        nlohmann::json::parse(R"({"clips": {"Idle": {"length": 1, "loop": true}, "Mix": {"length": 1}},
            "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Mix", "clip": "Mix"}]}]})"),
        "Test", error);
    ASSERT_TRUE(controller) << error;
    auto& bowl = world.Create("Bowl");
    auto& animator = bowl.AddComponent<engine::Animator>();
    animator.SetRuntimeAnimatorController(engine::Ref<engine::RuntimeAnimatorController>(controller.get()));
    auto& whisk = Box("Whisk", {0, 0});
    auto& mix = bowl.AddComponent<Bakery::CookingMixSetup>();
    mix._toolTransform = engine::Ref<engine::Transform>(&whisk.transform());
    mix._animator = engine::Ref<engine::Animator>(&animator);
    mix._animationName = "Mix";
    // One string records the order of the events as well as their number, which separate counters
    // would not show.
    std::string events;
    mix.OnPointerDownEvent.AddListener([&] { events += "down "; });
    mix.OnPointerUpEvent.AddListener([&] { events += "up "; });
    mix.OnCompleteEvent.AddListener([&] { events += "complete "; });
    world.Frame();
    mix.Initialize();
    // Reads the layer's current state at each call, so the same lambda serves before, during and
    // after the strokes.
    auto time = [&] { return animator.GetCurrentAnimatorStateInfo(0).normalizedTime; };

    Press({0, 0});
    // Pressing alone enters the Mix state but must not advance it: ten frames with a still finger
    // leave its time near 0.
    world.Frame(10);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Mix"));
    EXPECT_NEAR(time(), 0.0f, 0.02f) << "a still finger leaves it paused";
    // Twelve small moves, each a real change of position, because only movement lets the state
    // run.
    for (int i = 1; i <= 12; ++i) MoveTo({0.01f * float(i), 0});
    const float moved = time();
    EXPECT_GT(moved, 0.1f);
    Release({0.12f, 0});
    world.Frame(10);
    // The time reached is kept, neither reset nor run on, so the next press continues from there.
    EXPECT_NEAR(time(), moved, 0.02f) << "lifting the finger stops it";
    EXPECT_EQ(events, "down up ");
    Press({0.12f, 0});
    // Enough moves to carry the mix past 80 percent with the finger still down. That is why
    // complete follows down with no up between them.
    for (int i = 1; i <= 45; ++i) MoveTo({0.12f + 0.01f * float(i), 0});
    EXPECT_EQ(events, "down up down complete ");
    world.Frame(5);
    // The finger no longer moves here, so progress can only come from the animator having been
    // left running after completion.
    EXPECT_GT(time(), 0.85f) << "the rest plays by itself";
    world.Frame(20);
    // The state has had time to reach its end, and that must not raise the completion a second
    // time.
    EXPECT_EQ(events, "down up down complete ");
}

struct Swipes {
    std::string log;
    // The listeners capture this object's address, so it must stay in place for as long as the
    // tool can raise events.
    void Wire(CookingSwipeSetup& s) {
        s.SwipeUpEvent.AddListener([this] { log += "up "; });
        s.SwipeDownEvent.AddListener([this] { log += "down "; });
        s.SwipeLeftEvent.AddListener([this] { log += "left "; });
        s.SwipeRightEvent.AddListener([this] { log += "right "; });
        s.SwipingUpEvent.AddListener([this] { log += "swiping-up "; });
        s.SwipingLeftEvent.AddListener([this] { log += "swiping-left "; });
        s.SwipingRightEvent.AddListener([this] { log += "swiping-right "; });
        s.NotSwipingEvent.AddListener([this] { log += "still "; });
    }
};

// A finished stroke: only its start and last positions are filled in, which is what
// HandleTouchInput needs to find a direction.
Finger Stroke(engine::Vector2 from, engine::Vector2 to) {
    Finger f;
    f.startScreenPosition = from;
    f.lastScreenPosition = to;
    return f;
}
// One frame's movement: the previous position is fixed at (100, 100) and the current one lies
// delta away from it, the pair that HandleSwipingInput compares.
Finger Step(engine::Vector2 delta) {
    Finger f;
    f.lastScreenPosition = {100, 100};
    f.screenPosition = engine::Vector2(100, 100) + delta;
    return f;
}

TEST_F(CookingToolsTest, SwipesRaiseAVerticalThenAHorizontalEventAndSwipingOnlyTheSetDirection) {
    auto& swipe = world.Create("Swipe").AddComponent<CookingSwipeSetup>();
    Swipes s;
    s.Wire(swipe);
    struct Case {
        Finger finger;
        bool stroke;
        const char* expected;
    };
    swipe._swipingDirection = CookingSwipeSetup::SwipingDirection::Left;
    // The stroke (-10, -200) has a direction of about (-0.05, -1.0), too little sideways to count
    // as left. A stroke without length has no direction and raises nothing. With Left set, a step
    // to the right is silent, while a step of zero reports that the finger is still.
    const Case cases[] = {
        {Stroke({0, 0}, {100, 100}), true, "up right "},  // 45 degrees: 0.707 on both axes
        {Stroke({0, 0}, {-10, -200}), true, "down "},
        {Stroke({5, 5}, {5, 5}), true, ""},
        {Step({10, 0}), false, ""},
        {Step({-10, 0}), false, "swiping-left "},
        {Step({0, 0}), false, "still "},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so an expected text holds only what that one finger raised.
        s.log.clear();
        if (c.stroke) {
            swipe.HandleTouchInput(c.finger);
        } else {
            swipe.HandleSwipingInput(c.finger);
        }
        EXPECT_EQ(s.log, c.expected);
    }
}

TEST_F(CookingToolsTest, ADestroyedSwipeToolStopsListening) {
    auto& object = world.Create("Swipe");
    auto& swipe = object.AddComponent<CookingSwipeSetup>();
    Swipes s;
    s.Wire(swipe);
    swipe.EnableSwipeInput();
    swipe.EnableSwipeInput();  // once only
    Gestures::Process(true, {10, 10}, 0.02f);
    // A new finger that has not moved gives one report. A second subscription from the repeated
    // call would have logged it twice.
    EXPECT_EQ(s.log, "still ");
    engine::Object::Destroy(object);
    world.Frame();
    Gestures::Process(true, {10, 10}, 0.02f);
    // With the calls around it this makes a complete upward stroke, press, move and release, which
    // a listener left behind would have logged.
    Gestures::Process(true, {30, 200}, 0.02f);
    Gestures::Process(false, {30, 200}, 0.02f);
    EXPECT_EQ(s.log, "still ");
}

TEST(CookingForcepsAnchor, TheItemHangsAtEachOfTheNineAnchors) {
    // Forceps 2 x 2 at the origin; item 1 x 1 with its box shifted 0.5 right of its pivot.
    const engine::Bounds forceps({0, 0, 0}, {2, 2, 0});
    const engine::Bounds item({0.5f, 0, 0}, {1, 1, 0});
    // Rows run from top to bottom, each from left to right. On the left the item's right edge, 1
    // from its pivot, meets the forceps' edge at -1, so the pivot is at -2. On the right its left
    // edge is at the pivot, giving 1. The middle column lines up the pivots, not the box centres,
    // and so gives 0 and not -0.5.
    const engine::Vector2 expected[] = {{-2, 1.5f}, {0, 1.5f},   {1, 1.5f},  {-2, 0},   {0, 0},
                                        {1, 0},     {-2, -1.5f}, {0, -1.5f}, {1, -1.5f}};
    for (int a = 0; a < 9; ++a) {
        const engine::Vector3 at = ItemPickDrop::HoldOffset(Anchor(a), forceps, {0, 0, 0}, item, {0, 0, 0});
        EXPECT_FLOAT_EQ(at.x, expected[a].x) << a;
        EXPECT_FLOAT_EQ(at.y, expected[a].y) << a;
    }
    // Nine is the first value past the last anchor. It must throw rather than fall back to some
    // position.
    EXPECT_THROW(ItemPickDrop::HoldOffset(Anchor(9), forceps, {0, 0, 0}, item, {0, 0, 0}),
                 engine::ArgumentOutOfRangeError);
}

struct ForcepsTest : CookingToolsTest {
    Draggable* draggable = nullptr;
    ItemPickDrop* tool = nullptr;
    Container* cookie = nullptr;
    // Must be called first in each test, since the pointers above are null until then. The
    // forceps' place here, (-4, 0), is the home they return to.
    void Make() {
        auto& object = Box("Forceps", {-4, 0});
        draggable = &object.AddComponent<Draggable>();
        draggable->isHover = true;
        tool = &object.AddComponent<ItemPickDrop>();
        tool->_pickContainerTag = "Chip";
        tool->_dropContainerTag = "Cookie";
        // Two offsets for three drops, so the first test below has to run past the end of the
        // list.
        tool->_dropOffset = {{-0.5f, 0, 0}, {0.5f, 0, 0}};
        // What the scene data binds: hang the item after the pick move, put it in after the drop move.
        tool->AfterMovingForcepsPick.AddListener([this] { tool->SetHoldingObjectParentToForceps(); });
        tool->AfterMovingForcepsDrop.AddListener([this] { tool->SetHoldingObjectParentToDrop(); });
        cookie = &Box("Cookie", {3, 0}, {2, 2}).AddComponent<Container>();
        cookie->tagToCompare = "Cookie";
        // A frame passes while the forceps are still at home, before a test moves them.
        world.Frame();
    }
    Container& Chip(engine::Vector2 at) {
        auto& chip = Box("Chip", at).AddComponent<Container>();
        chip.tagToCompare = "Chip";
        world.Frame();
        return chip;
    }
};

TEST_F(ForcepsTest, ThreeDropsWithTwoOffsetsUseTheFirstTheSecondAndTheFirstAgain) {
    Make();
    const float expected[] = {-0.5f, 0.5f, -0.5f};
    for (int i = 0; i < 3; ++i) {
        // Each chip gets its own height, 0, 1 and 2, and has to be created after the previous drop
        // has finished.
        Container& chip = Chip({-2, float(i)});
        tool->OnPointerDown(*draggable);
        tool->OnDrag(*draggable, chip);
        world.Frame();
        EXPECT_FALSE(draggable->isDraggable) << "undraggable during the pick move";
        EXPECT_FALSE(chip.acceptObjects);
        // The tag changes at the start of the pick move: from then on the forceps look for the
        // drop target, and a finished drop turns it back to Chip.
        EXPECT_EQ(draggable->tagToCompare, "Cookie");
        // Long enough for the pick move to end. Its end event runs the listener from Make that
        // hangs the chip on the forceps.
        world.Seconds(0.6f);
        EXPECT_EQ(chip.transform().parent(), &draggable->transform());
        EXPECT_TRUE(draggable->isDraggable);
        tool->OnDrag(*draggable, *cookie);
        // Covers both the move to the cookie and the way back home, so the forceps are empty and
        // ready for the next round.
        world.Seconds(3.0f);
        EXPECT_EQ(chip.transform().parent(), &cookie->transform()) << i;
        EXPECT_NEAR(chip.transform().localPosition().x, expected[i], 1e-4f) << i;
        EXPECT_EQ(draggable->tagToCompare, "Chip");
        EXPECT_TRUE(draggable->isDraggable);
        EXPECT_NEAR(draggable->transform().position().x, -4.0f, 1e-4f) << "home again";
    }
    // The counter runs on and is not wrapped. The offset follows its remainder by the list size:
    // drops 0, 1 and 2 use offsets 0, 1 and 0.
    EXPECT_EQ(tool->_dropIndex, 3);
}

TEST_F(ForcepsTest, AReleaseOverNothingGoesHomeWhenEmptyAndBackToThePickPointWhenHolding) {
    Make();
    draggable->transform().SetPosition({0, 2, 0});
    // A null container stands for a release with nothing underneath. The forceps hold nothing yet,
    // so the target is home.
    tool->OnPointerUp(*draggable, nullptr);
    world.Seconds(0.25f);
    // Still on the way after a quarter of a second, which shows a timed move and not a jump.
    EXPECT_GT(draggable->transform().position().x, -4.0f);
    world.Seconds(0.3f);
    EXPECT_NEAR(draggable->transform().position().x, -4.0f, 1e-4f);

    Container& chip = Chip({-2, 1});
    // Set before the pick because it shifts where the forceps stop: a chip at height 1 plus 0.5
    // gives the 1.5 checked below.
    tool->_pickOffset = {0, 0.5f, 0};
    tool->OnDrag(*draggable, chip);
    world.Seconds(0.6f);
    const engine::Vector3 picked = draggable->transform().position();
    EXPECT_NEAR(picked.y, 1.5f, 1e-4f);
    // Moves the forceps far from both places, so the return to the pick point cannot be mistaken
    // for staying put or for going home.
    draggable->transform().SetPosition({1, -2, 0});
    tool->OnPointerUp(*draggable, nullptr);
    world.Seconds(0.6f);
    EXPECT_NEAR(draggable->transform().position().x, picked.x, 1e-4f);
    EXPECT_NEAR(draggable->transform().position().y, picked.y, 1e-4f);
}

TEST_F(ForcepsTest, AnEmptyDropListIsLoggedAndDropsAtTheTargetsOrigin) {
    Make();
    // With no entries there is nothing to take a remainder by, so this case needs its own path: a
    // log line and a zero offset, with the drop still completed.
    tool->_dropOffset.clear();
    Container& chip = Chip({-2, 0});
    tool->OnDrag(*draggable, chip);
    world.Seconds(0.6f);
    tool->OnDrag(*draggable, *cookie);
    world.Seconds(3.0f);
    EXPECT_TRUE(world.LogContains("_dropOffset is empty"));
    EXPECT_EQ(chip.transform().parent(), &cookie->transform());
    EXPECT_NEAR(chip.transform().localPosition().x, 0.0f, 1e-4f);
}

TEST_F(CookingToolsTest, CheckParentAndSpriteSwitchHelpers) {
    auto& cookie = world.Create("Cookie");
    auto& chip = world.Create("Chip");
    auto& check = chip.AddComponent<Bakery::CheckParent>();
    check._targetParentTransform = engine::Ref<engine::Transform>(&cookie.transform());
    int arrived = 0;
    check.OnSetToTargetParent.AddListener([&] { ++arrived; });
    // A change to some other parent must raise nothing. No frame is stepped around either change,
    // so the check has to react within SetParent itself.
    chip.transform().SetParent(&world.Create("Cup").transform(), true);
    EXPECT_EQ(arrived, 0);
    chip.transform().SetParent(&cookie.transform(), true);
    EXPECT_EQ(arrived, 1);

    auto& dough = Box("Dough", {0, 0});
    auto& plain = world.Create("NoSprite");
    auto& sw = world.Create("Switch").AddComponent<Bakery::SwitchSpriteProperties>();
    // The second object has no sprite renderer and has to be skipped while the list is gathered,
    // not stored as an empty entry.
    sw._spriteObjects = {engine::Ref<engine::GameObject>(&dough), engine::Ref<engine::GameObject>(&plain)};
    sw._newColor = {1.0f, 0.8f, 0.3f, 1.0f};
    // The renderers are collected during this frame, so the object list must be filled before it
    // and the colour switch must come after it.
    world.Frame();
    ASSERT_EQ(sw._spriteRenderers.size(), 1u);
    sw.SwitchColorsInAllSpriteRenderers();
    EXPECT_FLOAT_EQ(dough.GetComponent<engine::SpriteRenderer>()->color.g, 0.8f);
}

TEST_F(CookingToolsTest, ASceneSoundSourceIsSilentWhileItsSwitchIsOff) {
    using Zavrin::PreferencesHandler;
    using Zavrin::PrefsAttribute;
    struct Case {
        bool isSfx, sounds, music;
        float volume;
    };
    // An effect follows only the sounds switch; a music source only the music switch.
    const Case cases[] = {{true, false, true, 0.0f},
                          {true, true, false, 0.5f},
                          {false, true, false, 0.0f},
                          {false, false, true, 0.5f}};
    for (const Case& c : cases) {
        // Both switches are set before the muter is added, so it finds the case's values when it
        // first runs.
        PreferencesHandler::SetPrefValue(PrefsAttribute::SoundsStatus, c.sounds);
        PreferencesHandler::SetPrefValue(PrefsAttribute::MusicStatus, c.music);
        auto& sizzle = world.Create("Sizzle");
        auto& source = sizzle.AddComponent<engine::AudioSource>();
        // Set before the muter exists: a source whose switch is on must keep this 0.5, and one
        // whose switch is off must drop to 0.
        source.SetVolume(0.5f);
        sizzle.AddComponent<Bakery::AudioSourceMuter>()._isSfx = c.isSfx;
        world.Frame();
        EXPECT_FLOAT_EQ(source.volume(), c.volume) << c.isSfx << c.sounds << c.music;
    }
}

}  // namespace
