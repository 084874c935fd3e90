/*
 * Exercises AudioHandler and the stored music and sound switches that gate it. Build adds the
 * audio sources and then the handler, and one frame lets the handler take the first source for
 * music and the second for effects. What is audible is read from the mixer's voice count, since
 * several effects can overlap on one source. The remaining tests cover the hub's forwarding calls,
 * how the switches are stored, and loading the sound list from scene data.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"
#include "app/Zavrin/Modules/Preferences/PreferencesHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/World.h"

using Zavrin::PreferencesHandler;
using Zavrin::PrefsAttribute;
using Zavrin::Modules::AudioHandler::AudioHandler;
using Zavrin::Modules::AudioHandler::CommonSound;

namespace {

struct AudioHandlerTest : ::testing::Test {
    // Has to be declared before object, because members are initialised in order of declaration
    // and the next initialiser calls world.Create.
    engine::testing::World world{0.05f};
    engine::GameObject& object = world.Create("Hub");
    engine::AudioSource* music = nullptr;
    engine::AudioSource* effects = nullptr;
    AudioHandler* audio = nullptr;
    engine::AudioClip& tune = Clip(10.0f);
    engine::AudioClip& click = Clip(2.0f);

    AudioHandlerTest() { engine::AudioDevice::Open(true); }
    ~AudioHandlerTest() override { engine::AudioDevice::Close(); }

    // Makes a constant tone at 1000 samples per second, so 2 seconds is 2000 samples. The lengths
    // matter: tests rely on a clip outlasting the fades they apply to it.
    engine::AudioClip& Clip(float seconds) {
        auto data = std::make_shared<engine::AudioData>();
        data->frequency = 1000;
        data->samples.assign(size_t(seconds * 1000), 0.25f);
        return engine::NewObject<engine::AudioClip>(data, "tone");
    }

    // Sources go in before the handler, which picks them by component order. playOnAwake is turned
    // off so that nothing plays until a test asks. With fewer than two sources, music and effects
    // stay null.
    void Build(int sources) {
        for (int i = 0; i < sources; ++i) object.AddComponent<engine::AudioSource>().playOnAwake = false;
        audio = &object.AddComponent<AudioHandler>();
        audio->commonSounds = {{CommonSound::MainAppBgMusic, &tune}, {CommonSound::ButtonClick, &click}};
        world.Frame();
        music = audio->bgAudioSource();
        effects = audio->soundsAudioSource();
    }

    // Counts every voice in the mixer, music included, so the tests read it while no music is
    // playing.
    static int Voices() { return engine::AudioDevice::mixer().VoiceCount(); }
};

}  // namespace

TEST_F(AudioHandlerTest, TheFirstSourcePlaysMusicAtItsVolumeAndTheSecondEffects) {
    Build(2);
    auto sources = object.GetComponents<engine::AudioSource>();
    EXPECT_EQ(music, sources[0]);
    EXPECT_EQ(effects, sources[1]);
    EXPECT_FLOAT_EQ(music->volume(), 0.85f);
    audio->PlayDefaultBgMusic();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip().get(), &tune);
    EXPECT_EQ(audio->GetCommonAudioClip(CommonSound::Error), nullptr) << "a name without a pair has no clip";
}

TEST_F(AudioHandlerTest, SoundsOffSilencesEveryPlayButStopStillActs) {
    Build(2);
    audio->PlaySound(&click);
    audio->PlaySound(&click);
    EXPECT_EQ(Voices(), 2) << "effects overlap";
    // The switch stops new plays only: the two running voices go on, and none of the three ways of
    // playing below adds a third.
    PreferencesHandler::SetPrefValue(PrefsAttribute::SoundsStatus, false);
    audio->PlaySound(&click);
    audio->PlaySoundWithVariation(&click);
    audio->PlaySound(&click, 0.5f);
    EXPECT_EQ(Voices(), 2);
    audio->StopSound();
    EXPECT_EQ(Voices(), 0) << "one stop ends every one-shot";
    // Starting a voice needs the switch on, so it is turned on for one play and off again before
    // the faded stop, which has to work regardless.
    PreferencesHandler::SetPrefValue(PrefsAttribute::SoundsStatus, true);
    audio->PlaySound(&click);
    PreferencesHandler::SetPrefValue(PrefsAttribute::SoundsStatus, false);
    audio->StopSound(0.2f);
    world.Seconds(0.3f);
    EXPECT_EQ(Voices(), 0) << "the faded stop is not gated either";
}

TEST_F(AudioHandlerTest, MusicOffLeavesANewClipWaitingUntilPlayBgMusic) {
    Build(2);
    PreferencesHandler::SetPrefValue(PrefsAttribute::MusicStatus, false);
    audio->PlayDefaultBgMusic();
    EXPECT_EQ(music->clip().get(), &tune);
    EXPECT_FALSE(music->isPlaying());
    // The clip is exchanged whatever the switch says; the switch only decides whether it starts.
    audio->ChangeBgMusic(&click);
    EXPECT_EQ(music->clip().get(), &click);
    EXPECT_FALSE(music->isPlaying());
    audio->PlayBgMusic();
    EXPECT_TRUE(music->isPlaying()) << "PlayBgMusic does not test the switch";
    world.Seconds(0.5f);
    audio->PauseBgMusic();
    // Half a second has been played by now, so a restart would show as a time near 0 and not as
    // the paused position.
    float pausedAt = music->time();
    audio->PlayBgMusic();
    EXPECT_NEAR(music->time(), pausedAt, 1e-3f) << "resumed, not restarted";
}

TEST_F(AudioHandlerTest, APlainEffectAfterAVariedOneHasVolumeAndPitchOne) {
    Build(2);
    // Repeated because volume and pitch may differ from one play to the next. Volume varies
    // downwards only, to 0.65, while pitch may move 0.35 to either side of 1.
    for (int i = 0; i < 20; ++i) {
        audio->PlaySoundWithVariation(&click);
        EXPECT_GE(effects->volume(), 0.65f);
        EXPECT_LE(effects->volume(), 1.0f);
        EXPECT_GE(effects->pitch(), 0.65f);
        EXPECT_LE(effects->pitch(), 1.35f);
    }
    // Both kinds of effect share one source, so a plain play has to reset what the varied one left
    // behind.
    audio->PlaySound(&click);
    EXPECT_FLOAT_EQ(effects->volume(), 1.0f);
    EXPECT_FLOAT_EQ(effects->pitch(), 1.0f);
}

TEST_F(AudioHandlerTest, AFadedStopTakesEffectsStartedDuringItAndThenRestoresTheVolume) {
    Build(2);
    audio->PlaySound(&click);
    audio->StopSound(0.5f);
    // A plain play normally sets the volume to 1, which would make the fading sound jump back to
    // full. During a fade it must leave the volume alone, and the new voice ends with the others.
    audio->PlaySound(&click);
    world.Seconds(0.25f);
    EXPECT_EQ(Voices(), 2);
    EXPECT_LT(effects->volume(), 0.5f) << "the fade keeps hold of the volume";
    world.Seconds(0.3f);
    EXPECT_EQ(Voices(), 0) << "both were stopped with the fade";
    // The source is reused, so without this restore later effects would stay silent.
    EXPECT_FLOAT_EQ(effects->volume(), 1.0f);
    // The new voice is still there a frame later, so the finished fade no longer stops anything.
    audio->PlaySound(&click);
    world.Frame();
    EXPECT_FLOAT_EQ(effects->volume(), 1.0f);
    EXPECT_EQ(Voices(), 1);
}

TEST_F(AudioHandlerTest, FadesRampTheVolumeOverTheirDuration) {
    Build(2);
    // Set by hand to a value other than 1, so that a fade-in which reset the pitch would be
    // noticed.
    effects->SetPitch(0.8f);
    audio->PlaySound(&click, 1.0f);
    EXPECT_FLOAT_EQ(effects->volume(), 0.0f);
    EXPECT_FLOAT_EQ(effects->pitch(), 0.8f) << "the fade-in keeps the pitch";
    world.Seconds(0.5f);
    // Out-quad is 1 - (1 - t)^2, which gives 0.75 at t = 0.5. The tolerance allows for a fade 0.05
    // seconds ahead or behind: 0.7975 or 0.6975.
    EXPECT_NEAR(effects->volume(), 0.75f, 0.06f) << "out-quad: three quarters at half time";
    // In total 1.1 seconds: past the end of the 1 second fade but well inside the 2 second clip,
    // so the voice must still be there.
    world.Seconds(0.6f);
    EXPECT_FLOAT_EQ(effects->volume(), 1.0f);
    EXPECT_EQ(Voices(), 1) << "the clip plays on";

    // Called without a duration, so the built-in one applies and must be over within 0.55 seconds.
    // The music source need not be playing for its volume to move.
    audio->SetBgAudioVolume(0.2f);
    world.Seconds(0.55f);
    EXPECT_FLOAT_EQ(music->volume(), 0.2f);
}

TEST_F(AudioHandlerTest, WithFewerThanTwoSourcesItLogsAndDoesNothing) {
    Build(1);
    EXPECT_TRUE(world.LogContains("error: AudioHandler on \"Hub\" needs two audio sources"));
    audio->PlayDefaultBgMusic();
    audio->PlaySound(&click);
    audio->PlaySound(&click, 0.5f);
    audio->PlaySoundWithVariation(&click);
    audio->StopSound();
    audio->StopSound(0.5f);
    audio->SetBgAudioVolume(0.2f);
    // Gives the faded calls time to run, in case one of them had started a fade on a missing
    // source.
    world.Seconds(0.6f);
    EXPECT_EQ(Voices(), 0);
    EXPECT_EQ(music, nullptr);
}

TEST_F(AudioHandlerTest, TheHubForwardsItsSoundOperations) {
    object.SetActive(false);
    auto& hub = object.AddComponent<PluginManager>();
    object.SetActive(true);
    // The hub was added before the sources and the handler existed, yet after Build's frame it has
    // to hold this very handler.
    Build(2);
    ASSERT_EQ(hub._audioHandler.get(), audio);
    // The hub takes a sound's name and not a clip, so the result depends on the pairs set in
    // Build: ButtonClick has one, ItemPick has none.
    hub.PlaySound(CommonSound::ButtonClick);
    EXPECT_EQ(Voices(), 1);
    hub.PlaySound(CommonSound::ItemPick);
    EXPECT_EQ(Voices(), 1) << "a sound without a pair plays nothing";
    hub.StopSound();
    EXPECT_EQ(Voices(), 0);
    hub.PlayDefaultBgMusic();
    hub.PauseBgMusic();
    EXPECT_FALSE(music->isPlaying());
    hub.PlayBgSound();
    EXPECT_TRUE(music->isPlaying());
    hub.ChangeBgSound(&click);
    EXPECT_EQ(music->clip().get(), &click);
}

TEST(PreferencesHandlerTest, SwitchesDefaultOnAndPersistUnderTheirKeys) {
    engine::testing::World world;
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("music"));
    EXPECT_TRUE(PreferencesHandler::GetStatus(PrefsAttribute::MusicStatus));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("music", -1), 1) << "the default is written on the first read";
    PreferencesHandler::SetPrefValue(PrefsAttribute::SoundsStatus, false);
    // Saved at once: the file has it before any frame ends.
    std::ifstream file(engine::PlayerPrefs::FilePath());
    auto saved = nlohmann::json::parse(file);
    EXPECT_EQ(saved["ints"]["sounds"], 0);
    // Drops the values held in memory, so the reads below have to come from the file. The sounds
    // switch must return as off and not fall back to its default of on.
    engine::PlayerPrefs::Reset();  // as after a restart
    EXPECT_FALSE(PreferencesHandler::GetStatus(PrefsAttribute::SoundsStatus));
    EXPECT_TRUE(PreferencesHandler::GetStatus(PrefsAttribute::MusicStatus));
    // A value that names no switch is refused with an error instead of being read as on by
    // default.
    EXPECT_THROW(PreferencesHandler::GetStatus(PrefsAttribute(2)), engine::ArgumentOutOfRangeError);
}

TEST(AudioHandlerData, SceneDataSetsTheCommonSoundsByName) {
    engine::testing::World world;
    std::string error;
    // The entries give only names, so this checks that each text is turned into its enum value and
    // that the list keeps its order. The component is inspected in the template itself; nothing is
    // placed in the world and no frame runs.
    auto templ = engine::data::SceneLoader::LoadTemplateFromText(R"({"name": "Hub", "components": [
        {"type": "engine.AudioSource"}, {"type": "engine.AudioSource"},
        {"type": "Zavrin.Modules.AudioHandler.AudioHandler", "fields": {"commonSounds": [
            {"name": "InGameBGMusic"}, {"name": "Error"}]}}]})",
                                                                 "Hub", error);
    ASSERT_TRUE(templ) << error;
    auto* audio = templ->root().GetComponent<AudioHandler>();
    ASSERT_NE(audio, nullptr);
    ASSERT_EQ(audio->commonSounds.size(), 2u);
    EXPECT_EQ(audio->commonSounds[0].name, CommonSound::InGameBGMusic);
    EXPECT_EQ(audio->commonSounds[1].name, CommonSound::Error);
}
