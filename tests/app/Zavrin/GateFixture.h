/*
 * Sets up the parental gate for tests: it builds the panel, slots and keypad, wires them to the
 * handlers on the hub object and runs one frame. A test calls Open, enters digits with Type and
 * reads them back with Shown, while granted counts how often the gate let the player through. The
 * audio device is opened first in the constructor and closed in the destructor, so it spans the
 * whole test.
 */
#pragma once
// The hub with a four-slot parental gate (no overlay canvas: panels switch on and off), the audio
// handler with a 3 s prompt, and the device clock pinned in YEAR.
#include <gtest/gtest.h>

#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"
#include "app/Zavrin/Modules/ParentalGate/Scripts/ParentalGateHandler.h"
#include "app/Zavrin/Modules/Preferences/PreferencesHandler.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Time.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/app/Zavrin/ShellFixture.h"

namespace gatetest {

using Zavrin::Modules::AudioHandler::AudioHandler;
using Zavrin::Modules::AudioHandler::CommonSound;
using Zavrin::Modules::ParentalGate::Scripts::ParentalGateHandler;
using Zavrin::Modules::SystemBack::Scripts::SystemBackHandler;

inline constexpr int YEAR = 2026;

struct GateFixture : shelltest::ShellFixture {
    ParentalGateHandler* gate = nullptr;
    AudioHandler* audio = nullptr;
    engine::GameObject* panel = nullptr;
    engine::GameObject* keypad = nullptr;
    engine::GameObject* tick = nullptr;
    std::vector<engine::Text*> slots;
    std::vector<engine::Button*> keys;
    engine::Button* close = nullptr;
    engine::Button* backspace = nullptr;
    // These initializers run before the constructor body, so Clip is called before the audio
    // device is opened. It uses none of the fixture's own fields, which makes that order possible.
    engine::AudioClip& prompt = Clip(3.0f);
    engine::AudioClip& click = Clip(0.1f);
    int granted = 0;

    GateFixture() {
        engine::AudioDevice::Open(true);
        engine::Device::testing::PinClock(engine::DeviceDateTime::FromCivil(YEAR, 6, 1, 12));
        engine::GameObject& hubObject = hub->gameObject();
        // The sources are on the hub object before the AudioHandler is added, and nothing here
        // assigns them to it.
        for (int i = 0; i < 2; ++i) hubObject.AddComponent<engine::AudioSource>().playOnAwake = false;
        audio = &hubObject.AddComponent<AudioHandler>();
        // Both sounds share one clip, so a test cannot tell a click from an error by the clip that
        // plays.
        audio->commonSounds = {{CommonSound::ButtonClick, &click}, {CommonSound::Error, &click}};
        hub->_audioHandler = audio;

        panel = &Ui("Gate", nullptr);
        panel->SetActive(false);
        for (int i = 0; i < 4; ++i) slots.push_back(&Ui("Slot", panel).AddComponent<engine::Text>());
        keypad = &Ui("Keypad", panel);
        // The index in keys is the position on the keypad, not the digit; Type does the
        // conversion.
        for (int i = 0; i < 10; ++i) {
            engine::GameObject& key = Ui("Key", keypad);
            Ui("Label", &key).AddComponent<engine::Text>();
            keys.push_back(&key.AddComponent<engine::Button>());
        }
        backspace = &Ui("Delete", keypad).AddComponent<engine::Button>();
        close = &Ui("Close", panel).AddComponent<engine::Button>();
        tick = &Ui("Tick", panel);
        auto& tickAnimator = tick->AddComponent<engine::Animator>();

        gate = &hubObject.AddComponent<ParentalGateHandler>();
        gate->parentalGate = panel;
        for (auto* slot : slots) gate->inputTexts.emplace_back(slot);
        for (auto* key : keys) gate->inputButtons.emplace_back(key);
        gate->closeButton = close;
        gate->_backSpaceButton = backspace;
        gate->_buttonPanel = keypad;
        gate->_tickAnimation = &tickAnimator;
        gate->_parentalGateAudio = &prompt;
        hub->_parentalGateHandler = gate;
        hubObject.GetComponent<SystemBackHandler>()->_parentalGateHandler = gate;
        world.Frame();
    }
    ~GateFixture() override { engine::AudioDevice::Close(); }

    // At 1000 samples per second, 3 s become 3000 samples and 0.1 s becomes 100.
    engine::AudioClip& Clip(float seconds) {
        auto data = std::make_shared<engine::AudioData>();
        data->frequency = 1000;
        data->samples.assign(size_t(seconds * 1000), 0.25f);
        return engine::NewObject<engine::AudioClip>(data, "tone");
    }
    // A null parent leaves the object at the top level, as for the gate panel itself.
    engine::GameObject& Ui(const std::string& name, engine::GameObject* parent) {
        engine::GameObject& object = world.Create(name);
        object.AddComponent<engine::RectTransform>();
        if (parent) object.transform().SetParent(&parent->transform(), false);
        return object;
    }
    void Open() {
        // The callback captures the fixture, and counting instead of setting a flag exposes a
        // grant that comes twice.
        hub->ShowParentalGate([this] { ++granted; });
        world.Frame();
    }
    // Presses the keys of `digits` the way a finger does (a press is a click of its button).
    void Type(const std::string& digits) {
        for (char c : digits) {
            int digit = c - '0';
            // Keys are laid out as 1 to 9 and then 0: digit 1 gives 10 % 10 = 0, digit 9 gives 18
            // % 10 = 8, and digit 0 gives 9. The string must hold digits and nothing else.
            keys[size_t((digit + 9) % 10)]->Press();
        }
    }
    // Joins the slots in order. An empty slot adds nothing, so the length tells how many digits
    // are shown if each slot holds one.
    std::string Shown() const {
        std::string out;
        for (auto* slot : slots) out += slot->text;
        return out;
    }
    bool Blocked() const { return !hub->IsTouchEnabled(); }
    static float MusicVolume(AudioHandler& handler) { return handler.bgAudioSource()->volume(); }
};

}  // namespace gatetest
