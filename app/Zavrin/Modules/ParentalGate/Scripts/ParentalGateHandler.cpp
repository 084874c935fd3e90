/*
 * Runs the age check from opening to outcome. Start wires the keys; an opening stores the caller's
 * action, cancels a check still running and resets the panel. Key presses fill the slots in list
 * order, and the press that fills the last one joins the digits and starts the Validate routine,
 * which judges the year and plays the matching animation. Only the granted branch leads on to the
 * stored action. The handle validation_ lets opening and closing stop a check midway, and
 * ResetParentalGate is the shared way back to an empty keypad that takes touches.
 */
#include "app/Zavrin/Modules/ParentalGate/Scripts/ParentalGateHandler.h"

#include <algorithm>
#include <charconv>

#include "app/Zavrin/Log.h"
#include "app/Zavrin/Modules/AudioHandler/CommonSound.h"
#include "app/Zavrin/Modules/CommonCanvas/CommonCanvasHandler.h"
#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "app/extensions/ComponentExtensions.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Zavrin::Modules::ParentalGate::Scripts {

using Library::Extensions::ComponentExtensions;
using Modules::AudioHandler::CommonSound;
using Modules::SystemBack::Scripts::SystemBackHandler;

namespace {

void PlayCommon(CommonSound sound) {
    if (PluginManager* hub = PluginManager::Instance()) hub->PlaySound(sound);
}

// A missing slot counts as empty, so once no slot is empty, every reference in the list is set and
// may be dereferenced.
bool IsEmpty(const engine::Ref<engine::Text>& slot) {
    return !slot || slot->text == ParentalGateHandler::EmptySlot;
}

}  // namespace

void ParentalGateHandler::Start() {
    if (closeButton) closeButton->onClick.AddListener(*this, [this] { HideParentalGate(); });
    if (_backSpaceButton) _backSpaceButton->onClick.AddListener(*this, [this] { OnBackSpacePress(); });
    if (parentalGate) {
        if (CommonCanvasHandler* canvas = CommonCanvasHandler::Instance()) canvas->InitPanel(*parentalGate);
    } else {
        engine::Log::Error("ParentalGateHandler: no gate panel set");
    }
    for (auto& slot : inputTexts) {
        if (slot) slot->SetText(EmptySlot);
    }
    int digit = 0;
    for (auto& key : inputButtons) {
        // Counts 1 to 9 and then 0: the tenth key gives (9 + 1) % 10 = 0. The step comes before
        // the null check, so a missing key still uses up its number and the later keys keep
        // theirs.
        digit = (digit + 1) % 10;
        if (!key) continue;
        if (key->transform().childCount() > 0) {
            if (auto* label = key->transform().GetChild(0).gameObject().GetComponent<engine::Text>())
                label->SetText(std::to_string(digit));
        }
        // The listener needs its own copy, because digit goes on changing with the next key.
        const int number = digit;
        key->onClick.AddListener(*this, [this, number] { OnButtonClicked(number); });
    }
    ResetParentalGate();
}

void ParentalGateHandler::ShowParentalGate(std::function<void()> onAccessGranted) {
    PluginManager* hub = PluginManager::Instance();
    if (hub) {
        hub->SetBgAudioVolume(0.2f);
        // PlaySound stays silent while the sounds switch is off; the music is lowered anyway.
        hub->PlaySound(_parentalGateAudio.get());
    }
    // The music stays lowered for as long as the prompt lasts; with no clip set the delay is 0.
    const float promptLength = _parentalGateAudio ? _parentalGateAudio->length() : 0.0f;
    ComponentExtensions::Invoke(
        *this,
        [] {
            if (PluginManager* h = PluginManager::Instance()) h->SetBgAudioVolume(0.85f);
        },
        promptLength);
    _onAccessGranted = std::move(onAccessGranted);
    // A check left from an earlier opening has to end before the reset; if it resumed later, it
    // would empty or hide the gate that was just opened.
    StopValidation();
    ResetParentalGate();
    CommonCanvasHandler::SlidePanel(PanelVisibility::Show, parentalGate.get());
    SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::ParentalGate, nullptr);
}

