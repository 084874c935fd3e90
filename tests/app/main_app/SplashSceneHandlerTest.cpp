/*
 * Tests the start of the app: the splash video, an optional intro video, and the switch to the
 * first screen. The fixture builds the splash object in code and counts its two events. What the
 * splash decides depends on a stored launch flag and the device language, so both must be set
 * before Build activates the object. A video that cannot play counts as finished, which lets the
 * launch tests cover the decisions without media. The skip and timing tests need real videos and
 * are compiled only when MENU_TEST_MEDIA names their directory.
 */
#include "MenuFixture.h"

#include "app/main_app/SplashSceneHandler.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/video/VideoPlayer.h"

using menutest::CommonSound;
using YolBase::MainApp::SplashSceneHandler;

namespace {

// The pointers are filled by Build and refer to objects of the world. They are usable only after
// it, and the player only until the next scene replaces the splash.
struct SplashTest : menutest::MenuFixture {
    engine::VideoPlayer* player = nullptr;
    SplashSceneHandler* splash = nullptr;
    engine::Button* splashSkip = nullptr;
    engine::Button* introSkip = nullptr;
    engine::CanvasGroup* introSkipGroup = nullptr;
    int appStarts = 0;
    int splashEnds = 0;
    // Read when the splash ends, before the next scene destroys the player.
    std::string urlAtEnd;
    bool musicAtEnd = false;

    // Builds the splash; the videos live in `mediaDir`/streaming (missing names make them fail).
    void Build(const std::string& splashVideo, const std::string& introVideo, bool showIntro,
               const std::string& mediaDir = "") {
        // An empty directory leaves the data path as it is. It has to be set before activation,
        // when the splash starts to look for its videos.
        if (!mediaDir.empty()) engine::Application::SetDataPath(mediaDir);
        engine::GameObject& object = world.Create("Splash");
        // Kept inactive while the fields and listeners are attached, so the splash wakes with
        // everything in place.
        object.SetActive(false);
        player = &object.AddComponent<engine::VideoPlayer>();
        player->renderMode = engine::VideoRenderMode::APIOnly;
        splashSkip = &MakeButton("SplashSkip");
        introSkip = &MakeButton("IntroSkip");
        introSkipGroup = &introSkip->gameObject().AddComponent<engine::CanvasGroup>();
        // Starts invisible, so that an alpha of 1 later can only come from the splash revealing
        // the button.
        introSkipGroup->alpha = 0.0f;
        splash = &object.AddComponent<SplashSceneHandler>();
        splash->_videoPlayer = player;
        splash->_videoName = splashVideo;
        splash->introVideoName = introVideo;
        splash->showIntroVideo = showIntro;
        splash->_splashSkipButton = splashSkip;
        splash->skipButton = introSkip;
        // Added before activation so that an event raised during start-up is counted too.
        splash->_onAppStart.AddListener([this] { ++appStarts; });
        // The address shows which video was set last, and so whether the intro was tried. The
        // music check also compares the clip, because some other sound playing would not prove
        // that the background music began.
        splash->_onSplashVideoEnd.AddListener([this] {
            ++splashEnds;
            urlAtEnd = player->url();
            musicAtEnd = audio->bgAudioSource()->isPlaying() && audio->bgAudioSource()->clip().get() == click;
        });
        object.SetActive(true);
    }
};

}  // namespace

// One launch: the stored flag and the language go in, and whether the intro is tried and which
// screen opens come out.
struct LaunchCase {
    bool launchedBefore;
    const char* language;
    bool introTried;
    const char* screen;
};

void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << (c.launchedBefore ? "later launch, " : "first launch, ") << c.language;
}

struct SplashLaunchTest : SplashTest, ::testing::WithParamInterface<LaunchCase> {};

