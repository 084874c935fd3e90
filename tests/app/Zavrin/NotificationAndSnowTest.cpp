/*
 * Covers the reminder handler, the snow switch, the touch effects and the object pool, each on a
 * world stepped by hand. The reminder tests pin the clock and seed the random generator, then read
 * back what the notification center holds. The snow tests follow one stored setting to the
 * button's sprite, the raised events and the snow object. The touch tests feed pointer input and
 * watch pooled effects, the drag effect and camera masks. In the fixtures, components are
 * configured on an inactive object that is then activated, so their start-up finds its fields
 * already set.
 */
#include <gtest/gtest.h>

#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/ChristmasSnowHandler/ChristmasSnowHandler.h"
#include "app/Zavrin/Modules/ChristmasSnowHandler/ChristmasSnowObject.h"
#include "app/Zavrin/Modules/LocalNotification/Scripts/LocalNotificationHandler.h"
#include "app/Zavrin/Modules/TouchFeedback/Scripts/TouchFeedbackHandler.h"
#include "app/Zavrin/SceneTransitionEventHandler.h"
#include "engine/base/Random.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetLoaders.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/LocalizationTables.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/common/SdkScript.h"
#include "sdk/notifications/NotificationCenter.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using sdk::notifications::NotificationCenter;
using Zavrin::Modules::ChristmasSnowHandler::ChristmasSnowHandler;
using Zavrin::Modules::ChristmasSnowHandler::ChristmasSnowObject;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;
using Zavrin::Modules::LocalNotification::Scripts::LocalNotificationHandler;
using Zavrin::Modules::LocalNotification::Scripts::NotificationData;
using Zavrin::Modules::TouchFeedback::Scripts::TouchFeedbackHandler;

namespace {

// Pins the clock to 20:00 on 31 December 2026, so that a reminder a day ahead must roll over day,
// month and year. The analytics queue is static and keeps events from earlier tests unless it is
// emptied here.
struct NotificationTest : ::testing::Test {
    engine::testing::World world;
    fs::path data = fs::path(world.persistentPath()) / "data";

    NotificationTest() {
        fs::create_directories(data / "localization" / "MainTable");
        std::ofstream(data / "localization" / "MainTable" / "en.json")
            << R"({"t1": "Bake with us!", "b1": "The oven is warm."})";
        engine::data::AssetLoaders::SetDataRoot(data.string());
        engine::LocalizationTables::Load(data.string());
        engine::Device::testing::PinClock(engine::DeviceDateTime::FromCivil(2026, 12, 31, 20, 0));
        AnalyticsHandler::EventQueue.clear();
    }

    // Builds a reminder whose default title contains its key, so a title that was not found in the
    // table can be told from a translated one. An id of 0 or more becomes the custom id; the
    // default of -1 leaves useCustomID off.
    static NotificationData Entry(const std::string& titleKey, int minutes, int id = -1) {
        NotificationData entry;
        entry.defaultTitle = "Default " + titleKey;
        entry.localizedTitleKey = titleKey;
        entry.defaultBody = "Default body";
        entry.localizedBodyKey = "b1";
        entry.scheduleTimeInMinutes = minutes;
        entry.useCustomID = id >= 0;
        entry.customID = id;
        return entry;
    }
    // One start of the handler with `pool`; the seeded generator picks the entry.
    void Start(std::vector<NotificationData> pool, int seed) {
        // Seeding comes before the handler starts, so the same seed and pool give the same pick.
        engine::Random::InitState(seed);
        engine::GameObject& object = world.Create("Notifications");
        object.SetActive(false);
        object.AddComponent<LocalNotificationHandler>().notificationDataPool = std::move(pool);
        object.SetActive(true);
        world.Frame();
    }
};

}  // namespace

