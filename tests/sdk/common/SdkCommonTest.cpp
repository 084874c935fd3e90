/*
 * Tests the shared parts under the simulated services: the script that decides how calls turn out,
 * the queue that delivers callbacks to a worker or the main thread, and the overlay that shows
 * ads, banners and dialogs. Script values are looked up by dotted path, with a fallback for what
 * is absent or of the wrong type. The overlay stacks panels, sends taps to their handlers, and
 * tells the app whether a pointer was taken. Tests set up a world first and then run frames to
 * move deliveries, input, ticks and drawing along.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/DeliveryQueue.h"
#include "sdk/common/SdkRun.h"
#include "sdk/common/SdkScript.h"
#include "tests/sdk/SdkTestSupport.h"

namespace {

using sdk::common::AdOverlay;
using sdk::common::DeliveryQueue;
using sdk::common::DeliveryThread;
using sdk::common::SdkScript;
using sdk::testing::FrameUntil;

TEST(SdkScript, ResultListsAdvancePerCallAndRepeatTheirLastEntry) {
    engine::testing::World world;
    ASSERT_TRUE(SdkScript::LoadFromText(R"({"ads": {"load": {"result": ["failure", "never", "success"],
                                            "delay": 0.25, "error": "No fill."}}})"));
    std::vector<std::string> results;
    // Four calls against three entries: the fourth finds the list used up and gets "success"
    // again, as does the fifth call below.
    for (int i = 0; i < 4; ++i) results.push_back(SdkScript::Call("ads.load").result);
    EXPECT_EQ(results, (std::vector<std::string>{"failure", "never", "success", "success"}));
    auto call = SdkScript::Call("ads.load");
    EXPECT_FLOAT_EQ(call.delay, 0.25f);
    EXPECT_EQ(call.error, "No fill.");
    // Absent paths: success at once with the caller's error text.
    auto absent = SdkScript::Call("ads.other", "fallback");
    EXPECT_TRUE(absent.succeeds());
    EXPECT_FLOAT_EQ(absent.delay, 0.0f);
    EXPECT_EQ(absent.error, "fallback");
}

TEST(SdkScript, BadScriptsAreLoggedAndLeaveTheDefaults) {
    struct Case {
        const char* name;
        const char* text;
    };
    // These fail for different reasons: text cut off in the middle, valid JSON whose root is not
    // an object, and no text at all.
    const Case cases[] = {{"not json", "{\"ads\": "}, {"array root", "[1, 2]"}, {"empty", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        // A good script goes in first so that the failed load has something to discard.
        // "consent.required" was true, and reading false afterwards shows that the old script was
        // not kept.
        SdkScript::LoadFromText(R"({"consent": {"required": true}})");
        EXPECT_FALSE(SdkScript::LoadFromText(c.text, "bad.json"));
        EXPECT_TRUE(world.LogContains("error: bad.json is not a JSON object"));
        EXPECT_FALSE(SdkScript::Bool("consent.required", false));
        EXPECT_TRUE(SdkScript::Call("consent.update").succeeds());
    }
    // A missing file has its own log message, but ends in the same state as a malformed one, with
    // the defaults in use.
    engine::testing::World world;
    EXPECT_FALSE(SdkScript::LoadFile("/nonexistent/sdk.json"));
    EXPECT_TRUE(world.LogContains("/nonexistent/sdk.json is missing"));
    EXPECT_EQ(SdkScript::source(), "defaults");
}

TEST(SdkScript, AWrongTypeIsReportedOnceAndTheFallbackUsed) {
    engine::testing::World world;
    SdkScript::LoadFromText(R"({"consent": {"required": "yes", "update": {"delay": -1}}})", "sdk.json");
    // The text "yes" is not converted to true. The value is read twice because the report must
    // appear once per path, not once per read.
    EXPECT_FALSE(SdkScript::Bool("consent.required", false));
    EXPECT_FALSE(SdkScript::Bool("consent.required", false));
    EXPECT_EQ(world.CountLog("\"consent.required\" should be true or false"), 1);
    // A negative delay is a number but still out of range, so -1 becomes 0 and the log names the
    // full path.
    EXPECT_FLOAT_EQ(SdkScript::Call("consent.update").delay, 0.0f);
    EXPECT_TRUE(world.LogContains("\"consent.update.delay\" should be a number of seconds"));
}

TEST(SdkScript, TheRunReadsTheBundledFileUnlessGivenOne) {
    engine::testing::World world;
    // Points the data path at the source tree, so the settings file checked here is the one kept
    // with the project. Changing its app key or its remote config values means changing the
    // expectations below.
    engine::Application::SetDataPath(engine::testing::World::SourceDataPath());
    ASSERT_TRUE(SdkScript::LoadForRun(""));
    EXPECT_EQ(SdkScript::source(), engine::testing::World::SourceDataPath() + "/settings/sdk.json");
    EXPECT_EQ(SdkScript::String("ads.networkTwo.appKey", ""), "demo-app-key");
    auto values = SdkScript::StringMap("appservices.remoteConfig.values");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], (std::pair<std::string, std::string>{"config_test_string", "test_value"}));
    EXPECT_TRUE(SdkScript::IsNull("notifications.openedFrom"));
    // rfind with position 0 looks for a match at the very start, so this is a "does not start
    // with" test: a line with "error:" further in would pass.
    for (auto& line : world.log()) EXPECT_EQ(line.rfind("error:", 0), std::string::npos) << line;

    // A named file that is missing falls back to the built-in defaults, not to the bundled file
    // that loaded a moment ago.
    EXPECT_FALSE(SdkScript::LoadForRun("/nonexistent/other.json"));
    EXPECT_EQ(SdkScript::source(), "defaults");
}

TEST(DeliveryQueue, CallbacksKeepTheirOrderAndComeFromAWorkerOrTheMainThread) {
    engine::testing::World world;
    DeliveryQueue queue;
    // Callbacks push from both a worker and the main thread, so the list needs a lock.
    std::mutex mutex;
    std::vector<std::string> order;
    auto record = [&](std::string what) {
        std::lock_guard lock(mutex);
        order.push_back(what + (engine::MainThreadDispatcher::IsMainThread() ? "@main" : "") +
                        (engine::TaskPool::IsWorkerThread() ? "@worker" : ""));
    };
    // The first delivery waits 0.05 seconds and the other two ask for no delay, yet they must
    // queue behind it. Sorting by due time instead would put "quick" and "last" ahead of "slow".
    queue.Deliver(0.05f, DeliveryThread::Worker, [&] { record("slow"); });
    queue.Deliver(0.0f, DeliveryThread::Main, [&] { record("quick"); });
    queue.Deliver(0.0f, DeliveryThread::Worker, [&] { record("last"); });
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(order.empty()) << "nothing runs inside Deliver";
    }
    ASSERT_TRUE(FrameUntil(world, [&] {
        std::lock_guard lock(mutex);
        return order.size() == 3;
    }));
    // Three callbacks were queued and three entries have been seen, so nothing is left to write to
    // the list and it is read without the lock.
    EXPECT_EQ(order, (std::vector<std::string>{"slow@worker", "quick@main", "last@worker"}));
}

TEST(DeliveryQueue, WorkOfAnEndedRunIsDropped) {
    engine::testing::World world;
    // Atomic because one of the two callbacks, if it ran, would run on a worker.
    std::atomic<int> calls{0};
    DeliveryQueue().Deliver(0.02f, DeliveryThread::Worker, [&] { ++calls; });
    DeliveryQueue().Deliver(0.0f, DeliveryThread::Main, [&] { ++calls; });
    sdk::common::SdkRun::End();
    // Runs well past the longer delay of 0.02 seconds, so a delivery that survived the end of the
    // run would have been counted.
    sdk::testing::FrameFor(world, 0.1);
    EXPECT_EQ(calls, 0);
}

// A screen with a full-screen ad above a bottom banner.
class OverlayTest : public ::testing::Test {
protected:
    // Fixes the screen size so the tests can tap fixed points. The 320 by 50 banner sits bottom
    // centre, covering x from 480 to 800 and y from 0 to 50, which makes (640, 25) its middle and
    // leaves (640, 400) to the app.
    void SetUp() override {
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::Screen::safeArea = engine::Rect(0, 0, 1280, 720);
        sdk::common::OverlayHandlers bannerHandlers;
        bannerHandlers.onBodyTap = [this] { events.push_back("banner"); };
        banner = AdOverlay::Show(AdOverlay::BannerPanel("test", "banner", {320, 50}, {0.5f, 0.0f}),
                                 bannerHandlers);
    }
    // The handlers note what was tapped and close nothing, so the tests close the ad themselves.
    int ShowAd() {
        sdk::common::OverlayHandlers handlers;
        handlers.onButton = [this](const std::string& name) { events.push_back(name); };
        handlers.onBodyTap = [this] { events.push_back("ad body"); };
        return AdOverlay::Show(AdOverlay::FullScreenAdPanel("test", "ad", ""), handlers);
    }
    engine::testing::World world;
    std::vector<std::string> events;
    int banner = 0;
};

TEST_F(OverlayTest, AShowingAdTakesEveryTapAndOnlyItsCloseButtonCloses) {
    int ad = ShowAd();
    auto panel = AdOverlay::Get(ad);
    ASSERT_TRUE(panel);
    const auto* close = panel->FindButton("close");
    ASSERT_NE(close, nullptr);
    EXPECT_GT(close->rect.xMin(), 1280 * 0.8f) << "top right";
    EXPECT_GT(close->rect.yMin(), 720 * 0.8f);
    EXPECT_EQ(AdOverlay::TopModal()->id, ad);

    EXPECT_TRUE(AdOverlay::Tap({640, 25}));  // over the banner, but the ad is on top
    EXPECT_TRUE(AdOverlay::Tap(close->rect.center()));
    EXPECT_EQ(events, (std::vector<std::string>{"ad body", "close"}));

    AdOverlay::Close(ad);
    // The banner is still showing, so a banner alone does not count as blocking.
    EXPECT_FALSE(AdOverlay::IsBlocking());
    EXPECT_TRUE(AdOverlay::Tap({640, 25}));
    EXPECT_FALSE(AdOverlay::Tap({640, 400})) << "the app gets taps beside a banner";
    EXPECT_EQ(events.back(), "banner");
    AdOverlay::SetVisible(banner, false);
    EXPECT_FALSE(AdOverlay::Tap({640, 25}));
}

TEST_F(OverlayTest, APressThatStartsOnTheOverlayIsRoutedToItAndSwallowed) {
    int ad = ShowAd();
    engine::Vector2 close = AdOverlay::Get(ad)->FindButton("close")->rect.center();
    // Press and release are both queued before one frame but are handled on two. The first frame
    // takes the press and raises nothing, and the second takes the release and reports the tap.
    engine::Input::PointerDown(close);
    engine::Input::PointerUp(close);
    world.Frame();
    EXPECT_TRUE(AdOverlay::TookPointerThisFrame());
    EXPECT_TRUE(events.empty()) << "a tap is its release";
    world.Frame();
    EXPECT_TRUE(AdOverlay::TookPointerThisFrame());
    EXPECT_EQ(events, (std::vector<std::string>{"close"}));
    world.Frame();
    EXPECT_FALSE(AdOverlay::TookPointerThisFrame());

    // A press that began on the app stays the app's, even when released on the banner.
    AdOverlay::Close(ad);
    engine::Input::PointerDown({640, 400});
    world.Frame();
    engine::Input::PointerMove({640, 25});
    engine::Input::PointerUp({640, 25});
    world.Frame();
    EXPECT_FALSE(AdOverlay::TookPointerThisFrame());
    // The one event is the earlier "close"; the release over the banner added nothing.
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(OverlayTest, DialogButtonsSitInsideTheDialogAndFrameHandlersTick) {
    std::vector<float> ticks;
    sdk::common::OverlayHandlers handlers;
    handlers.onFrame = [&](float shown) { ticks.push_back(shown); };
    int dialog = AdOverlay::Show(
        AdOverlay::DialogPanel("test", "title", "body", {{"decline", "No"}, {"accept", "Yes"}}), handlers);
    // Copies the panel out of the lookup result, so the layout checks below work on a fixed
    // snapshot.
    auto panel = *AdOverlay::Get(dialog);
    ASSERT_EQ(panel.buttons.size(), 2u);
    EXPECT_LT(panel.buttons[0].rect.xMax(), panel.buttons[1].rect.xMin());
    for (auto& button : panel.buttons) {
        // Two opposite corners are enough, since a rectangle aligned to the axes lies inside
        // another when both of them do.
        EXPECT_TRUE(panel.rect.Contains(button.rect.min()) && panel.rect.Contains(button.rect.max()))
            << button.name;
    }
    world.Frame(3);
    ASSERT_EQ(ticks.size(), 3u);
    // Three ticks span two frame steps. Comparing the difference leaves open what time the first
    // tick reports.
    EXPECT_NEAR(ticks[2] - ticks[0], 2 * world.step(), 1e-4);
    AdOverlay::SetVisible(dialog, false);
    world.Frame();
    EXPECT_EQ(ticks.size(), 3u) << "hidden panels do not tick";
}

}  // namespace

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

TEST(AdOverlayDrawing, AShownAdCoversTheSceneWithItsCloseButtonAndABannerIsAStrip) {
    engine::testing::World world;
    engine::Screen::width = 320;
    // The small screen keeps the pixel positions below easy to follow, with y counted from the
    // bottom.
    engine::Screen::height = 240;
    auto& cameraObject = world.Create("Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    // The scene is nothing but this green, so a pixel with little green in it must have been
    // painted by the overlay.
    camera.backgroundColor = engine::Color(0, 1, 0, 1);
    // Built by hand instead of with the panel helpers, so that the exact place of the button is
    // known to the pixel checks.
    sdk::common::OverlayPanel ad;
    ad.kind = sdk::common::OverlayPanelKind::FullScreenAd;
    ad.rect = engine::Rect{0, 0, 320, 240};
    ad.buttons.push_back({"close", "Close", engine::Rect{270, 190, 40, 40}});
    int id = sdk::common::AdOverlay::Show(ad);
    world.Frame();
    const engine::Image& frame = engine::Graphics::frame();
    engine::Color32 corner = frame.GetPixel(5, 5);
    EXPECT_LT(corner.g, 100) << "the scene's green is covered";
    // The button covers x from 270 to 310 and y from 190 to 230, so this samples two pixels in
    // from its corner.
    engine::Color32 close = frame.GetPixel(272, 192);
    EXPECT_GT(close.r, 180) << "the close button is red";
    // The ad has to go before the banner is drawn, or it would still cover the green looked for
    // above the strip.
    sdk::common::AdOverlay::Close(id);
    sdk::common::OverlayPanel banner;
    banner.kind = sdk::common::OverlayPanelKind::Banner;
    banner.rect = engine::Rect{0, 0, 320, 50};
    sdk::common::AdOverlay::Show(banner);
    world.Frame();
    // The strip ends at y = 50, so y = 200 shows the scene and y = 20 lies under the banner.
    EXPECT_GT(engine::Graphics::frame().GetPixel(160, 200).g, 200) << "above the strip the scene shows";
    EXPECT_LT(engine::Graphics::frame().GetPixel(160, 20).g, 150) << "the strip covers the bottom";
}