// The two inputs act separately: the flag picks the screen and the splash skip, the language picks
// the intro. The rows try the intro for "en" and pass over it for "tr" and "de".
TEST_P(SplashLaunchTest, FirstAndLaterLaunchesInEachLanguageLeadToTheirScreen) {
    const LaunchCase& c = GetParam();
    if (c.launchedBefore) engine::PlayerPrefs::SetInt("FIRST_LAUNCH", 1);
    engine::Device::SetLanguage(c.language);
    OnlySound(CommonSound::MainAppBgMusic);
    // Missing files: each failed video counts as played to its end.
    Build("no_splash.mp4", "no_intro.mp4", true);
    // Readable before the first frame, so the type is settled during activation. A flag written
    // after Build would come too late.
    EXPECT_EQ(splash->_appOpenType, c.launchedBefore ? SplashSceneHandler::AppOpenType::MoreApps
                                                     : SplashSceneHandler::AppOpenType::Home);
    world.Frame();
    EXPECT_EQ(appStarts, 1);
    EXPECT_EQ(splashSkip->gameObject().activeSelf(), c.launchedBefore) << "the splash skip shows only later";
    // Enough for both failed videos and the scene change that follows them.
    world.Seconds(4.0f);
    EXPECT_EQ(splashEnds, 1);
    EXPECT_EQ(urlAtEnd.ends_with("no_intro.mp4"), c.introTried);
    EXPECT_EQ(ActiveScene(), c.screen);
    // The default of 0 makes a flag that was never written fail here. After a first launch the
    // splash itself must have stored the 1.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FIRST_LAUNCH", 0), 1);
    EXPECT_TRUE(musicAtEnd) << "the default music starts";
}

INSTANTIATE_TEST_SUITE_P(Launches, SplashLaunchTest,
                         ::testing::Values(LaunchCase{false, "en", true, "HomeScene"},
                                           LaunchCase{false, "tr", false, "HomeScene"},
                                           LaunchCase{true, "en", true, "MoreAppsScene"},
                                           LaunchCase{true, "de", false, "MoreAppsScene"}),
                         [](const ::testing::TestParamInfo<LaunchCase>& info) {
                             // Gives names such as First_en and Later_de, which keeps the two "en"
                             // rows apart.
                             return std::string(info.param.launchedBefore ? "Later_" : "First_") +
                                    info.param.language;
                         });

// An empty name goes the same way as a file that fails: the error is logged and the end event is
// still raised once, so the app cannot get stuck on the splash. No launch flag is stored, hence
// the home screen.
TEST_F(SplashTest, AMissingVideoPlayerOrEmptyNameStillEndsTheSplash) {
    engine::Device::SetLanguage("en");
    Build("", "", false);
    world.Seconds(3.0f);
    EXPECT_EQ(splashEnds, 1);
    EXPECT_EQ(ActiveScene(), "HomeScene");
    EXPECT_TRUE(world.LogContains("the video could not play"));
}

#ifdef MENU_TEST_MEDIA
TEST_F(SplashTest, IntroSkipIsLiveOnlyFromFourAndAHalfSecondsIntoTheIntro) {
    engine::Device::SetLanguage("en");
    Build("splash.mp4", "intro.mp4", true, MENU_TEST_MEDIA);
    world.Seconds(1.0f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(player->url().ends_with("splash.mp4"));
    // The splash video is about 1.8 s long; then the intro (5 s) starts.
    world.Seconds(2.0f);
    ASSERT_TRUE(player->url().ends_with("intro.mp4"));
    // Six seconds have run by now and the intro began at about 1.8, so it is some 4.2 seconds in,
    // just short of the limit.
    world.Seconds(3.0f);
    introSkip->Press();
    world.Frame();
    EXPECT_EQ(splashEnds, 0) << "tapping the intro skip before 4.5 s does nothing";
    // Brings the intro to about 4.7 seconds: past the 4.5 limit, yet before its own end at 5, so
    // the next press and not the video ends the splash.
    world.Seconds(0.5f);
    EXPECT_FLOAT_EQ(introSkipGroup->alpha, 1.0f);
    introSkip->Press();
    EXPECT_EQ(splashEnds, 1);
    // Runs beyond the natural end of the intro. An end handler that was still attached would raise
    // the count to 2.
    world.Seconds(3.0f);
    EXPECT_EQ(ActiveScene(), "HomeScene");
    EXPECT_EQ(splashEnds, 1) << "the intro's own end no longer reaches the splash";
}

TEST_F(SplashTest, TheSplashSkipOnALaterLaunchDetachesBothEndHandlers) {
    engine::PlayerPrefs::SetInt("FIRST_LAUNCH", 1);
    engine::Device::SetLanguage("en");
    Build("splash.mp4", "intro.mp4", true, MENU_TEST_MEDIA);
    // Half a second in, the splash video is still running, so the skip really cuts it short.
    world.Seconds(0.5f);
    splashSkip->Press();
    EXPECT_EQ(splashEnds, 1);
    EXPECT_TRUE(urlAtEnd.ends_with("splash.mp4"));
    // Longer than the rest of the splash video. The count staying at 1 shows that its end arrives
    // nowhere, and the address read above shows that the intro was not started.
    world.Seconds(4.0f);
    EXPECT_EQ(splashEnds, 1);
    EXPECT_EQ(ActiveScene(), "MoreAppsScene");
}
#endif