TEST_F(NotificationTest, EachStartKeepsExactlyOneRandomReminderPending) {
    // From 20:00, 1440 minutes lead to 20:00 the next day, 60 to 21:00 and 30 to 20:30. The key
    // "missing" is not in the table, so that entry must show its default title. Title and time
    // together identify the picked entry.
    std::vector<NotificationData> pool = {Entry("t1", 1440), Entry("missing", 60), Entry("t1", 30, 7)};
    std::set<std::string> seen;
    for (int seed = 1; seed <= 12; ++seed) {
        // Handlers from earlier rounds are not destroyed, so the single pending reminder checked
        // below shows that a new start replaces the previous one instead of adding to it.
        Start(pool, seed);
        auto scheduled = NotificationCenter::ScheduledNotifications();
        ASSERT_EQ(scheduled.size(), 1u) << "seed " << seed;
        EXPECT_EQ(scheduled[0].channel, "default_id");
        seen.insert(scheduled[0].notification.title + "@" +
                    sdk::notifications::Notification::FormatTime(scheduled[0].notification.fireTime));
    }
    // All three entries come up over the seeds; each fires after its own delay, across the year.
    EXPECT_EQ(seen, (std::set<std::string>{"Bake with us!@2027-01-01T20:00:00",
                                           "Default missing@2026-12-31T21:00:00",
                                           "Bake with us!@2026-12-31T20:30:00"}));
    auto channels = NotificationCenter::GetNotificationChannels();
    // Twelve starts have gone by, and still there is one channel rather than one per start.
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].name, "Default Channel");
    EXPECT_EQ(channels[0].description, "Channel for General notifications");
    EXPECT_EQ(channels[0].importance, sdk::notifications::Importance::Default);
}

TEST_F(NotificationTest, ARemindersIdIsTheCustomOneOrThePlatforms) {
    // No handler is started in this test, so the channel that the reminders are sent to is
    // registered by hand.
    NotificationCenter::RegisterNotificationChannel({"default_id", "Default Channel", "", {}});
    EXPECT_EQ(LocalNotificationHandler::CreateNewNotification(Entry("t1", 10, 7)), 7);
    NotificationData icons = Entry("t1", 10);
    const int id = LocalNotificationHandler::CreateNewNotification(icons);
    // Without a custom id the returned number is the platform's; it must not collide with the 7
    // already pending, or one reminder would take the other's place.
    EXPECT_NE(id, 7);
    icons.useCustomIcon = true;
    icons.customSmallIconID = "sm_cake";
    icons.customLargeIconID = "lg_cake";
    icons.hideNotificationOnClick = false;
    LocalNotificationHandler::CreateNewNotification(icons);
    auto scheduled = NotificationCenter::ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 3u);
    // The list is in scheduling order: index 0 is the custom id, 1 the plain reminder with default
    // icons, and 2 the one with custom icons.
    EXPECT_EQ(scheduled[1].id, id);
    EXPECT_EQ(scheduled[1].notification.smallIcon, "sm_icon_0");
    EXPECT_EQ(scheduled[1].notification.largeIcon, "lg_icon_0");
    EXPECT_TRUE(scheduled[1].notification.shouldAutoCancel);
    EXPECT_EQ(scheduled[2].notification.smallIcon, "sm_cake");
    EXPECT_EQ(scheduled[2].notification.largeIcon, "lg_cake");
    EXPECT_FALSE(scheduled[2].notification.shouldAutoCancel);
    EXPECT_EQ(scheduled[2].notification.style, sdk::notifications::NotificationStyle::BigTextStyle);
}

TEST_F(NotificationTest, AnEmptyPoolSchedulesNothingAndSaysSo) {
    // This first start leaves a reminder pending, so the start with an empty pool has something to
    // cancel.
    Start({Entry("t1", 60)}, 1);
    Start({}, 1);
    EXPECT_TRUE(NotificationCenter::ScheduledNotifications().empty())
        << "the earlier reminder is still cancelled";
    EXPECT_TRUE(world.LogContains("the reminder pool is empty"));
}