void ParentalGateHandler::HideParentalGate() {
    // The prompt is cut before the click is played; in the other order the stop could cut the
    // click as well.
    if (PluginManager* hub = PluginManager::Instance()) hub->StopSound();
    PlayCommon(CommonSound::ButtonClick);
    // Closing during the first 1.5 s of an accepted check ends the routine before it schedules the
    // action, so no access follows.
    StopValidation();
    CommonCanvasHandler::SlidePanel(PanelVisibility::Hide, parentalGate.get());
    SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::None, nullptr);
}

void ParentalGateHandler::ResetParentalGate() {
    for (auto& slot : inputTexts) {
        if (slot) slot->SetText(EmptySlot);
    }
    BlockTouch(false);
    SetSlotColours(engine::Color(0, 0, 0, 1));
    // Undoes the swap made by the granted branch, which hides the keypad and shows the tick.
    if (_buttonPanel) _buttonPanel->SetActive(true);
    if (_tickAnimation) _tickAnimation->gameObject().SetActive(false);
}

void ParentalGateHandler::OnButtonClicked(int number) {
    PlayCommon(CommonSound::ButtonClick);
    auto empty = std::find_if(inputTexts.begin(), inputTexts.end(), IsEmpty);
    if (empty == inputTexts.end()) return;  // all filled: validation is already running
    if (*empty) (*empty)->SetText(std::to_string(number));
    if (std::any_of(inputTexts.begin(), inputTexts.end(), IsEmpty)) return;
    std::string dob;
    // Slots 1, 9, 8 and 5 give "1985". The test above has ruled out null slots, so no check is
    // needed here.
    for (auto& slot : inputTexts) dob += slot->text;
    validation_ = StartRoutine(Validate(dob));
    BlockTouch(true);
}

void ParentalGateHandler::OnBackSpacePress() {
    PlayCommon(CommonSound::ButtonClick);
    // Searches from the last slot backwards and clears one digit per press; with 1, 9, - and - the
    // 9 goes. When nothing is filled, only the click is heard.
    for (auto it = inputTexts.rbegin(); it != inputTexts.rend(); ++it) {
        if (!IsEmpty(*it)) {
            (*it)->SetText(EmptySlot);
            return;
        }
    }
}

void ParentalGateHandler::OnCorrectAns() {
    if (_onAccessGranted) _onAccessGranted();
}

// The age is the plain difference of years, without month or day. In 2024, "2006" gives 18 and
// "1924" gives 100, both granted, while "2007" (17) and "1923" (101) are denied. Text with
// characters left over after the number, or a number too large for int, is unknown rather than
// denied.
ParentalGateHandler::AccessStatus ParentalGateHandler::Evaluate(const std::string& dob, int currentYear) {
    int year = 0;
    const char* end = dob.data() + dob.size();
    auto [ptr, error] = std::from_chars(dob.data(), end, year);
    if (dob.empty() || error != std::errc() || ptr != end) return AccessStatus::AccessUnknown;
    const long age = long(currentYear) - long(year);
    return age >= MinAge && age <= MaxAge ? AccessStatus::AccessGranted : AccessStatus::AccessDenied;
}

// The text is taken by value because the routine outlives the key press: the caller's string is
// gone by the time a suspended routine resumes.
engine::Routine ParentalGateHandler::Validate(std::string dob) {
    const AccessStatus status = Evaluate(dob, engine::Device::Now().year);
    switch (status) {
        case AccessStatus::AccessUnknown:
            ::Log::PrintError("Unable to parse dob!");
            break;
        case AccessStatus::AccessGranted:
            ::Log::Print("Access granted!");
            break;
        case AccessStatus::AccessDenied:
            ::Log::Print("Access denied!");
            break;
    }
    co_await ValidationAnimation(status);
}

