/*
 * Checks how an audio source's play, pause, stop and clip changes show up in its position and in
 * the shared mixer's voice count. The device is opened muted, so playback follows the world's 0.1
 * s frames and the expected positions can be worked out from frame counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/testing/World.h"

using engine::AudioClip;
using engine::AudioData;
using engine::AudioSource;

namespace {
struct AudioSourceTest : ::testing::Test {
    // As a member, the world exists before the constructor body opens the device and is destroyed
    // after the destructor body closes it.
    engine::testing::World world{0.1f};
    AudioSourceTest() { engine::AudioDevice::Open(true); }
    ~AudioSourceTest() override { engine::AudioDevice::Close(); }

    AudioClip& Clip(float seconds) {
        auto data = std::make_shared<AudioData>();
        data->channels = 1;
        data->frequency = 1000;
        data->samples.assign(size_t(seconds * 1000), 0.25f);
        return engine::NewObject<AudioClip>(data, "tone");
    }
    AudioSource& Source(AudioClip& clip) {
        auto& object = world.Create("Speaker");
        // The object stays inactive until playOnAwake is cleared and the clip is set; activating
        // it earlier could start playback by itself.
        object.SetActive(false);
        auto& source = object.AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.SetClip(&clip);
        object.SetActive(true);
        return source;
    }
};
}  // namespace

TEST_F(AudioSourceTest, IsPlayingEndsAfterTheClipLengthInGameTime) {
    AudioSource& source = Source(Clip(0.35f));
    source.Play();
    // Three frames reach 0.3 s, inside the 0.35 s clip; two more reach 0.5 s, past its end.
    world.Frame(3);
    EXPECT_TRUE(source.isPlaying());
    world.Frame(2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayAfterPauseResumesWhereItPausedAndPlayWhilePlayingRestarts) {
    AudioSource& source = Source(Clip(2.0f));
    source.Play();
    world.Frame(5);
    source.Pause();
    float at = source.time();
    EXPECT_NEAR(at, 0.5f, 0.02f);
    world.Frame(5);
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_NEAR(source.time(), at, 0.02f) << "resumed, not restarted";
    // This moves the position to about 0.7 s, so a value near zero after Play can only come from a
    // restart.
    world.Frame(2);
    source.Play();
    EXPECT_NEAR(source.time(), 0.0f, 0.02f) << "a playing source restarts";
}

TEST_F(AudioSourceTest, AssigningAClipResetsThePositionAndPlayOnAwakeStarts) {
    AudioClip& clip = Clip(1.0f);
    auto& object = world.Create("Auto");
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.SetClip(&clip);
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying()) << "playOnAwake";
    world.Frame(3);
    // Assigning the very same clip still stops playback and rewinds from about 0.3 s.
    source.SetClip(&clip);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, StopEndsOneShotsAndDestroyingTheSourceSilencesIt) {
    AudioSource& source = Source(Clip(1.0f));
    source.PlayOneShot(&Clip(1.0f));
    source.PlayOneShot(&Clip(1.0f));
    // One-shots do not replace one another: each holds a mixer voice of its own.
    EXPECT_EQ(engine::AudioDevice::mixer().VoiceCount(), 2);
    source.Stop();
    EXPECT_EQ(engine::AudioDevice::mixer().VoiceCount(), 0);
    source.PlayOneShot(&Clip(1.0f));
    // Immediate destruction lets the voice count be checked without running another frame.
    engine::Object::DestroyImmediate(&source.gameObject());
    EXPECT_EQ(engine::AudioDevice::mixer().VoiceCount(), 0);
}