TEST_F(NotificationTest, OpeningFromAReminderIsReportedAndThePermissionAnswerLogged) {
    // The script has to be loaded before the start, because the handler looks at the opening
    // notification and asks for permission while starting.
    sdk::common::SdkScript::LoadFromText(
        R"({"notifications": {"openedFrom": 7, "permission": "Denied", "permissionDelay": 0.05}})");
    Start({Entry("t1", 60)}, 1);
    EXPECT_TRUE(world.LogContains("App is opened from notification."));
    ASSERT_EQ(AnalyticsHandler::EventQueue.size(), 1u);
    EXPECT_EQ(AnalyticsHandler::EventQueue[0].EventName, "notification_clicked");
    EXPECT_EQ(AnalyticsHandler::EventQueue[0].Parameters[0].name(), "notification_id");
    EXPECT_TRUE(world.LogContains("Requested Perms"));
    // The permission answer comes after the scripted delay, so frames run until it is logged; the
    // limit of 300 keeps a lost answer from hanging the test.
    for (int i = 0; i < 300 && !world.LogContains("Notification Permission Status"); ++i) world.Frame();
    EXPECT_TRUE(world.LogContains("Notification Permission Status: Denied"));
    EXPECT_EQ(NotificationCenter::ScheduledNotifications().size(), 1u) << "scheduled whatever the answer";
    // The script is shared by the whole process, so the defaults are put back for the tests that
    // follow.
    sdk::common::SdkScript::UseDefaults();
}

// ------------------------------------------------------------------------------- snow switch

namespace {

// Holds one snow switch, its button and one snow object. The list of raised events keeps their
// order, so a test can tell a repeated or missing event from a correct final state.
struct SnowTest : ::testing::Test {
    engine::testing::World world;
    engine::Sprite& on = engine::NewObject<engine::Sprite>();
    engine::Sprite& off = engine::NewObject<engine::Sprite>();
    ChristmasSnowHandler* snow = nullptr;
    engine::ui::Image* image = nullptr;
    engine::GameObject* flakes = nullptr;
    std::vector<std::string> raised;

    std::vector<engine::GameObject*> built;

    // Builds the scene for one stored value; a negative one deletes the key, which stands for a
    // first launch. The listeners are attached before the switch is activated, so the event it
    // raises at start is recorded too.
    void Build(int stored) {
        if (stored >= 0)
            engine::PlayerPrefs::SetInt("SnowEnabled", stored);
        else
            engine::PlayerPrefs::DeleteKey("SnowEnabled");
        engine::GameObject& button = world.Create("Snow Button");
        button.AddComponent<engine::RectTransform>();
        image = &button.AddComponent<engine::ui::Image>();
        auto& clickable = button.AddComponent<engine::Button>();
        engine::GameObject& holder = world.Create("Snow Switch");
        holder.SetActive(false);
        snow = &holder.AddComponent<ChristmasSnowHandler>();
        snow->snowEnabledSprite = &on;
        snow->snowDisabledSprite = &off;
        snow->snowButton = &clickable;
        snow->onSnowEnabled.AddListener([this] { raised.push_back("on"); });
        snow->onSnowDisabled.AddListener([this] { raised.push_back("off"); });
        holder.SetActive(true);
        flakes = &world.Create("Snow");
        flakes->AddComponent<ChristmasSnowObject>();
        built = {&button, &holder, flakes};
        world.Frame();
    }
    // Runs after each test and is also called between the cases of a loop. Emptying the list makes
    // a repeated call harmless, as nothing is destroyed twice.
    void TearDown() override {
        for (auto* object : built) engine::Object::DestroyImmediate(object);
        built.clear();
    }
};

}  // namespace

TEST_F(SnowTest, TheStoredChoiceDecidesTheButtonAndTheSnowAtStart) {
    struct Case {
        int stored;  // -1: nothing stored (a first launch)
        bool snowing;
    } cases[] = {{-1, false}, {0, false}, {1, true}, {5, true}};
    // The stored 5 counts as on, so the setting is not merely compared with 1. In the first round
    // nothing is built yet and the teardown does nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TearDown();
        raised.clear();
        Build(c.stored);
        EXPECT_EQ(image->GetSprite(), c.snowing ? &on : &off);
        EXPECT_EQ(raised, std::vector<std::string>{c.snowing ? "on" : "off"});
        EXPECT_EQ(flakes->activeSelf(), c.snowing);
    }
}

