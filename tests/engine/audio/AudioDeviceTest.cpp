/*
 * Checks how the process-wide audio device settles on a backend and what then moves the voices in
 * its mixer. The tests open the device through static calls, play generated clips on the shared
 * mixer and read voice state back. On the null device the time passed to Update moves voices; on a
 * real one the consumed samples do. The fixture resets the engine's statics around a test and
 * collects warnings, which separates a reported fallback from a requested mute.
 */
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"

namespace engine {
namespace {

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Statics::ResetAll();
        Log::SetStderrEnabled(false);
        sink_ = Log::AddSink([this](LogType type, const std::string& message) {
            if (type == LogType::Warning) warnings_.push_back(message);
        });
    }
    void TearDown() override {
        AudioDevice::Close();
        Statics::ResetAll();
        // The sink's lambda captures this fixture, so it has to be gone before the fixture is
        // destroyed.
        Log::RemoveSink(sink_);
        Log::SetStderrEnabled(true);
        // The environment belongs to the whole process; a driver name left here would steer the
        // device opened by a later test.
        unsetenv("SDL_AUDIODRIVER");
    }

    std::shared_ptr<const AudioData> Seconds(double seconds) {
        auto clip = std::make_shared<AudioData>();
        clip->frequency = 8000;
        clip->samples.assign(std::size_t(seconds * clip->frequency), 0.1f);
        return clip;
    }

    int sink_ = 0;
    std::vector<std::string> warnings_;
};

TEST_F(AudioDeviceTest, UnavailableDeviceFallsBackToTheNullDeviceWithOneWarning) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    EXPECT_FALSE(AudioDevice::Open(false));
    EXPECT_TRUE(AudioDevice::isOpen());
    EXPECT_FALSE(AudioDevice::usesRealDevice());
    EXPECT_FALSE(AudioDevice::fallbackReason().empty());
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("No audio device"), std::string::npos) << warnings_[0];

    // The null device runs on frame time: the voice lives exactly its clip's length.
    const int id = AudioDevice::mixer().Play(Seconds(0.5));
    // 29 frames make 0.483 s, just short of the 0.5 s clip. The double step below reaches 31/60 =
    // 0.517 s, so neither check sits on the exact end, where rounding could decide.
    for (int frame = 0; frame < 29; ++frame) AudioDevice::Update(1.0 / 60.0);
    EXPECT_TRUE(AudioDevice::mixer().IsPlaying(id));
    AudioDevice::Update(2.0 / 60.0);
    EXPECT_FALSE(AudioDevice::mixer().IsPlaying(id));
}

TEST_F(AudioDeviceTest, MuteOpensTheNullDeviceQuietly) {
    EXPECT_FALSE(AudioDevice::Open(true));
    EXPECT_TRUE(AudioDevice::isOpen());
    EXPECT_FALSE(AudioDevice::usesRealDevice());
    EXPECT_TRUE(AudioDevice::fallbackReason().empty());
    EXPECT_TRUE(warnings_.empty());
    const int id = AudioDevice::mixer().Play(Seconds(1.0));
    AudioDevice::Update(0.25);
    EXPECT_NEAR(AudioDevice::mixer().Position(id), 0.25, 1e-9);
}

TEST_F(AudioDeviceTest, RealDeviceAdvancesVoicesByConsumedSamplesNotFrameTime) {
    // SDL's dummy driver pulls samples on its own thread at the device rate.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!AudioDevice::Open(false))
        GTEST_SKIP() << "SDL dummy audio unavailable: " << AudioDevice::fallbackReason();
    EXPECT_TRUE(AudioDevice::usesRealDevice());
    Mixer& mixer = AudioDevice::mixer();
    const int id = mixer.Play(Seconds(10.0));
    // If frame time moved voices, this would put the position at 5.0. The bound of 1.0 leaves room
    // for samples the driver thread may already have pulled.
    AudioDevice::Update(5.0);
    EXPECT_LT(mixer.Position(id), 1.0) << "Update must not move voices while a device consumes samples";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer.Position(id) == 0.0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(mixer.Position(id), 0.0);
    AudioDevice::Close();
    EXPECT_FALSE(AudioDevice::usesRealDevice());
    EXPECT_TRUE(mixer.HasVoice(id)) << "voices survive closing the device";
}

}  // namespace
}  // namespace engine
