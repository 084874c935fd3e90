/*
 * Connects the settings panel to the stored music and sound preferences. The preferences are the
 * one source of truth: toggles are set from them, and a user's change is stored first and then
 * read back into the toggles. Showing and hiding slide the panel on the common canvas and also
 * tell the system-back handler which pop-up is current, so the two must stay paired.
 */
#include "app/Zavrin/Modules/Settings/SettingsHandler.h"

#include "app/Zavrin/AppConnections.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/CommonCanvas/CommonCanvasHandler.h"
#include "app/Zavrin/Modules/FeedBack/EmailHandler.h"
#include "app/Zavrin/Modules/Localization/LocalizationManager.h"
#include "app/Zavrin/Modules/Preferences/PreferencesHandler.h"
#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Zavrin {

using Modules::Firebase::Analytics::AnalyticsHandler;
using Modules::SystemBack::Scripts::SystemBackHandler;

namespace {

// Without a hub there is no click sound, and the action that asked for it goes on.
void PlayClick() {
    if (PluginManager* hub = PluginManager::Instance()) hub->PlaySound(Modules::AudioHandler::CommonSound::ButtonClick);
}

const char* OnOff(bool status) { return status ? "on" : "off"; }

}  // namespace

void SettingsHandler::Start() {
    // Must be set before UpdateString, which appends it to the label.
    versionName = engine::Application::version;
    UpdateString(YolPlugin::Modules::Localization::LocalizationManager::GetLocalizedText("version", "Version:"));
    if (musicToggleBtn) musicToggleBtn->onValueChanged.AddListener(*this, [this](bool on) { OnMusicToggled(on); });
    if (soundsToggleBtn) soundsToggleBtn->onValueChanged.AddListener(*this, [this](bool on) { OnSoundsToggled(on); });
    if (closeButton) closeButton->onClick.AddListener(*this, [this] { HideSettings(); });
    // Checked after the listeners are added, so a missing panel still leaves the toggles and the
    // close button wired.
    if (!settings) {
        engine::Log::Error("SettingsHandler: no settings panel set");
        return;
    }
    if (CommonCanvasHandler* canvas = CommonCanvasHandler::Instance()) canvas->InitPanel(*settings);
}

// Joins label and version with a space, so "Version:" and 1.2 would show as "Version: 1.2". It can
// be called again with another label, as the version is kept apart.
void SettingsHandler::UpdateString(const std::string& s) {
    if (versionInfoTMP) versionInfoTMP->SetText(s + " " + versionName);
}

void SettingsHandler::ShowSettings() {
    // Done before the slide, so the panel comes into view with the stored values.
    RefreshSettings();
    CommonCanvasHandler::SlidePanel(PanelVisibility::Show, settings.get());
    SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::Settings, nullptr);
}

// Sets the toggles without notifying, since a notification would call the toggle handlers, which
// themselves call this method.
void SettingsHandler::RefreshSettings() {
    if (soundsToggleBtn) soundsToggleBtn->SetIsOnWithoutNotify(IsSfxEnabled());
    if (musicToggleBtn) musicToggleBtn->SetIsOnWithoutNotify(IsBgmEnabled());
}

void SettingsHandler::HideSettings() {
    PlayClick();
    CommonCanvasHandler::SlidePanel(PanelVisibility::Hide, settings.get());
    // Clears the entry made by ShowSettings, so the back handler no longer has the settings as its
    // current pop-up.
    SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::None, nullptr);
}

// Both getters read the preference on every call and keep no copy, so a value changed elsewhere is
// seen at once.
bool SettingsHandler::IsBgmEnabled() const { return PreferencesHandler::GetStatus(PrefsAttribute::MusicStatus); }
bool SettingsHandler::IsSfxEnabled() const { return PreferencesHandler::GetStatus(PrefsAttribute::SoundsStatus); }

void SettingsHandler::OnMusicToggled(bool status) {
    // A toggle set to what is stored is no change: no sound, no event.
    if (status == IsBgmEnabled()) return RefreshSettings();
    // Stored before RefreshSettings, which would otherwise put the toggle back to the old value.
    // The choice is kept even when there is no hub to start or pause the music.
    PreferencesHandler::SetPrefValue(PrefsAttribute::MusicStatus, status);
    if (PluginManager* hub = PluginManager::Instance()) {
        if (status) hub->PlayBgSound();
        else hub->PauseBgMusic();
    }
    RefreshSettings();
    PlayClick();
    AnalyticsHandler::LogEvent("music_turn_on_off", {{"status", OnOff(status)}});
}

void SettingsHandler::OnSoundsToggled(bool status) {
    // Same rule as for music: an unchanged value only brings the toggles back in line with the
    // preferences.
    if (status == IsSfxEnabled()) return RefreshSettings();
    PreferencesHandler::SetPrefValue(PrefsAttribute::SoundsStatus, status);
    RefreshSettings();
    PlayClick();  // after storing, so turning sounds off is silent
    AnalyticsHandler::LogEvent("SFX_Turn_on_off", {{"status", OnOff(status)}});
}

void SettingsHandler::OnSupportClicked() {
    PlayClick();
    Corvalle::FeedBack::EmailHandler::SendEmail("");
}

// The tap is logged whether or not a hub was there to open the store.
void SettingsHandler::OnRateUsClicked() {
    PlayClick();
    if (PluginManager* hub = PluginManager::Instance()) hub->OpenRateUsInStore();
    AnalyticsHandler::LogEvent("Rate_button_tap", {{"Rate_button_tap", "Rate_button_tap"}});
}

ENGINE_REFLECT(SettingsHandler, "Zavrin.SettingsHandler") {
    type.Base<engine::Behaviour>();
    type.Field("settings", &SettingsHandler::settings);
    type.Field("musicToggleBtn", &SettingsHandler::musicToggleBtn);
    type.Field("soundsToggleBtn", &SettingsHandler::soundsToggleBtn);
    type.Field("closeButton", &SettingsHandler::closeButton);
    type.Field("versionInfoTMP", &SettingsHandler::versionInfoTMP);
    type.Method("ShowSettings", &SettingsHandler::ShowSettings);
    type.Method("HideSettings", &SettingsHandler::HideSettings);
    type.Method("RefreshSettings", &SettingsHandler::RefreshSettings);
    type.Method("OnMusicToggled", &SettingsHandler::OnMusicToggled);
    type.Method("OnSoundsToggled", &SettingsHandler::OnSoundsToggled);
    // Start adds no listener for the support and rate actions, so a button has to reach them by
    // these registered names or through a direct call.
    type.Method("OnSupportClicked", &SettingsHandler::OnSupportClicked);
    type.Method("OnRateUsClicked", &SettingsHandler::OnRateUsClicked);
}

}  // namespace Zavrin