TEST_F(SnowTest, ToggleStoresAtOnceWhileTheButtonTurnsToItsNewSprite) {
    // The start from 5 raises the first "on"; the toggle then has to store 0, not 4 or a negated
    // 5.
    Build(5);
    snow->ToggleSnow();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SnowEnabled", -1), 0);
    EXPECT_FALSE(flakes->activeSelf());
    // No frame has run since the first toggle, so this one arrives while the button is still
    // turning.
    snow->ToggleSnow();
    EXPECT_EQ(raised, (std::vector<std::string>{"on", "off", "on"}));
    EXPECT_TRUE(flakes->activeSelf()) << "a hidden snow object still listens";
    EXPECT_EQ(image->GetSprite(), &on) << "the sprite changes only when a turn ends";
    world.Seconds(0.25f);
    EXPECT_EQ(image->GetSprite(), &on);
    // 0.55 s have now passed since the toggles, enough for the turn to end with the button facing
    // front again.
    world.Seconds(0.3f);
    EXPECT_NEAR(image->transform().localEulerAngles().y, 0.0f, 0.01f);
}

TEST_F(SnowTest, ADestroyedSnowObjectStopsListening) {
    Build(0);
    engine::Object::Destroy(flakes);
    // The snow object is the last entry of the list; it is taken out so that the teardown does not
    // destroy it a second time.
    built.pop_back();
    world.Frame();
    // A listener left behind would be called on the destroyed object here.
    snow->EnableSnow();
    EXPECT_EQ(raised, (std::vector<std::string>{"off", "on"}));
    world.Frame();
}

// ------------------------------------------------------------------------------ touch feedback

namespace {

// Sets up two cameras, one for the effects and one standing for a scene's own, plus a handler with
// one tap template and one drag effect. The drag object is a child of the handler, so it counts
// among the handler's children next to the pooled taps.
struct TouchTest : ::testing::Test {
    engine::testing::World world{0.05f};
    TouchFeedbackHandler* touch = nullptr;
    engine::Camera* cam = nullptr;
    engine::Camera* sceneCam = nullptr;
    engine::ParticleSystem* drag = nullptr;
    engine::GameObject* dragObject = nullptr;

    TouchTest() {
        engine::GameObject& camObject = world.Create("Effects Camera");
        camObject.transform().SetPosition({0, 0, -10});
        cam = &camObject.AddComponent<engine::Camera>();
        cam->orthographic = true;
        engine::GameObject& sceneObject = world.Create("Scene Camera");
        sceneCam = &sceneObject.AddComponent<engine::Camera>();
        engine::GameObject& effect = world.Create("Tap");
        effect.SetActive(false);
        engine::GameObject& object = world.Create("Touch Feedback");
        object.SetActive(false);
        dragObject = &world.Create("Drag");
        dragObject->transform().SetParent(&object.transform());
        drag = &dragObject->AddComponent<engine::ParticleSystem>();
        touch = &object.AddComponent<TouchFeedbackHandler>();
        touch->_tapEffectGO = {engine::Ref<engine::GameObject>(&effect)};
        touch->_dragEffectTransform = &dragObject->transform();
        touch->_dragParticleSystems = {engine::Ref<engine::ParticleSystem>(drag)};
        touch->_cam = cam;
        // Only bit 1 is set, giving the value 2: the effects camera should end with mask 2, and
        // other cameras should lose just that bit.
        touch->_particleLayers = 1 << 1;
        object.SetActive(true);
        world.Frame();
    }
    // The frame between press and release lets the handler see them as two separate events.
    void Tap(engine::Vector2 at) {
        engine::Input::PointerDown(at);
        world.Frame();
        engine::Input::PointerUp(at);
        world.Frame();
    }
};

}  // namespace

