/*
 * Sets up the one hub object and passes the app's calls on to its modules. Awake claims the
 * instance, applies the engine settings and fills the scene table; Start then looks up the modules
 * on the same object and builds the asset catalogue. Until Start has run the module references are
 * empty, so forwards made before it take their missing-module path. The loading curtain is the
 * exception: it is a singleton of its own, fetched at each call. Links, error pop-ups and the
 * rate-us choice are built from the hub's own forwards.
 */
#include "app/Zavrin/PluginManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/Zavrin/AppConnections.h"
#include "app/Zavrin/ApplicationQuitHandler.h"
#include "app/Zavrin/Log.h"
#include "app/Zavrin/Modules/AudioHandler/AudioHandler.h"
#include "app/Zavrin/Modules/Localization/LocalizationManager.h"
#include "app/Zavrin/Modules/ParentalGate/Scripts/ParentalGateHandler.h"
#include "app/Zavrin/Modules/PopUpDialog/PopUpDialogHandler.h"
#include "app/Zavrin/Modules/Preferences/PreferencesHandler.h"
#include "app/Zavrin/Modules/RateUs/RateUsDialogHandler.h"
#include "app/Zavrin/Modules/RateUs/Scripts/NativeRateUsHandler.h"
#include "app/Zavrin/Modules/SceneLoadingHandler/LoadingSceneHandler.h"
#include "app/Zavrin/Modules/Settings/SettingsHandler.h"
#include "app/Zavrin/SceneHandler.h"
#include "app/Zavrin/TouchBlockHandler.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"

using Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler;
using Zavrin::Modules::SceneLoadingHandler::LoadingTransitionType;

// Puts these statics back to their initial values; the scene table then stays empty until a hub's
// Awake fills it.
ENGINE_STATICS_RESET(PluginManager) {
    PluginManager::SceneDictionary.clear();
    PluginManager::isPannelActive = true;
}

// The shared answer of forwards that find no module: one warning with the operation's name, and no
// exception. Callers write it as a return expression, which C++ allows because both functions
// return void.
void PluginManager::Missing(const char* operation) {
    engine::Log::Warning(std::string("PluginManager.") + operation +
                         ": that shell module is not on the hub yet.");
}

void PluginManager::Awake() {
    if (instance_) {
        // A second hub (the splash scene loaded again) changes nothing: it goes at once, before
        // the modules beside it wake and take over their singletons' Instance.
        engine::Object::DestroyImmediate(&gameObject());
        return;
    }
    // Set before the rest of the setup, so that a later hub finds it filled and takes the branch
    // above.
    instance_ = engine::Ref<PluginManager>(this);
    // Keeps the hub and the modules on its object alive across scene loads, including the routine
    // that performs a scene switch.
    engine::Object::DontDestroyOnLoad(gameObject());
    engine::Application::backgroundLoadingPriority = engine::ThreadPriority::High;
    engine::Application::targetFrameRate = 300;
    engine::Input::multiTouchEnabled = false;
    engine::Screen::sleepTimeout = engine::SleepTimeout::NeverSleep;
    Log::Print(
        "App configuration\nBackground thread priority: HIGH\nTarget frame rate: MAX\nMultitouch enabled: "
        "FALSE\n"
        "Sleep mode: NEVER SLEEP");
    for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i) {
        // stem() drops the folder and the last extension, so a path such as "Scenes/Menu.scene" is
        // stored under "Menu".
        std::string name =
            std::filesystem::path(engine::SceneUtility::GetScenePathByBuildIndex(i)).stem().string();
        // The first scene with a name wins: if "Menu" is at build indexes 1 and 4, the table keeps
        // 1 and index 4 can be reached only by number.
        if (SceneDictionary.count(name)) {
            engine::Log::Warning("Scene name " + name + " appears twice in the build; keeping build index " +
                                 std::to_string(SceneDictionary[name]) + ".");
            continue;
        }
        SceneDictionary[name] = i;
    }
}

// A module that is not on this object leaves its reference empty, which is what the forwards test.
// The lookup happens once, so a module added to the object later is not picked up.
void PluginManager::Start() {
    _sceneHandler = GetComponent<Zavrin::SceneHandler>();
    _audioHandler = GetComponent<Zavrin::Modules::AudioHandler::AudioHandler>();
    _touchBlockHandler = GetComponent<Zavrin::TouchBlockHandler>();
    _applicationQuitHandler = GetComponent<ApplicationQuitHandler>();
    _settingsHandler = GetComponent<Zavrin::SettingsHandler>();
    _popUpDialogHandler = GetComponent<Zavrin::PopUpDialogHandler>();
    _rateUsDialogHandler = GetComponent<RateUsDialogHandler>();
    _parentalGateHandler = GetComponent<Zavrin::Modules::ParentalGate::Scripts::ParentalGateHandler>();
    // Built last from the label list as it stands now; changing _assetCatalogLabelsAndTypes before
    // Start is the way to alter what the catalogue receives.
    _assetCatalogHandler = std::make_unique<AssetCatalogHandler>(_assetCatalogLabelsAndTypes);
}

