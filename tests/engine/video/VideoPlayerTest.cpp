/*
 * Plays a one-second test video through the player component and checks its events, timing, render
 * targets, sources, audio and scene loading. Play and Prepare only request work; the results and
 * events arrive while later frames run, so tests call them, advance the world and then inspect the
 * player. A recorder shared by the fixture notes each event with its real-time stamp, and most
 * timing checks subtract two of those stamps. Tests that go through several cases destroy each
 * player before making the next.
 */
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TemplateAsset.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"
#include "engine/video/VideoClip.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The test video: 1 s, 30 frames of 160 x 120; the top half red, the bottom half blue, a green
// bar at x = 4i .. 4i + 7 in frame i; a 440 Hz mono tone.
constexpr int VIDEO_WIDTH = 160;
constexpr int VIDEO_HEIGHT = 120;
const Color32 RED{255, 0, 0, 255};
const Color32 GREEN{0, 255, 0, 255};
const Color32 BLUE{0, 0, 255, 255};

::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 40) {
    // All four channels count, alpha included. A failure prints the actual colour, so a wrong
    // pixel can be recognised from the test log.
    for (int i = 0; i < 4; ++i) {
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance) {
            return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", "
                                                 << int(actual.b) << ", " << int(actual.a) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Where the green bar starts in row 30 of a frame-sized image; -1 without one.
int BarX(const Image& image) {
    for (int x = 0; x < image.Width(); ++x) {
        const Color32 p = image.GetPixel(x, 30);
        // Red must be weak too, so a white or yellow pixel is not taken for the green bar.
        if (p.g > 128 && p.b < 128 && p.r < 128) return x;
    }
    return -1;
}

// What a player raised, with the real-time clock (Time::unscaledTime) of each event.
struct Recorder {
    // Names and times grow together, so index i describes one event in both. The error texts are a
    // separate list with one entry per "error" event.
    std::vector<std::string> names;
    std::vector<float> times;
    std::vector<std::string> errors;

    // The listeners keep a pointer to this recorder, so it has to stay at the same address while
    // they can fire. Assigning an empty recorder clears the lists in place and keeps the pointer
    // valid.
    void Attach(VideoPlayer& player) {
        // Each listener holds its own copy of this helper, which outlives the call to Attach.
        auto note = [this](const char* name) {
            names.push_back(name);
            times.push_back(Time::unscaledTime);
        };
        player.prepareCompleted.AddListener([note](VideoPlayer*) { note("prepared"); });
        player.started.AddListener([note](VideoPlayer*) { note("started"); });
        player.loopPointReached.AddListener([note](VideoPlayer*) { note("loop"); });
        player.errorReceived.AddListener([this, note](VideoPlayer*, const std::string& message) {
            note("error");
            errors.push_back(message);
        });
    }
    int Count(const std::string& name) const { return int(std::count(names.begin(), names.end(), name)); }
    // Occurrences count from 0, and the counter drops only on a matching name. With prepared,
    // started, loop, loop, asking for "loop" and 1 skips the third entry and returns the time of
    // the fourth; too few matches give -1.
    float TimeOf(const std::string& name, int occurrence = 0) const {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name && occurrence-- == 0) return times[i];
        }
        return -1.0f;
    }
};

class VideoPlayerTest : public ::testing::Test {
protected:
    // The members are already built here, so the world's path is available. The audio device is
    // opened before any player exists and closed by the destructor.
    VideoPlayerTest() {
        AudioDevice::Open(true);
        dir_ = fs::path(world.persistentPath()) / "videos";
        fs::create_directories(dir_);
    }
    ~VideoPlayerTest() override { AudioDevice::Close(); }

    // A player configured before its object activates, so play on awake does not fire.
    VideoPlayer& MakePlayer(const std::string& url, VideoRenderMode mode = VideoRenderMode::APIOnly) {
        GameObject& object = world.Create("Screen");
        // Adding the component to an inactive object leaves time to switch play on awake off and
        // set the source before activation.
        object.SetActive(false);
        VideoPlayer& player = object.AddComponent<VideoPlayer>();
        player.playOnAwake = false;
        player.renderMode = mode;
        player.SetUrl(url);
        object.SetActive(true);
        // Nothing is lost by attaching last: the player was told not to start by itself, so its
        // first event follows a later call from the test.
        recorder.Attach(player);
        return player;
    }