// Real-time waits and tweens: at time scale 0 a game-time wait would keep touch blocked for good.
engine::Routine ParentalGateHandler::ValidationAnimation(AccessStatus status) {
    if (status == AccessStatus::AccessGranted) {
        SetSlotColours(engine::Color(0, 1, 0, 1));
        co_await engine::WaitForSecondsRealtime(0.5f);
        if (_buttonPanel) _buttonPanel->SetActive(false);
        if (_tickAnimation) _tickAnimation->gameObject().SetActive(true);
        co_await engine::WaitForSecondsRealtime(1.0f);
        CommonCanvasHandler::SlidePanel(PanelVisibility::Hide, parentalGate.get());
        // A hidden gate must not keep the back key: the action may register its own dialog.
        SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::None, nullptr);
        // Counted from the last digit, the action comes at 0.5 + 1.0 + 0.52 = 2.02 s. The reset
        // below comes at about 2.0 s, so the slots are cleared and touch is released just before
        // the action runs.
        ComponentExtensions::Invoke(
            *this, [this] { OnCorrectAns(); }, Duration, true);
        co_await engine::WaitForSecondsRealtime(0.5f);
        ResetParentalGate();
    } else {
        // Denied and unreadable years look the same to the user: red digits, a shake and the error
        // sound. The gate stays open, and the reset allows another try.
        SetSlotColours(engine::Color(1, 0, 0, 1));
        if (parentalGate) {
            engine::tween::PunchPosition(parentalGate->transform(), engine::Vector3(20, 0, 0), 1.0f, 8, 1.0f)
                .SetUpdate(true);
        }
        PlayCommon(CommonSound::Error);
        co_await engine::WaitForSecondsRealtime(0.5f);
        ResetParentalGate();
    }
}

// Clearing the handle as well makes a repeated call harmless, so opening and closing can both call
// this without knowing whether a check is running.
void ParentalGateHandler::StopValidation() {
    if (validation_.IsRunning()) StopRoutine(validation_);
    validation_ = {};
}

void ParentalGateHandler::SetSlotColours(const engine::Color& colour) {
    for (auto& slot : inputTexts) {
        if (slot) slot->SetColor(colour);
    }
}

// The numbers repeat the enumerators' values in the header, so a change there has to be made here
// too.
ENGINE_REFLECT_ENUM(ParentalGateHandler::AccessStatus,
                    "Zavrin.Modules.ParentalGate.Scripts.ParentalGateHandler.AccessStatus",
                    {{"AccessGranted", 0}, {"AccessDenied", 1}, {"AccessUnknown", 2}});

ENGINE_REFLECT(ParentalGateHandler, "Zavrin.Modules.ParentalGate.Scripts.ParentalGateHandler") {
    using T = ParentalGateHandler;
    type.Base<engine::Behaviour>();
    type.Field("parentalGate", &T::parentalGate);
    type.Field("inputTexts", &T::inputTexts);
    type.Field("inputButtons", &T::inputButtons);
    type.Field("closeButton", &T::closeButton);
    type.Field("_backSpaceButton", &T::_backSpaceButton);
    type.Field("_buttonPanel", &T::_buttonPanel);
    type.Field("_tickAnimation", &T::_tickAnimation);
    type.Field("_parentalGateAudio", &T::_parentalGateAudio);
    type.Method("HideParentalGate", &T::HideParentalGate);
    type.Method("OnButtonClicked", &T::OnButtonClicked);
    type.Method("OnBackSpacePress", &T::OnBackSpacePress);
    type.Method("ResetParentalGate", &T::ResetParentalGate);
    type.Method("OnCorrectAns", &T::OnCorrectAns);
}

}  // namespace Zavrin::Modules::ParentalGate::Scripts
