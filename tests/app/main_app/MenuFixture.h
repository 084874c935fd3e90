/*
 * Builds the common ground for the menu tests on top of the shell fixture: one scene file per
 * name, a dictionary from names to build indexes, an open audio device and an audio handler
 * attached to the hub. The constructor ends with one frame and then clears the counter and the
 * event queue, so tests begin without traces of the set-up. Helpers turn the global mixer, scene
 * manager and event queue into plain values that can be compared directly.
 */
#pragma once
// The shell fixture's hub and curtain, with the app's full build list (plus a 3D game scene),
// an effects player and helpers to read the analytics queue.
#include <string>
#include <vector>

#include "app/YolBase/Core/Scripts/GameSequenceHandler.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "tests/app/Zavrin/ShellFixture.h"

namespace menutest {

using Zavrin::Modules::AudioHandler::CommonSound;
using Zavrin::Modules::Firebase::Analytics::AnalyticsEvent;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;

// The position is the build index, counted from 0, so SelectionScene is 2 and GameScene is 4.
// Inserting a name in the middle shifts the numbers that tests pass to LoadScene.
inline const std::vector<std::string> SCENES = {"SplashScene",       "HomeScene",  "SelectionScene",
                                                "SubSelectionScene", "GameScene",  "ReservedScene",
                                                "MoreAppsScene",     "Cake3DScene"};

struct MenuFixture : shelltest::ShellFixture {
    Zavrin::Modules::AudioHandler::AudioHandler* audio = nullptr;
    engine::AudioClip* click = nullptr;

    MenuFixture() {
        std::vector<std::string> paths;
        for (const std::string& name : SCENES) {
            paths.push_back("scenes/" + name + ".scene");
            // Gives each scene a single named object, for example [{"name": "InHomeScene"}]. A
            // derived fixture can write the same path again to supply real content.
            WriteScene(paths.back(), R"([{"name": "In)" + name + R"("}])");
        }
        engine::SceneManager::SetBuildList(paths);
        // The dictionary is static and may hold entries from an earlier test, so it is emptied
        // before being filled in the same order as the build list.
        PluginManager::SceneDictionary.clear();
        for (size_t i = 0; i < SCENES.size(); ++i) PluginManager::SceneDictionary[SCENES[i]] = int(i);

        engine::AudioDevice::Open(true);
        auto data = std::make_shared<engine::AudioData>();
        data->frequency = 1000;
        // 2000 samples at a frequency of 1000 last two seconds for a single channel, so a sound
        // just started is still playing when the voices are counted.
        data->samples.assign(2000, 0.25f);
        click = &engine::NewObject<engine::AudioClip>(data, "click");
        engine::GameObject& hubObject = hub->gameObject();
        // Both sources are on the object before the handler is added, so they are there for it
        // from the start. Turning playOnAwake off keeps them from starting by themselves and
        // adding voices.
        hubObject.AddComponent<engine::AudioSource>().playOnAwake = false;
        hubObject.AddComponent<engine::AudioSource>().playOnAwake = false;
        audio = &hubObject.AddComponent<Zavrin::Modules::AudioHandler::AudioHandler>();
        hub->_audioHandler = audio;
        // Lets start-up code run first. Clearing the queue before this frame would leave any
        // start-up events in it.
        world.Frame();
        YolBase::Core::Scripts::GameSequenceHandler::rateUsCounter = 0;
        AnalyticsHandler::EventQueue.clear();
    }
    // Runs before the base destructor, so the device is closed while the shell fixture's world
    // still exists.
    ~MenuFixture() override { engine::AudioDevice::Close(); }

    // Only `sound` has a clip, so a voice on the effects source means that sound played.
    void OnlySound(CommonSound sound) { audio->commonSounds = {{sound, click}}; }
    // Counts voices across the whole mixer, music included, so a count of 1 speaks for an effect
    // only if no music is playing.
    static int Voices() { return engine::AudioDevice::mixer().VoiceCount(); }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    // Returns copies in queue order, which stay valid after the queue is cleared.
    static std::vector<AnalyticsEvent> Events(const std::string& name) {
        std::vector<AnalyticsEvent> found;
        for (const auto& event : AnalyticsHandler::EventQueue)
            if (event.EventName == name) found.push_back(event);
        return found;
    }
    // The only parameter of the only event of that name, as "name=value".
    static std::string OnlyParameter(const std::string& eventName) {
        auto events = Events(eventName);
        // A mismatch returns text such as "<2 events>" so that the failed comparison shows the
        // count. One event with the wrong number of parameters gives "<1 events>".
        if (events.size() != 1 || events[0].Parameters.size() != 1)
            return "<" + std::to_string(events.size()) + " events>";
        const auto& p = events[0].Parameters[0];
        // Yields null when the value is not a string, and the result then ends in "<number>".
        const auto* text = std::get_if<std::string>(&p.value());
        return p.name() + "=" + (text ? *text : std::string("<number>"));
    }

    engine::Button& MakeButton(const std::string& name) {
        engine::GameObject& object = world.Create(name);
        return object.AddComponent<engine::Button>();
    }
};

}  // namespace menutest
