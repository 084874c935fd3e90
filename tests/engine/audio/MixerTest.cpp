/*
 * Checks the mixer's arithmetic sample by sample, with no device involved. Voices are moved in two
 * ways, by Mix, which also renders interleaved stereo output, and by Advance, which takes seconds;
 * the tests expect both to honour pitch, pause and looping alike. Synthetic clips make the output
 * readable: a ramp reveals the position, a constant reveals the gain and whether the voice is
 * still alive.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

constexpr int RATE = 48000;

std::shared_ptr<const AudioData> Clip(std::vector<float> samples, int channels = 1, int frequency = RATE) {
    auto clip = std::make_shared<AudioData>();
    clip->samples = std::move(samples);
    clip->channels = channels;
    clip->frequency = frequency;
    return clip;
}

// Sample i is i / 1000: the value heard tells where in the clip the voice is.
std::shared_ptr<const AudioData> Ramp(int frames) {
    std::vector<float> samples(std::size_t(frames), 0.0f);
    for (int i = 0; i < frames; ++i) samples[std::size_t(i)] = float(i) / 1000.0f;
    return Clip(std::move(samples));
}

std::shared_ptr<const AudioData> Constant(float value, int frames, int frequency = RATE) {
    return Clip(std::vector<float>(std::size_t(frames), value), 1, frequency);
}

std::vector<float> MixFrames(Mixer& mixer, int frames) {
    // The 99 filler cannot come out of a clipped mix, so a sample that Mix fails to write stands
    // out.
    std::vector<float> out(std::size_t(frames) * Mixer::CHANNELS, 99.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(MixerTest, OverlappingOneShotsFollowTheirSourcesLivePitchAndVolume) {
    Mixer mixer(RATE);
    auto source = std::make_shared<MixerSourceState>();
    // The voice shares the source state by pointer, so later changes to pitch, volume or mute
    // reach voices that are already playing.
    const int ramp = mixer.Play(Ramp(1000), {.source = source});
    MixFrames(mixer, 100);
    const int shot = mixer.Play(Constant(0.1f, 150), {.volume = 0.5f, .source = source});

    source->pitch = 2.0f;
    std::vector<float> out = MixFrames(mixer, 100);
    // Both voices now run twice as fast: the ramp reads frame 100 + 2f; the 150-frame one-shot
    // (0.1 at volume 0.5) is used up after 75 output frames.
    for (int f = 0; f < 100; ++f) {
        const float expected = float(100 + 2 * f) / 1000.0f + (f < 75 ? 0.05f : 0.0f);
        ASSERT_NEAR(out[2 * f], expected, 1e-5f) << "frame " << f;
        ASSERT_NEAR(out[2 * f + 1], expected, 1e-5f) << "frame " << f;
    }
    EXPECT_FALSE(mixer.HasVoice(shot));
    EXPECT_TRUE(mixer.IsPlaying(ramp));

    source->pitch = 1.0f;
    source->volume = 0.5f;
    out = MixFrames(mixer, 1);
    // The ramp has read 100 frames at pitch 1 and 200 at pitch 2, so it now stands at frame 300.
    // This frame and the muted one below take it to 302.
    EXPECT_NEAR(out[0], 0.5f * 300.0f / 1000.0f, 1e-5f);
    source->mute = true;
    out = MixFrames(mixer, 1);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_NEAR(mixer.Position(ramp), 302.0 / RATE, 1e-9) << "a muted voice keeps advancing";

    mixer.StopAllOfSource(source->id);
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST(MixerTest, ResamplesByLinearInterpolation) {
    Mixer mixer(RATE);
    // A 24 kHz clip at pitch 1 advances half a source frame per output frame.
    mixer.Play(Clip({0.0f, 0.4f, 0.8f}, 1, RATE / 2));
    std::vector<float> out = MixFrames(mixer, 6);
    const float expected[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.8f};
    for (int f = 0; f < 6; ++f) EXPECT_NEAR(out[2 * f], expected[f], 1e-6f) << f;
    EXPECT_EQ(mixer.VoiceCount(), 0);
    EXPECT_EQ(MixFrames(mixer, 1)[0], 0.0f) << "the buffer is overwritten, not accumulated";
}

TEST(MixerTest, StereoPanAndMasterVolumeScaleTheChannels) {
    Mixer mixer(RATE);
    // Two interleaved frames of left 0.4 and right 0.8. Pan 0.5 halves the left channel and leaves
    // the right one whole; the master volume then halves both.
    mixer.Play(Clip({0.4f, 0.8f, 0.4f, 0.8f}, 2), {.pan = 0.5f});
    mixer.SetMasterVolume(0.5f);
    std::vector<float> out = MixFrames(mixer, 1);
    EXPECT_NEAR(out[0], 0.4f * 0.5f * 0.5f, 1e-6f);
    EXPECT_NEAR(out[1], 0.8f * 0.5f, 1e-6f);
    // The right channel would sum to 0.8 * 0.5 + 0.9 * 4 = 4.0, as the new voice skips the master
    // volume.
    mixer.Play(Constant(0.9f, 10), {.volume = 4.0f, .ignoreListenerVolume = true});
    out = MixFrames(mixer, 1);
    EXPECT_EQ(out[1], 1.0f) << "the sum is clipped";
}

TEST(MixerTest, PausedVoiceKeepsItsPositionUntilResumed) {
    Mixer mixer(RATE);
    const int id = mixer.Play(Constant(0.5f, RATE));
    MixFrames(mixer, RATE / 4);
    EXPECT_NEAR(mixer.Position(id), 0.25, 1e-9);

    mixer.SetPaused(id, true);
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_TRUE(mixer.IsPaused(id));
    EXPECT_EQ(MixFrames(mixer, 100)[0], 0.0f);
    // Two seconds exceed the 0.75 s left in the clip, so a pause that Advance ignored would end
    // the voice here.
    mixer.Advance(2.0);
    EXPECT_NEAR(mixer.Position(id), 0.25, 1e-9);

    mixer.SetPaused(id, false);
    mixer.Advance(0.25);
    EXPECT_NEAR(mixer.Position(id), 0.5, 1e-9);
    EXPECT_EQ(MixFrames(mixer, 1)[0], 0.5f);
}

TEST(MixerTest, GlobalPauseFreezesAllButVoicesThatIgnoreIt) {
    Mixer mixer(RATE);
    const int normal = mixer.Play(Constant(0.25f, RATE));
    const int menu = mixer.Play(Constant(0.5f, RATE), {.ignoreListenerPause = true});
    mixer.SetGlobalPause(true);
    EXPECT_EQ(MixFrames(mixer, 10)[0], 0.5f);
    mixer.Advance(0.5);
    EXPECT_EQ(mixer.Position(normal), 0.0);
    EXPECT_TRUE(mixer.IsPlaying(normal)) << "a voice under the global pause still counts as playing";
    // The menu voice moved by 10 mixed frames and then by half a second; both ways of moving add
    // up on one position.
    EXPECT_NEAR(mixer.Position(menu), 0.5 + 10.0 / RATE, 1e-9);
    mixer.SetGlobalPause(false);
    EXPECT_EQ(MixFrames(mixer, 1)[0], 0.75f);
}

TEST(MixerTest, LoopingVoiceWrapsAndOneShotEndsAfterItsLength) {
    Mixer mixer(RATE);
    const int loop = mixer.Play(Ramp(100), {.loop = true});
    // Two and a half laps of the 100-frame clip: output frame 100 reads sample 0 again, frame 249
    // reads sample 49, and the voice stops at 50.
    std::vector<float> out = MixFrames(mixer, 250);
    EXPECT_NEAR(out[2 * 99], 0.099f, 1e-6f);
    EXPECT_NEAR(out[2 * 100], 0.0f, 1e-6f);
    EXPECT_NEAR(out[2 * 249], 0.049f, 1e-6f);
    EXPECT_NEAR(mixer.Position(loop), 50.0 / RATE, 1e-9);
    // Exactly ten laps, so the position comes back to frame 50.
    mixer.Advance(10.0 * 100 / RATE);
    EXPECT_NEAR(mixer.Position(loop), 50.0 / RATE, 1e-9);
    // With looping off, the voice has only its last 50 frames to play and ends during the first
    // Advance below.
    mixer.SetLoop(loop, false);

    // Game time with the null device: 60 steps of 1/60 s make one second.
    const int shot = mixer.Play(Constant(0.5f, RATE));
    for (int frame = 0; frame < 59; ++frame) mixer.Advance(1.0 / 60.0);
    EXPECT_TRUE(mixer.IsPlaying(shot));
    mixer.Advance(2.0 / 60.0);
    EXPECT_FALSE(mixer.IsPlaying(shot));
    EXPECT_FALSE(mixer.HasVoice(loop));
    // A voice that no longer exists reports position 0 instead of its last one.
    EXPECT_EQ(mixer.Position(shot), 0.0);

    // Advancing honours the source's pitch as mixing does: at pitch 2 a second lasts half as long.
    auto source = std::make_shared<MixerSourceState>();
    source->pitch = 2.0f;
    const int fast = mixer.Play(Constant(0.5f, RATE), {.source = source});
    // 0.49 s at pitch 2 uses 0.98 s of the one-second clip; the next 0.02 s brings it to 1.02 s.
    mixer.Advance(0.49);
    EXPECT_TRUE(mixer.IsPlaying(fast));
    mixer.Advance(0.02);
    EXPECT_FALSE(mixer.IsPlaying(fast));
}

TEST(MixerTest, SeekAndStartTimeMoveTheVoice) {
    Mixer mixer(RATE);
    const int id = mixer.Play(Ramp(1000), {.startTime = 500.0 / RATE});
    EXPECT_NEAR(MixFrames(mixer, 1)[0], 0.5f, 1e-6f);
    mixer.Seek(id, 100.0 / RATE);
    EXPECT_NEAR(MixFrames(mixer, 1)[0], 0.1f, 1e-6f);
    // Far past the 1000-frame clip. The voice stays until the next mix, which yields silence and
    // then drops it.
    mixer.Seek(id, 5.0);
    EXPECT_TRUE(mixer.HasVoice(id)) << "a seek never removes the voice under its caller";
    EXPECT_EQ(MixFrames(mixer, 1)[0], 0.0f);
    EXPECT_FALSE(mixer.HasVoice(id));

    // A negative pitch walks backwards from the start time: frames 10, 9, 8. Index 4 is the left
    // sample of the third output frame.
    const int reverse = mixer.Play(Ramp(1000), {.pitch = -1.0f, .startTime = 10.0 / RATE});
    std::vector<float> out = MixFrames(mixer, 3);
    EXPECT_NEAR(out[0], 0.010f, 1e-6f);
    EXPECT_NEAR(out[4], 0.008f, 1e-6f);
    EXPECT_TRUE(mixer.HasVoice(reverse));
    EXPECT_EQ(mixer.Play(nullptr), 0);
}

}  // namespace
}  // namespace engine