    // Runs frames until `done` or `seconds` of frames have passed; whether `done` came true.
    bool RunUntil(const std::function<bool()>& done, float seconds = 3.0f) {
        // The limit is a number of frames, not wall-clock time. The condition is tested before
        // each frame and once more after the last, so one that already holds costs no frame.
        for (int i = 0; i < int(seconds / world.step()); ++i) {
            if (done()) return true;
            world.Frame();
        }
        return done();
    }
    // Counts events since the recorder was last cleared, not since this call. To wait for a second
    // loop, pass 2.
    bool RunUntilEvent(const std::string& name, int count = 1, float seconds = 3.0f) {
        return RunUntil([&] { return recorder.Count(name) >= count; }, seconds);
    }

    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    engine::testing::World world;
    Recorder recorder;
    fs::path dir_;
};

TEST_F(VideoPlayerTest, PlayPreparesOnALaterFrameThenStartsAndReachesTheEndOnce) {
    VideoPlayer& player = MakePlayer(TEST_VIDEO_PATH);
    player.Play();
    EXPECT_TRUE(recorder.names.empty()) << "nothing is raised inside Play";
    EXPECT_TRUE(player.isPlaying()) << "playing includes the preparation";
    EXPECT_FALSE(player.isPrepared());

    // One frame is enough to prepare and start, and both events arrive in that order.
    world.Frame();
    ASSERT_EQ(recorder.names, (std::vector<std::string>{"prepared", "started"}));
    EXPECT_TRUE(player.isPrepared());
    EXPECT_EQ(player.width(), VIDEO_WIDTH);
    EXPECT_EQ(player.height(), VIDEO_HEIGHT);
    EXPECT_EQ(player.frameCount(), 30u);
    EXPECT_NEAR(player.frameRate(), 30.0f, 0.01f);
    EXPECT_NEAR(player.length(), 1.0, 1e-6);
    EXPECT_EQ(player.frame(), 0);

    ASSERT_TRUE(RunUntilEvent("loop"));
    // Events are raised during frames, so their times are rounded to frame steps; one and a half
    // steps allow for that.
    EXPECT_NEAR(recorder.TimeOf("loop") - recorder.TimeOf("started"), 1.0f, world.step() * 1.5f);
    // Thirty frames are numbered 0 to 29, and the last one stays current at the end.
    EXPECT_EQ(player.frame(), 29);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.isPrepared()) << "the end keeps the file open for another Play";
    // Another full second would be long enough for a second pass, so the counts below show that
    // playback really stopped.
    world.Seconds(1.0f);
    EXPECT_EQ(recorder.Count("loop"), 1);
    EXPECT_EQ(recorder.Count("started"), 1);

    player.Play();
    ASSERT_TRUE(RunUntilEvent("loop", 2));
    EXPECT_EQ(recorder.Count("started"), 2) << "Play after the end starts over";
    // Index 1 selects the second run's events.
    EXPECT_NEAR(recorder.TimeOf("loop", 1) - recorder.TimeOf("started", 1), 1.0f, world.step() * 1.5f);
}

TEST_F(VideoPlayerTest, LoopingRestartsAtTheFirstFrameAndRaisesTheLoopPointEachTime) {
    VideoPlayer& player = MakePlayer(TEST_VIDEO_PATH);
    player.isLooping = true;
    player.Play();
    ASSERT_TRUE(RunUntilEvent("loop", 2));
    // Measured from loop point to loop point, so a delay at the restart would show up as a longer
    // interval.
    EXPECT_NEAR(recorder.TimeOf("loop", 1) - recorder.TimeOf("loop", 0), 1.0f, world.step() * 1.5f);
    EXPECT_TRUE(player.isPlaying());
    world.Seconds(0.25f);
    // A quarter second at 30 frames per second is 7.5, so anything from 6 to 9 passes.
    EXPECT_NEAR(double(player.frame()), 0.25 * 30, 1.5) << "frames count again from the loop point";
    // Ties the reported frame number to the picture: in frame 7 the bar has to start near x 28.
    EXPECT_NEAR(BarX(player.texture()->image()), 4 * player.frame(), 2);
    EXPECT_EQ(recorder.Count("started"), 1) << "looping is not a new start";
}