TEST_F(TouchTest, TapEffectsComeFromThePoolAndGoBackAfterTheirTime) {
    EXPECT_EQ(cam->cullingMask, 2);
    // Each effect lives 2 s, so all five are still out when the loop ends and the pool has to
    // create five. After the 1.5 s wait below, the first is at least 5 x 0.2 + 1.5 = 2.5 s old and
    // back in the pool, ready for the sixth tap.
    for (int i = 0; i < 5; ++i) {
        Tap({100.0f * float(i + 1), 200});
        world.Seconds(0.2f);
    }
    EXPECT_EQ(touch->tapEffectPool()->CountAll(), 5);
    EXPECT_EQ(touch->tapEffectPool()->CountActive(), 5);
    world.Seconds(1.5f);  // the first went back 2 s after its tap
    Tap({50, 50});
    EXPECT_EQ(touch->tapEffectPool()->CountAll(), 5) << "a returned effect is reused";
    world.Seconds(3.0f);
    EXPECT_EQ(touch->tapEffectPool()->CountActive(), 0);
    int children = touch->transform().childCount();
    EXPECT_EQ(children, 6) << "the drag effect and the five pooled taps";
}

TEST_F(TouchTest, TheDragEffectTrailsTheFingerAndStopsWhereItWasLastFollowed) {
    engine::Input::PointerDown({640, 360});
    world.Frame();
    EXPECT_TRUE(drag->isPlaying());
    const engine::Vector3 start = dragObject->transform().position();
    EXPECT_NEAR(start.z, TouchFeedbackHandler::DragDepth, 1e-4f);
    engine::Input::PointerMove({1000, 360});
    world.Frame();
    // The depth of 0 does not matter, because the camera is orthographic and only x is compared.
    const engine::Vector3 target = cam->ScreenToWorldPoint({1000, 360, 0});
    const float covered = dragObject->transform().position().x - start.x;
    // One frame closes a tenth of the distance to the finger instead of jumping to it.
    EXPECT_NEAR(covered, (target.x - start.x) * 0.1f, 1e-3f);
    world.Frame(10);
    // At a tenth of the rest per frame, eleven frames cover 1 - 0.9^11, about 0.69 of the way or
    // nearly seven times the first step, so five times leaves a margin.
    EXPECT_GT(dragObject->transform().position().x - start.x, covered * 5)
        << "it keeps closing in while held";
    engine::Input::PointerUp({1000, 360});
    world.Frame();
    EXPECT_FALSE(drag->isEmitting());
}

TEST_F(TouchTest, OtherCamerasLoseTheEffectLayersOnlyOnceTheCurtainIsUpAndASecondHasPassed) {
    // -1 has every bit set, so this camera draws all layers, and the expected ~2 differs from it
    // only in the effect layer.
    sceneCam->cullingMask = -1;
    Zavrin::SceneTransitionEventHandler::IsLoadAnimationComplete = false;
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    engine::SceneManager::sceneLoaded.Invoke(scene, engine::LoadSceneMode::Single);
    world.Seconds(2.0f);
    EXPECT_EQ(sceneCam->cullingMask, -1) << "the curtain has not closed yet";
    Zavrin::SceneTransitionEventHandler::IsLoadAnimationComplete = true;
    // Two frames are enough here: the 2 s already waited count, and the delay does not begin again
    // when the flag is set.
    world.Frame(2);
    EXPECT_EQ(sceneCam->cullingMask, ~2);
    EXPECT_EQ(cam->cullingMask, 2);
    touch->EnableTouchParticles(false);
    EXPECT_FALSE(cam->gameObject().activeSelf());
}

TEST(ObjectPoolTest, ReleasingTwiceIsAnErrorAndAFullPoolDropsTheRest) {
    int created = 0, destroyed = 0;
    // The pool checks for double releases and keeps at most two idle items. The factory numbers
    // its items, so a, b and c are 1, 2 and 3.
    engine::ObjectPool<int> pool([&] { return ++created; }, {}, {}, [&](int&) { ++destroyed; }, true, 2, 2);
    int a = pool.Get(), b = pool.Get(), c = pool.Get();
    pool.Release(a);
    // The failed release must not store the item again. If it did, the pool would be full already,
    // b and c would both be dropped, and the count below would be 2 instead of 1.
    EXPECT_THROW(pool.Release(a), engine::Error);
    pool.Release(b);
    pool.Release(c);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pool.CountInactive(), 2);
    EXPECT_EQ(pool.Get(), b) << "the last returned comes out first";
    EXPECT_EQ(created, 3);
}