// --- sounds ------------------------------------------------------------------------------------

void PluginManager::PlaySound(Zavrin::Modules::AudioHandler::CommonSound soundName) {
    if (!_audioHandler) return Missing("PlaySound");
    // The audio module both resolves the common sound to a clip and plays it, so callers need no
    // clip of their own.
    _audioHandler->PlaySound(_audioHandler->GetCommonAudioClip(soundName));
}
void PluginManager::PlaySound(engine::AudioClip* soundAudioClip) {
    if (!_audioHandler) return Missing("PlaySound");
    _audioHandler->PlaySound(soundAudioClip);
}
void PluginManager::PlaySound(engine::AudioClip* soundAudioClip, float fadeInDuration) {
    if (!_audioHandler) return Missing("PlaySound");
    _audioHandler->PlaySound(soundAudioClip, fadeInDuration);
}
void PluginManager::PlaySoundWithVariation(engine::AudioClip* soundAudioClip) {
    if (!_audioHandler) return Missing("PlaySoundWithVariation");
    _audioHandler->PlaySoundWithVariation(soundAudioClip);
}
void PluginManager::StopSound() {
    if (!_audioHandler) return Missing("StopSound");
    _audioHandler->StopSound();
}
void PluginManager::StopSound(float fadeDuration) {
    if (!_audioHandler) return Missing("StopSound");
    _audioHandler->StopSound(fadeDuration);
}
void PluginManager::PlayBgSound() {
    if (!_audioHandler) return Missing("PlayBgSound");
    _audioHandler->PlayBgMusic();
}
void PluginManager::PauseBgMusic() {
    if (!_audioHandler) return Missing("PauseBgMusic");
    _audioHandler->PauseBgMusic();
}
void PluginManager::PlayDefaultBgMusic() {
    if (!_audioHandler) return Missing("PlayDefaultBgMusic");
    _audioHandler->PlayDefaultBgMusic();
}
void PluginManager::ChangeBgSound(engine::AudioClip* bgAudioClip) {
    if (!_audioHandler) return Missing("ChangeBgSound");
    _audioHandler->ChangeBgMusic(bgAudioClip);
}
void PluginManager::SetBgAudioVolume(float volume) {
    if (!_audioHandler) return Missing("SetBgAudioVolume");
    _audioHandler->SetBgAudioVolume(volume);
}
// Reads the stored preference and not the audio module, so it answers even when that module is
// absent. IsSfxEnabled does the same for sounds.
bool PluginManager::IsBgmEnabled() const {
    return Zavrin::PreferencesHandler::GetStatus(Zavrin::PrefsAttribute::MusicStatus);
}
bool PluginManager::IsSfxEnabled() const {
    return Zavrin::PreferencesHandler::GetStatus(Zavrin::PrefsAttribute::SoundsStatus);
}

// --- scenes ------------------------------------------------------------------------------------

void PluginManager::SwitchScene(GameScenes scenes, Callback behindLoading, Callback afterReveal) {
    // The cast picks the build-index overload; without it this call would resolve to itself and
    // recurse without end. It also means that the GameScenes values must equal the build indexes.
    SwitchScene(int(scenes), std::move(behindLoading), std::move(afterReveal));
}

void PluginManager::SwitchScene(int buildIndex, Callback behindLoading, Callback afterReveal) {
    if (!_sceneHandler) return Missing("SwitchScene");
    // The callbacks are moved on, so they must not be used here after this call.
    _sceneHandler->SwitchScene(buildIndex, std::move(behindLoading), std::move(afterReveal));
}

void PluginManager::SwitchSceneAndWait(GameScenes scenes, bool showLoading, Callback behindLoading,
                                       Callback afterReveal) {
    // When the module is missing, neither callback runs, so a caller must not count on them to
    // continue its own flow.
    if (!_sceneHandler) return Missing("SwitchSceneAndWait");
    _sceneHandler->SwitchSceneAndWait(int(scenes), showLoading, std::move(behindLoading),
                                      std::move(afterReveal));
}

// Ends the wait begun by SwitchSceneAndWait, once the new scene is ready to be seen.
void PluginManager::RevealScene() {
    if (!_sceneHandler) return Missing("RevealScene");
    _sceneHandler->RevealScene(nullptr);
}