TEST_F(VideoPlayerTest, TheTargetTextureReceivesTheFirstFrame) {
    struct Case {
        const char* name;
        // A factory, so each target is created when its case runs and not when the table is built.
        std::function<Texture&()> make;
        Vector2Int red, blue, green;  // pixels of the target
        bool assignAfterPreparing = false;
    };
    // Points are in the target's own pixels with y counted from the bottom. For the 320 x 240
    // target they are doubled, so (100, 110) becomes (200, 220), which holds only if the picture
    // is scaled to fill it.
    const Case cases[] = {
        {"render texture of the video's size",
         []() -> Texture& { return NewObject<RenderTexture>(160, 120, 0); },
         {100, 110},
         {100, 10},
         {3, 60}},
        {"larger render texture, fitted",
         []() -> Texture& { return NewObject<RenderTexture>(320, 240, 0); },
         {200, 220},
         {200, 20},
         {6, 120}},
        {"texture resized to the video",
         []() -> Texture& { return NewObject<Texture2D>(2, 2); },
         {100, 110},
         {100, 10},
         {3, 60}},
        {"render texture assigned after preparing",
         []() -> Texture& { return NewObject<RenderTexture>(160, 120, 0); },
         {100, 110},
         {100, 10},
         {3, 60},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoPlayer& player = MakePlayer(TEST_VIDEO_PATH, VideoRenderMode::RenderTexture);
        Texture& target = c.make();
        if (!c.assignAfterPreparing) player.targetTexture = &target;
        // Preparing alone has to deliver the first frame; Play is not called in this test.
        player.Prepare();
        world.Frame();
        ASSERT_TRUE(player.isPrepared());
        if (c.assignAfterPreparing) {
            player.targetTexture = &target;
            // A target assigned after the preparation gets its picture during the following frame.
            world.Frame();
        }
        const Image& image = target.image();
        EXPECT_TRUE(Near(image.GetPixel(c.red.x, c.red.y), RED));
        EXPECT_TRUE(Near(image.GetPixel(c.blue.x, c.blue.y), BLUE));
        EXPECT_TRUE(Near(image.GetPixel(c.green.x, c.green.y), GREEN));
        // Destroyed at once, so the next case starts without a second player in the world.
        Object::DestroyImmediate(&player.gameObject());
    }
}

TEST_F(VideoPlayerTest, MissingEmptyOrBrokenSourcesRaiseAnErrorOnALaterFrame) {
    struct Case {
        const char* name;
        std::string url;
        const char* errorPart;
    };
    // The path without a leading slash is looked up in the streaming folder, while the others name
    // their location in full.
    const Case cases[] = {
        {"missing file", (dir_ / "absent.mp4").string(), "no such file"},
        {"missing file in the streaming folder", "clips/absent.mp4", "no such file"},
        {"empty url", "", "url is empty"},
        {"bare file scheme", "file://", ""},
        {"empty file", Write("empty.mp4", ""), "empty file"},
        {"garbage", Write("garbage.mp4", std::string(4096, '\x17') + "not a video"), "video '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the events of the previous case; the new player then reports into the same
        // recorder.
        recorder = {};
        // The log is emptied as well, so the message found below must come from this case.
        world.ClearLog();
        VideoPlayer& player = MakePlayer(c.url);
        player.Play();
        // The failure is not reported from inside Play; it waits for the next frame, as successful
        // events do.
        EXPECT_TRUE(recorder.names.empty());
        world.Frame();
        ASSERT_EQ(recorder.names, std::vector<std::string>{"error"});
        EXPECT_NE(recorder.errors[0].find(c.errorPart), std::string::npos) << recorder.errors[0];
        EXPECT_TRUE(world.LogContains("error: VideoPlayer on 'Screen'"));
        EXPECT_FALSE(player.isPlaying());
        EXPECT_FALSE(player.isPrepared());
        world.Seconds(0.5f);
        player.Play();
        world.Seconds(0.5f);
        // Two entries after two calls and a second of frames: a failed source is reported once per
        // Play, not again on idle frames.
        EXPECT_EQ(recorder.names, (std::vector<std::string>{"error", "error"})) << "Play only reports again";
        Object::DestroyImmediate(&player.gameObject());
    }
}

TEST_F(VideoPlayerTest, SourcesResolveAsFileUrlsAbsolutePathsStreamingPathsAndClips) {
    // Mirrors a data folder with a streaming subfolder, which is where relative paths are looked
    // up. The space in the file name separates plain paths, which use it literally, from URLs,
    // which write it as %20.
    const fs::path data = dir_ / "data";
    fs::create_directories(data / "streaming" / "clips");
    fs::copy_file(TEST_VIDEO_PATH, data / "streaming" / "clips" / "with space.mp4");
    Application::SetDataPath(data.string());
    // The clip is a local that the player refers to; each player is destroyed inside the loop,
    // before the clip goes out of scope.
    VideoClip clip(TEST_VIDEO_PATH);
    struct Case {
        const char* name;
        std::function<void(VideoPlayer&)> assign;
    };
    const Case cases[] = {
        {"relative to the streaming folder", [](VideoPlayer& p) { p.SetUrl("clips/with space.mp4"); }},
        {"file URL with escapes",
         [&](VideoPlayer& p) {
             p.SetUrl("file://" + (data / "streaming" / "clips" / "with%20space.mp4").string());
         }},
        {"absolute path", [](VideoPlayer& p) { p.SetUrl(TEST_VIDEO_PATH); }},
        {"video clip", [&](VideoPlayer& p) { p.SetClip(&clip); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder = {};
        // Begins with an empty URL and lets the case assign the real source before Prepare.
        VideoPlayer& player = MakePlayer("");
        c.assign(player);
        player.Prepare();
        world.Frame();
        // The exact list also shows that Prepare does not start playback.
        EXPECT_EQ(recorder.names, std::vector<std::string>{"prepared"});
        EXPECT_EQ(player.width(), VIDEO_WIDTH);
        Object::DestroyImmediate(&player.gameObject());
    }
}

TEST_F(VideoPlayerTest, PauseFreezesTheClockAndPlayResumesWhereItPaused) {
    VideoPlayer& player = MakePlayer(TEST_VIDEO_PATH);
    player.Play();
    ASSERT_TRUE(RunUntilEvent("started"));
    // Gets the clock well away from zero, so a pause that reset the position would be noticed.
    world.Seconds(0.3f);
    player.Pause();
    const double pausedAt = player.time();
    const auto pausedFrame = player.frame();
    const int bar = BarX(player.texture()->image());
    world.Seconds(0.5f);
    EXPECT_TRUE(player.isPaused());
    EXPECT_FALSE(player.isPlaying());
    // Compared exactly, because a paused clock must not advance at all, however many frames pass.
    EXPECT_EQ(player.time(), pausedAt);
    EXPECT_EQ(player.frame(), pausedFrame);
    // The picture has to stand still as well as the reported numbers.
    EXPECT_EQ(BarX(player.texture()->image()), bar);

    player.Play();
    ASSERT_TRUE(RunUntilEvent("loop"));
    EXPECT_EQ(recorder.Count("started"), 1) << "resuming is not a new start";
    // One second of video plus the half second paused gives 1.5. Pausing and resuming add their
    // own rounding to frames, hence the wider tolerance.
    EXPECT_NEAR(recorder.TimeOf("loop") - recorder.TimeOf("started"), 1.5f, world.step() * 2.5f);
}

TEST_F(VideoPlayerTest, PlaybackSpeedScalesThePlayingTime) {
    struct Case {
        float speed;
        float seconds;
    };
    // The video lasts one second, so the expected time is 1 / speed: 0.5 s at double speed and 2 s
    // at half speed, both within the default limit of three seconds.
    for (const Case c : {Case{2.0f, 0.5f}, Case{0.5f, 2.0f}}) {
        SCOPED_TRACE(c.speed);
        recorder = {};
        VideoPlayer& player = MakePlayer(TEST_VIDEO_PATH);
        player.SetPlaybackSpeed(c.speed);
        player.Play();
        ASSERT_TRUE(RunUntilEvent("loop"));
        EXPECT_NEAR(recorder.TimeOf("loop") - recorder.TimeOf("started"), c.seconds, world.step() * 1.5f);
        Object::DestroyImmediate(&player.gameObject());
    }
}

TEST_F(VideoPlayerTest, SpeedZeroHoldsTheFirstFrameUntilRaised) {
    VideoPlayer& player = MakePlayer(TEST_VIDEO_PATH);
    player.SetPlaybackSpeed(0.0f);
    player.Play();
    // Longer than the whole video, so a clock that moved at all normally would have reached the
    // loop point by now.
    world.Seconds(1.5f);
    EXPECT_EQ(recorder.Count("started"), 1);
    EXPECT_EQ(recorder.Count("loop"), 0);
    EXPECT_EQ(player.frame(), 0);
    // Speed zero is not a pause: the player still counts as playing and moves on as soon as the
    // speed is raised.
    EXPECT_TRUE(player.isPlaying());
    player.SetPlaybackSpeed(1.0f);
    // Timing runs from here and not from the start event, so the full second must still be ahead
    // when the speed rises.
    const float raised = Time::unscaledTime;
    ASSERT_TRUE(RunUntilEvent("loop"));
    EXPECT_NEAR(recorder.TimeOf("loop") - raised, 1.0f, world.step() * 1.5f);
}

TEST_F(VideoPlayerTest, TheVideoClockRunsInRealTimeWhateverTheTimeScale) {
    VideoPlayer& player = MakePlayer(TEST_VIDEO_PATH);
    // Stops scaled time, which the recorder's unscaled stamps do not follow.
    Time::timeScale = 0.0f;
    player.Play();
    // Seventy frames have to cover the preparation and the whole second of video.
    world.Frame(70);  // Seconds() counts scaled time, which stands still
    EXPECT_EQ(recorder.Count("loop"), 1);
    EXPECT_NEAR(recorder.TimeOf("loop") - recorder.TimeOf("started"), 1.0f, world.step() * 1.5f);
}

TEST_F(VideoPlayerTest, DirectAudioPlaysInStepWithTheVideoAndFollowsTrackVolumeAndMute) {
    Mixer& mixer = AudioDevice::mixer();
    VideoPlayer& player = MakePlayer(TEST_VIDEO_PATH);
    player.Play();
    ASSERT_TRUE(RunUntilEvent("started"));
    EXPECT_EQ(player.audioTrackCount(), 1);
    // The one audio track occupies one voice in the mixer, which is how the test follows the sound
    // from outside the player.
    ASSERT_EQ(mixer.VoiceCount(), 1);
    world.Seconds(0.4f);

    // Mixes 2048 stereo frames, so 4096 samples, and returns their root mean square. This is not a
    // passive reading: each call moves the voices forward by the amount it mixed.
    auto loudness = [&] {
        std::vector<float> out(2 * 2048);
        mixer.Mix(out.data(), 2048);
        double sum = 0.0;
        for (float s : out) sum += double(s) * s;
        return std::sqrt(sum / double(out.size()));
    };
    // A sine of amplitude 0.5 has a root mean square of about 0.354, so 0.2 leaves a clear margin
    // while silence stays below 1e-4.
    EXPECT_GT(loudness(), 0.2) << "the 440 Hz tone at amplitude 0.5";
    player.SetDirectAudioVolume(0, 0.0f);
    EXPECT_LT(loudness(), 1e-4);
    // The volume goes back up before muting, so the silence that follows is due to the mute alone.
    player.SetDirectAudioVolume(0, 1.0f);
    player.SetDirectAudioMute(0, true);
    EXPECT_LT(loudness(), 1e-4);
    // Unmuted again, so the next silent reading can come only from the pause.
    player.SetDirectAudioMute(0, false);

    // Mixing moved the voice ahead of the video; the next frame seeks it back into step.
    player.Pause();
    // A frame runs between the pause and the measurement, and again after resuming, so the player
    // can pass its state on to the voice.
    world.Frame();
    EXPECT_LT(loudness(), 1e-4) << "paused with the video";
    player.Play();
    world.Frame();
    EXPECT_GT(loudness(), 0.2);
    ASSERT_TRUE(RunUntilEvent("loop"));
    EXPECT_EQ(mixer.VoiceCount(), 0) << "the sound ends with the video";

    // Without this, the first player's "started" would satisfy the wait below at once.
    recorder = {};
    VideoPlayer& silent = MakePlayer(TEST_VIDEO_PATH);
    silent.audioOutputMode = VideoAudioOutputMode::None;
    silent.Play();
    ASSERT_TRUE(RunUntilEvent("started"));
    EXPECT_EQ(silent.audioTrackCount(), 0);
    // The first player's voice ended with its video, so a count of zero means the silent player
    // added none.
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST_F(VideoPlayerTest, ALoopPointListenerCanChainTheNextVideoAndDestroyThePlayer) {
    VideoPlayer& player = MakePlayer(TEST_VIDEO_PATH);
    const std::string second = (dir_ / "second.mp4").string();
    fs::copy_file(TEST_VIDEO_PATH, second);
    // Captured by reference together with the second path; both locals live until the last frame
    // of the test has run.
    int loops = 0;
    player.loopPointReached.AddListener([&](VideoPlayer* p) {
        // The first loop point changes the source and calls Play from inside the player's own
        // event, and the second destroys the object that is raising it. The player has to cope
        // with both while it is still notifying.
        if (++loops == 1) {
            p->SetUrl(second);
            p->Play();
        } else {
            Object::Destroy(&p->gameObject());
        }
    });
    player.Play();
    ASSERT_TRUE(RunUntilEvent("loop", 2));
    // Changing the source prepares and starts again, so the second video repeats the full sequence
    // of events.
    EXPECT_EQ(recorder.names,
              (std::vector<std::string>{"prepared", "started", "loop", "prepared", "started", "loop"}));
    // Destruction requested in a listener is given a few frames to finish before the world is
    // searched.
    world.Frame(3);
    EXPECT_EQ(Object::FindObjectOfType<VideoPlayer>(), nullptr);
}

TEST_F(VideoPlayerTest, PlayOnAwakeWaitsForTheFirstSourceAssigned) {
    GameObject& object = world.Create("Panel");
    // Made directly and not through MakePlayer, which would switch play on awake off. The object
    // is already active, so it wakes without a source.
    VideoPlayer& player = object.AddComponent<VideoPlayer>();
    recorder.Attach(player);
    world.Seconds(0.5f);
    EXPECT_TRUE(recorder.names.empty()) << "no source yet is not an error";
    EXPECT_FALSE(player.isPlaying());
    player.SetUrl("file://" + std::string(TEST_VIDEO_PATH));
    // Speed zero keeps the video on its first frame, so the frame check below does not depend on
    // how far the clock ran.
    player.SetPlaybackSpeed(0.0f);
    // Play is never called here; assigning the source is enough for the pending start to happen in
    // the next frame.
    world.Frame();
    EXPECT_EQ(recorder.names, (std::vector<std::string>{"prepared", "started"}));
    EXPECT_EQ(player.frame(), 0);
}

TEST_F(VideoPlayerTest, SceneDataConfiguresAPlayerAndBindsItsEvents) {
    fs::copy_file(TEST_VIDEO_PATH, dir_ / "intro.mp4");
    // The clip in the scene text is given as a relative name, so the data root must point at the
    // folder with the copy before the template is loaded.
    data::AssetLoaders::SetDataRoot(dir_.string());
    // The scene sets looping and speed 2 and binds the loop point to the player's own Stop. At
    // that speed the second of video takes 0.5 s, which the timing check expects.
    const std::string text =
        R"({"name": "Splash", "id": "screen", "components": [{"type": "engine.VideoPlayer",
        "fields": {"clip": {"asset": "intro.mp4"}, "isLooping": true, "playbackSpeed": 2, "renderMode": "APIOnly",
                   "audioOutputMode": "None", "aspectRatio": "FitInside",
                   "loopPointReached": [{"target": {"ref": "screen/engine.VideoPlayer"}, "method": "Stop"}]}}]})";
    std::string error;
    auto templ = data::SceneLoader::LoadTemplateFromText(text, "Splash.template", error);
    // Stops the test with the loader's message, since the next line dereferences the template.
    ASSERT_TRUE(templ) << error;
    GameObject& object = Object::Instantiate(templ->root());
    VideoPlayer& player = *object.GetComponent<VideoPlayer>();
    EXPECT_EQ(player.source(), VideoSource::VideoClip);
    // No frame has run since the object was created, so the events of the automatic start are
    // still to come.
    recorder.Attach(player);
    ASSERT_TRUE(RunUntilEvent("loop")) << "plays on awake";
    EXPECT_NEAR(recorder.TimeOf("loop") - recorder.TimeOf("started"), 0.5f, world.step() * 1.5f);
    EXPECT_FALSE(player.isPlaying()) << "the bound Stop ends the loop";
    // Stop also gives up the prepared state, unlike reaching the end, which keeps it.
    EXPECT_FALSE(player.isPrepared());
    EXPECT_EQ(player.audioTrackCount(), 0);
}

TEST_F(VideoPlayerTest, TheFarPlaneDrawsBehindTheSceneAndTheNearPlaneInFront) {
    // The screen takes the video's size, so screen pixels and video pixels coincide.
    Screen::width = VIDEO_WIDTH;
    Screen::height = VIDEO_HEIGHT;
    GameObject& cameraObject = world.Create("Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    // The orthographic size is half the visible height: 1.2 units over 120 pixels.
    camera.orthographicSize = 0.6f;  // 100 pixels per unit on the 120-pixel screen
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    Texture2D white(Image(20, 20, ImageFormat::RGBA32, {255, 255, 255, 255}));
    Sprite& sprite = Sprite::Create(white, {0, 0, 20, 20}, {0.5f, 0.5f}, 100.0f);
    GameObject& spriteObject = world.Create("Sprite");
    // An offset of 0.3 units is 30 pixels from the centre (80, 60). The 20-pixel sprite then
    // covers x 100..120 and y 80..100.
    spriteObject.transform().SetPosition({0.3f, 0.3f, 0});  // pixel (110, 90), over the red half
    spriteObject.AddComponent<SpriteRenderer>().SetSprite(&sprite);

    struct Case {
        VideoRenderMode mode;
        Color32 atSprite;
    };
    // At the sprite's pixel the far plane leaves the sprite's white visible, while the near plane
    // covers it with the red of the video.
    for (const Case c : {Case{VideoRenderMode::CameraFarPlane, {255, 255, 255, 255}},
                         Case{VideoRenderMode::CameraNearPlane, RED}}) {
        SCOPED_TRACE(int(c.mode));
        VideoPlayer& player = MakePlayer(TEST_VIDEO_PATH, c.mode);
        player.targetCamera = &camera;
        player.Prepare();
        world.Frame();
        EXPECT_TRUE(Near(Graphics::frame().GetPixel(110, 90), c.atSprite));
        // No sprite lies here, so both modes must show the video's blue lower half.
        EXPECT_TRUE(Near(Graphics::frame().GetPixel(100, 10), BLUE));
        Object::DestroyImmediate(&player.gameObject());
    }
    // With the last player destroyed, a new frame must show the camera's black background again
    // and not a leftover picture.
    world.Frame();
    EXPECT_TRUE(Near(Graphics::frame().GetPixel(100, 10), {0, 0, 0, 255})) << "no player, no plane";
}

}  // namespace
}  // namespace engine
