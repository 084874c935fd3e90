/*
 * Checks the menu's visual components: a page carousel, a scroll hint, a slider helper,
 * language-dependent titles and bobbing motions. The carousel tests share a fixture that builds a
 * canvas and an event system, then feed pointer input through the engine so that a swipe takes the
 * same path as a real one. The remaining tests each build a small world of their own. Throughout,
 * a component's fields are set before the first frame it runs in, simulated time is advanced, and
 * the resulting object state is compared with expected pages, colours or positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Zavrin/Modules/UIEffects/BalloonEffect.h"
#include "app/Zavrin/Modules/UIEffects/FloatingEffect.h"
#include "app/Zavrin/Modules/UIEffects/GamesTitleHandler.h"
#include "app/Zavrin/Modules/UIEffects/PannelSwipeDetection.h"
#include "app/Zavrin/Modules/UIEffects/ScrollAnimation.h"
#include "app/Zavrin/Modules/UIEffects/SliderValueChanger.h"
#include "app/Zavrin/Modules/UIEffects/UIFloatingEffect.h"
#include "app/Zavrin/PluginManager.h"
#include "engine/core/GameObject.h"
#include "engine/base/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/PointerInputModule.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderPass.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

// A 1000 x 1000 screen with an overlay canvas whose full-screen image takes the swipes.
struct CarouselTest : ::testing::Test {
    engine::testing::World world;
    GameObject* canvas = nullptr;
    engine::ui::Image* target = nullptr;
    std::vector<GameObject*> pages;
    std::vector<GameObject*> dots;

    CarouselTest() {
        engine::RenderPass::drawScreen = false;  // nothing here reads pixels
        engine::Device::SetScreen(1000, 1000);
        GameObject& events = world.Create("EventSystem");
        events.AddComponent<engine::EventSystem>();
        events.AddComponent<engine::PointerInputModule>();
        canvas = &GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
        GameObject& area = GameObject::CreateWith<RectTransform>("SwipeArea");
        area.transform().SetParent(&canvas->transform(), false);
        // The area is less tall than the screen, which leaves room for a press that misses it: y
        // 300 and y 500 land on the image, while y 950 does not.
        static_cast<RectTransform&>(area.transform()).SetSizeDelta({1000, 600});
        target = &area.AddComponent<engine::ui::Image>();
    }

    // The flag is static and outlives the fixture, so it is put back for tests that run later in
    // the same process.
    ~CarouselTest() override { engine::RenderPass::drawScreen = true; }

    PannelSwipeDetection& Make(int pageCount, int dotCount, float interval) {
        GameObject& object = world.Create("Carousel");
        // Kept inactive until the lists, the target and the interval are filled in, so the
        // carousel starts with its complete set-up. Pages and dots are appended to the fixture's
        // vectors, so a second call adds to what the first one made.
        object.SetActive(false);
        auto& carousel = object.AddComponent<PannelSwipeDetection>();
        for (int i = 0; i < pageCount; ++i) {
            pages.push_back(&world.Create("Page" + std::to_string(i)));
            carousel._gameScreens.emplace_back(pages.back());
        }
        for (int i = 0; i < dotCount; ++i) {
            dots.push_back(&world.Create("Dot" + std::to_string(i)));
            carousel._dotScroll.emplace_back(dots.back());
        }
        carousel._targetImage = target;
        carousel.toggleInterval = interval;
        object.SetActive(true);
        return carousel;
    }
    // The one page shown, -1 for none (and -2 for more than one).
    static int Shown(const std::vector<GameObject*>& objects) {
        int shown = -1;
        // The first active object gives its index and a further one turns the result into -2,
        // which then sticks because it is no longer -1. With objects 0 and 2 active the value goes
        // -1, 0, -2.
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->activeSelf()) shown = shown == -1 ? int(i) : -2;
        return shown;
    }
    // Presses, moves, holds for the given time and releases. The frame after the press lets it be
    // handled before the pointer moves, and the two frames at the end let the release take effect
    // before the caller checks the page. The hold time matters: 0.05 s is too quick to count as a
    // swipe, 0.2 s is enough.
    void Swipe(Vector2 from, Vector2 to, float seconds) {
        engine::Input::PointerDown(from);
        world.Frame();
        engine::Input::PointerMove(to);
        world.Seconds(seconds);
        engine::Input::PointerUp(to);
        world.Frame(2);
    }
};

TEST_F(CarouselTest, AutoAdvanceStartsOnTheSecondPageAndWrapsEveryInterval) {
    Make(3, 3, 0.5f);
    std::vector<int> shown;
    world.Frame();
    shown.push_back(Shown(pages));
    // Shifts the samples to 0.75, 1.25, 1.75 and 2.25 s, halfway between the turns at 0.5, 1.0,
    // 1.5 and 2.0 s, so a frame more or less cannot change the result. The pages seen there are 2,
    // 0, 1 and 2.
    world.Seconds(0.25f);  // sample each page mid-interval
    for (int step = 0; step < 4; ++step) {
        world.Seconds(0.5f);
        shown.push_back(Shown(pages));
        EXPECT_EQ(Shown(dots), shown.back());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1, 2}));
    EXPECT_TRUE(world.LogContains("timer  : 1"));
}

TEST_F(CarouselTest, HorizontalSwipesTurnPagesBothWaysAndWrap) {
    // An interval this long keeps auto-advance out of the test, so page changes come from swipes
    // alone.
    Make(3, 3, 100.0f);
    world.Frame();
    ASSERT_EQ(Shown(pages), 1);
    Swipe({600, 500}, {300, 500}, 0.2f);  // leftwards: the next page
    EXPECT_EQ(Shown(pages), 2);
    // Drifts 20 up while going 300 left and still counts as horizontal. It also wraps from the
    // last page, 2, to page 0.
    Swipe({600, 500}, {300, 520}, 0.2f);
    EXPECT_EQ(Shown(pages), 0);
    EXPECT_TRUE(world.LogContains("swipeleft : 0"));
    Swipe({300, 500}, {600, 500}, 0.2f);  // rightwards from page 0: the last page
    EXPECT_EQ(Shown(pages), 2);
    EXPECT_EQ(Shown(dots), 2);
    EXPECT_TRUE(world.LogContains("swiperight : 2"));
}

TEST_F(CarouselTest, QuickVerticalOrStartedOutsideReleasesAreTestedAsThePartSays) {
    Make(3, 3, 100.0f);
    world.Frame();
    Swipe({600, 500}, {300, 500}, 0.05f);  // too quick
    Swipe({500, 300}, {520, 700}, 0.3f);   // mostly vertical
    // Neither release turned the page, so the carousel is still on its starting page. The second
    // swipe has nevertheless left its press point stored, which the next step depends on.
    EXPECT_EQ(Shown(pages), 1);
    // A press outside the target keeps the last stored press (500, 300) for the test.
    Swipe({500, 950}, {100, 320}, 0.3f);
    // Measured from the stored press (500, 300), the release at (100, 320) is 400 left and 20 up,
    // a horizontal swipe to the next page. Measured from the real press at (500, 950) it would be
    // 630 down and mostly vertical, and the page would stay at 1.
    EXPECT_EQ(Shown(pages), 2);
}

TEST_F(CarouselTest, NoPagesOrTooFewDotsShowNothingOutOfRange) {
    auto& empty = Make(0, 0, 0.25f);
    world.Seconds(1.0f);
    Swipe({600, 500}, {300, 500}, 0.2f);
    EXPECT_EQ(empty._swipeCount, 0);
    // Removes the empty carousel so that it does not run alongside the next one, which uses the
    // same target image.
    GameObject::DestroyImmediate(&empty.gameObject());
    pages.clear();

    Make(3, 1, 0.5f);
    world.Frame();
    std::vector<int> dot{Shown(dots)};
    world.Seconds(0.25f);
    for (int step = 0; step < 2; ++step) {
        world.Seconds(0.5f);
        dot.push_back(Shown(dots));
    }
    // The pages go 1, 2, 0 as usual, but there is just dot 0. Pages 1 and 2 therefore light no
    // dot, and the dot appears when the carousel wraps to page 0.
    EXPECT_EQ(dot, (std::vector<int>{-1, -1, 0}));
}

TEST(UiEffects, ScrollHintPlaysOnlyOnTheFirstScreenOfTheRun) {
    engine::testing::World world;
    // One hub and one world serve both visits, so the second screen is a later screen of the same
    // run and not the first of a new one.
    world.Create("Hub").AddComponent<PluginManager>();
    std::vector<bool> played;
    for (int visit = 0; visit < 2; ++visit) {
        GameObject& screen = world.Create("Screen");
        // Inactive while the tween and the reference to it are set, so that ScrollAnimation wakes
        // with its hintTween in place.
        screen.SetActive(false);
        auto& hint = screen.AddComponent<engine::tween::TweenAnimation>();
        hint.animationType = engine::tween::TweenAnimationType::LocalMove;
        hint.endValueV3 = {10, 0, 0};
        screen.AddComponent<ScrollAnimation>().hintTween = &hint;
        screen.SetActive(true);
        world.Frame(2);
        played.push_back(hint.tween().IsPlaying());
        GameObject::DestroyImmediate(&screen);
    }
    EXPECT_EQ(played, (std::vector<bool>{true, false}));
}

TEST(UiEffects, SliderRisesToItsMaximumAndTakesTheRenderersColour) {
    engine::testing::World world;
    GameObject& object = GameObject::CreateWith<RectTransform>("Slider");
    auto& slider = object.AddComponent<engine::Slider>();
    GameObject& fill = GameObject::CreateWith<RectTransform>("Fill");
    fill.transform().SetParent(&object.transform(), false);
    auto& fillImage = fill.AddComponent<engine::ui::Image>();
    slider.fillRect = static_cast<RectTransform*>(&fill.transform());
    slider.SetValue(0.9f);
    auto& changer = object.AddComponent<SliderValueChanger>();
    changer._slider = &slider;
    changer.IncreaseSliderByValue(0.3f);
    // 0.9 + 0.3 would be 1.2, and the value stops at the slider's maximum of 1.0.
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    int changes = 0;
    slider.onValueChanged.AddListener([&](float) { ++changes; });
    changer.IncreaseSliderByValue(0.3f);
    // The listener was added after the first increase. The second one starts at the maximum, so
    // the value does not change and no event is sent.
    EXPECT_EQ(changes, 0);

    auto& sprite = world.Create("Tint").AddComponent<engine::SpriteRenderer>();
    sprite.color = {0.2f, 0.4f, 0.6f, 1.0f};
    changer.UpdateFillColor(&sprite);
    EXPECT_FLOAT_EQ(fillImage.color().g, 0.4f);
    // A null renderer has to be accepted. Returning normally is the whole check here.
    changer.UpdateFillColor(nullptr);
}

TEST(UiEffects, TitlesShowOnlyForEnglish) {
    for (const char* language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        engine::testing::World world;
        engine::Device::SetLanguage(language);
        GameObject& title = world.Create("Title");
        GameObject& handler = world.Create("Titles");
        handler.SetActive(false);
        handler.AddComponent<GamesTitleHandler>()._gameTitleObject.emplace_back(&title);
        handler.SetActive(true);
        world.Frame();
        EXPECT_EQ(title.activeSelf(), std::string(language) == "en");
        // The language is set through a static call and not on the world, so it is put back before
        // the next test.
        engine::Device::SetLanguage("en");
    }
}

TEST(UiEffects, BobbingEffectsFollowTheirFormulas) {
    engine::testing::World world;
    GameObject& balloon = world.Create("Balloon");
    balloon.transform().SetPosition({1, 2, 3});
    auto& effect = balloon.AddComponent<BalloonEffect>();
    effect._effectType = BalloonEffect::EffectType::Horizontal;
    GameObject& floater = world.Create("Floater");
    floater.transform().SetLocalPosition({4, 5, 6});
    auto& floating = floater.AddComponent<NEL::GameUtils::FloatingEffect2D>();
    floating.amplitude = 2.0f;
    floating.speed = 3.0f;
    // Unlike the other two effects, which have a _timeOffset of their own between 0 and 1, this
    // one gets its phase from fields set here, so its expected position needs nothing read back
    // from it.
    floating.startTime = 0.5f;
    GameObject& ui = GameObject::CreateWith<RectTransform>("UiFloater");
    static_cast<RectTransform&>(ui.transform()).SetAnchoredPosition({7, 8});
    auto& uiFloating = ui.AddComponent<UIFloatingEffect>();
    world.Frame();
    const Vector2 uiStart = static_cast<RectTransform&>(ui.transform()).anchoredPosition();
    EXPECT_FLOAT_EQ(uiStart.y, 8.0f);  // not moved before its start position is stored
    world.Frame(30);

    const float t = static_cast<float>(engine::Time::time);
    const engine::Vector3 b = balloon.transform().position();
    // Swings 20 to either side of the starting x of 1, so x stays between -19 and 21. The offset
    // is read from the component because it differs from one instance to another.
    EXPECT_NEAR(b.x, 1 + 20 * std::sin(2 * (t + effect._timeOffset)), 1e-3);
    EXPECT_FLOAT_EQ(b.y, 2.0f);
    EXPECT_FLOAT_EQ(b.z, 3.0f);
    EXPECT_GE(effect._timeOffset, 0.0f);
    EXPECT_LE(effect._timeOffset, 1.0f);
    const engine::Vector3 f = floater.transform().localPosition();
    // The phase is already 2.5 at time 0, so y would begin at about 5 + 2 * 0.6 = 6.2 and not at
    // the resting height of 5.
    EXPECT_NEAR(f.y, 5 + 2 * std::sin(0.5f + 2 + 3 * t), 1e-3);
    EXPECT_FLOAT_EQ(f.x, 4.0f);
    EXPECT_FLOAT_EQ(f.z, 6.0f);
    const Vector2 u = static_cast<RectTransform&>(ui.transform()).anchoredPosition();
    EXPECT_NEAR(u.y, 8 + 20 * std::sin(2 * (t + uiFloating._timeOffset)), 1e-3);
    EXPECT_FLOAT_EQ(u.x, 7.0f);
}

}  // namespace