void PluginManager::ShowLoadingTransition(int loadingTransitionType) {
    if (LoadingSceneHandler* curtain = LoadingSceneHandler::Instance()) {
        // The number is cast without a range check, so the caller must pass a value of
        // LoadingTransitionType.
        curtain->StartLoading(LoadingTransitionType(loadingTransitionType));
    } else {
        Missing("ShowLoadingTransition");
    }
}

void PluginManager::StopLoadingTransition(Callback endCallback) {
    // Without a curtain the end callback is dropped and does not run.
    if (LoadingSceneHandler* curtain = LoadingSceneHandler::Instance())
        curtain->StopLoading(std::move(endCallback));
    else Missing("StopLoadingTransition");
}

// --- pop-ups, settings, touch, quit ------------------------------------------------------------

void PluginManager::ShowPopUpWithNoButton(const std::string& title, const std::string& message,
                                          bool hideTitle) {
    if (!_popUpDialogHandler) return Missing("ShowPopUpWithNoButton");
    _popUpDialogHandler->ShowPopUpWithNoButton(title, message, hideTitle);
}
void PluginManager::ShowPopUpWithSingleButton(const std::string& title, const std::string& message,
                                              const std::string& btnLabel, Callback onBtnClick,
                                              bool hideTitle) {
    if (!_popUpDialogHandler) return Missing("ShowPopUpWithSingleButton");
    _popUpDialogHandler->ShowPopUpWithSingleButton(title, message, btnLabel, std::move(onBtnClick),
                                                   hideTitle);
}
void PluginManager::ShowPopUpWithDoubleButton(const std::string& title, const std::string& message,
                                              const std::string& positivebtnLabel,
                                              Callback onPositiveBtnClick,
                                              const std::string& negativebtnLabel,
                                              Callback onNegativeBtnClick, bool hideTitle) {
    if (!_popUpDialogHandler) return Missing("ShowPopUpWithDoubleButton");
    _popUpDialogHandler->ShowPopUpWithDoubleButton(title, message, positivebtnLabel,
                                                   std::move(onPositiveBtnClick), negativebtnLabel,
                                                   std::move(onNegativeBtnClick), hideTitle);
}
void PluginManager::HidePopUpDialog() {
    if (!_popUpDialogHandler) return Missing("HidePopUpDialog");
    _popUpDialogHandler->HidePopUpDialog();
}
void PluginManager::ShowSettings() {
    if (!_settingsHandler) return Missing("ShowSettings");
    _settingsHandler->ShowSettings();
}
void PluginManager::HideSettings() {
    if (!_settingsHandler) return Missing("HideSettings");
    _settingsHandler->HideSettings();
}

// Unlike most forwards this one is silent without its module. IsTouchEnabled matches it by
// reporting touch as enabled, since nothing is there to block it.
void PluginManager::BlockTouch(bool value) {
    if (_touchBlockHandler) _touchBlockHandler->BlockTouch(value);
}

bool PluginManager::IsTouchEnabled() const {
    return !_touchBlockHandler || _touchBlockHandler->IsTouchEnabled();
}

void PluginManager::ShowApplicationQuitPopup() {
    if (_applicationQuitHandler)
        _applicationQuitHandler->ShowPopup();
    else
        Missing("ShowApplicationQuitPopup");
}

void PluginManager::HideApplicationQuitPopup() {
    if (_applicationQuitHandler)
        _applicationQuitHandler->HidePopup();
    else
        Missing("HideApplicationQuitPopup");
}

// --- gate, rate-us, links ----------------------------------------------------------------------

void PluginManager::ShowParentalGate(Callback onAccessGranted) {
    // Never runs the adult's action without a gate in front of it.
    if (!_parentalGateHandler) return Missing("ShowParentalGate");
    // The action is handed over, not called: it may run long after this method has returned, so
    // whatever it captures must live that long.
    _parentalGateHandler->ShowParentalGate(std::move(onAccessGranted));
}

void PluginManager::OpenRateUsDialog(int index) {
    if (!_rateUsDialogHandler) return Missing("OpenRateUsDialog");
    _rateUsDialogHandler->OpenRateUsDialog(index);
}

void PluginManager::ShowNativeRateUs() {
    Zavrin::Modules::RateUs::Scripts::NativeRateUsHandler::ShowNativeRateUs();
}

void PluginManager::ShowRateUsDialog() {
    // A key that was never stored reads as 0, so a new player gets the custom dialog, variant 0.
    // Only the exact value 1 leads to the native prompt.
    if (engine::PlayerPrefs::GetInt("Rated", 0) == 1) {
        Log::Print("Native Rateus Called");
        ShowNativeRateUs();
    } else {
        Log::Print("Custom Rateus Called");
        OpenRateUsDialog(0);
    }
}

void PluginManager::OpenRateUsInStore() {
    // The market scheme is handled by the store app on Android, which opens the listing whose id
    // is this app's package name.
    engine::Application::OpenURL("market://details?id=" + engine::Application::identifier);
}

// Common path of the privacy and terms links. The click sound comes first, so it is heard at the
// press, whether or not the gate is passed afterwards.
void PluginManager::OpenPage(const std::string& page, bool showParentalGate, bool playButtonClickSound) {
    if (playButtonClickSound) PlaySound(Zavrin::Modules::AudioHandler::CommonSound::ButtonClick);
    // Plain joining with no separator added: websiteAddress has to end in a slash.
    std::string url = websiteAddress + page;
    if (showParentalGate)
        ShowParentalGate([url] { engine::Application::OpenURL(url); });
    else
        engine::Application::OpenURL(url);
}

void PluginManager::OpenPrivacyPolicy(bool showParentalGate, bool playButtonClickSound) {
    OpenPage("privacypolicy.php", showParentalGate, playButtonClickSound);
}

void PluginManager::OpenTermsOfService(bool showParentalGate, bool playButtonClickSound) {
    OpenPage("terms_of_service.php", showParentalGate, playButtonClickSound);
}

// Looks the three texts up at each call, so a change of language shows in the next pop-up. Each
// lookup carries an English fallback beside its key.
void PluginManager::ShowErrorPopUp(const std::string& messageKey, const std::string& messageFallback) {
    using YolPlugin::Modules::Localization::LocalizationManager;
    // The button's action is empty: it only closes the pop-up.
    ShowPopUpWithSingleButton(LocalizationManager::GetLocalizedText("error", "Error"),
                              LocalizationManager::GetLocalizedText(messageKey, messageFallback),
                              LocalizationManager::GetLocalizedText("ok", "OK"), [] {});
}

void PluginManager::ShowNoInternetPopUp() {
    ShowErrorPopUp("no-internet-connection", "No internet connection. Please try again.");
}

void PluginManager::ShowInternalIssuePopUp() {
    ShowErrorPopUp("internal-error-occured", "Oops! An internal error has occurred. Please try again.");
}

bool PluginManager::HasInternetConnection(const Callback& onNoInternetConnection) {
    // Offline until the connectivity module reports otherwise.
    const auto& hasInternet = Zavrin::AppConnections::Installed().hasInternet;
    // The probe is an optional hook, and calling an empty std::function would throw, so its
    // presence is tested first.
    bool online = hasInternet && hasInternet();
    // Runs synchronously before the return, so the caller's reaction is already done when it sees
    // false.
    if (!online && onNoInternetConnection) onNoInternetConnection();
    return online;
}

// Either source is enough: the remote setting is asked first, and any value other than "russia"
// still leaves the decision to the device region.
bool PluginManager::CountryIsRussia() {
    const auto& remoteConfigString = Zavrin::AppConnections::Installed().remoteConfigString;
    // Without the remote hook the value is "global", which does not match, so the device region
    // alone decides.
    std::string country = remoteConfigString ? remoteConfigString("Country") : "global";
    if (country == "russia") return true;
    std::string region = engine::Device::region();
    // Makes the comparison independent of case, so "ru" matches too. The lambda takes unsigned
    // char because toupper is undefined for negative char values.
    std::transform(region.begin(), region.end(), region.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return region == "RU";
}

// Names that scene data can bind to. Renaming a string here breaks the scenes that use it, even
// though the code still compiles.
ENGINE_REFLECT(PluginManager, "PluginManager") {
    type.Base<engine::Behaviour>();
    type.Field("showLog", &PluginManager::showLog);
    type.Method("ShowSettings", &PluginManager::ShowSettings);
    type.Method("HideSettings", &PluginManager::HideSettings);
    type.Method("ShowRateUsDialog", &PluginManager::ShowRateUsDialog);
    type.Method("OpenRateUsInStore", &PluginManager::OpenRateUsInStore);
    type.Method("BlockTouch", &PluginManager::BlockTouch);
    type.Method("RevealScene", &PluginManager::RevealScene);
    type.Method("ShowApplicationQuitPopup", &PluginManager::ShowApplicationQuitPopup);
    type.Method("HideApplicationQuitPopup", &PluginManager::HideApplicationQuitPopup);
    // Bound to the one-argument wrapper because SwitchScene is overloaded, and a member pointer
    // does not carry default arguments.
    type.Method("SwitchScene", &PluginManager::SwitchSceneTo);
}
