#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Zavrin/GameScenes.h"
#include "app/Zavrin/Modules/AssetCatalog/AssetCatalogHandler.h"
#include "app/Zavrin/Modules/AudioHandler/CommonSound.h"
#include "engine/core/Behaviour.h"
#include "engine/event/Event.h"

namespace engine {
class AudioClip;
}
namespace Zavrin {
class PopUpDialogHandler;
class SceneHandler;
class SettingsHandler;
class TouchBlockHandler;
}  // namespace Zavrin
namespace Zavrin::Modules::AudioHandler {
class AudioHandler;
}
namespace Zavrin::Modules::ParentalGate::Scripts {
class ParentalGateHandler;
}
class ApplicationQuitHandler;
class RateUsDialogHandler;

// The app's hub: one persistent component reached through PluginManager::Instance(). It applies
// the app-wide engine settings when created, keeps the scene-name table and forwards to the shell
// modules that sit on its own object. A forward whose module is not on the hub logs and does nothing.
class PluginManager : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    // Label -> asset type name, handed to the hub's own catalogue front.
    std::vector<std::pair<std::string, std::string>> _assetCatalogLabelsAndTypes = {
        {"Audios", "AudioClip"},
        {"Sprites", "Sprite"},
        {"SpriteAtlas", "SpriteAtlas"},
        {"Json", "TextAsset"},
        {"GamePrefabs", "GameObject"}};
    bool showLog = true;
    bool IsScrollAnimationPlayed = false;

    static PluginManager* Instance() { return instance_.get(); }
    // Scene file name (no folder, no extension) -> build index.
    static inline std::map<std::string, int> SceneDictionary;
    static inline bool isPannelActive = true;

    void Awake() override;
    void Start() override;

    // --- sounds -------------------------------------------------------------------------------
    void PlaySound(Zavrin::Modules::AudioHandler::CommonSound soundName);
    void PlaySound(engine::AudioClip* soundAudioClip);
    void PlaySound(engine::AudioClip* soundAudioClip, float fadeInDuration);
    void PlaySoundWithVariation(engine::AudioClip* soundAudioClip);
    void StopSound();
    void StopSound(float fadeDuration);
    void PlayBgSound();
    void PauseBgMusic();
    void PlayDefaultBgMusic();
    void ChangeBgSound(engine::AudioClip* bgAudioClip);
    void SetBgAudioVolume(float volume);
    bool IsBgmEnabled() const;
    bool IsSfxEnabled() const;

    // --- scenes and the loading curtain ----------------------------------------------------
    void SwitchScene(GameScenes scenes, Callback behindLoading = nullptr, Callback afterReveal = nullptr);
    void SwitchScene(int buildIndex, Callback behindLoading = nullptr, Callback afterReveal = nullptr);
    void SwitchSceneAndWait(GameScenes scenes, bool showLoading, Callback behindLoading = nullptr,
                            Callback afterReveal = nullptr);
    void RevealScene();
    // The build-index switch for buttons and events bound in scene data.
    void SwitchSceneTo(int buildIndex) { SwitchScene(buildIndex); }
    void ShowLoadingTransition(int loadingTransitionType);
    void StopLoadingTransition(Callback endCallback);

    // --- pop-ups, settings, touch blocker, quit dialog ------------------------------------
    void ShowPopUpWithNoButton(const std::string& title, const std::string& message, bool hideTitle = false);
    void ShowPopUpWithSingleButton(const std::string& title, const std::string& message,
                                   const std::string& btnLabel, Callback onBtnClick, bool hideTitle = false);
    void ShowPopUpWithDoubleButton(const std::string& title, const std::string& message,
                                   const std::string& positivebtnLabel, Callback onPositiveBtnClick,
                                   const std::string& negativebtnLabel, Callback onNegativeBtnClick,
                                   bool hideTitle = false);
    void HidePopUpDialog();
    void ShowSettings();
    void HideSettings();
    void BlockTouch(bool value);
    bool IsTouchEnabled() const;
    void ShowApplicationQuitPopup();
    void HideApplicationQuitPopup();

    // --- assets: the hub's own catalogue front ------------------------------------------------
    // An empty (invalid) handle, logged, before the hub has started.
    template <class T>
    engine::AssetHandle<T> LoadAsset(const std::string& assetName) {
        if (!_assetCatalogHandler) {
            Missing("LoadAsset");
            return {};
        }
        return _assetCatalogHandler->Load<T>(assetName);
    }
    template <class T>
    engine::AssetHandle<T> LoadAssets(const std::vector<std::string>& assetNames) {
        if (!_assetCatalogHandler) {
            Missing("LoadAssets");
            return {};
        }
        return _assetCatalogHandler->Load<T>(assetNames);
    }

    // --- parental gate, rate-us, links -------------------------------------------------------
    // The action runs only after an adult passes the gate; without a gate it never runs.
    void ShowParentalGate(Callback onAccessGranted);
    // Raises engine::Error for an index that names no variant dialog.
    void OpenRateUsDialog(int index);
    static void ShowNativeRateUs();
    void ShowRateUsDialog();
    void OpenRateUsInStore();
    void OpenPrivacyPolicy(bool showParentalGate, bool playButtonClickSound);
    void OpenTermsOfService(bool showParentalGate, bool playButtonClickSound);
    // Single-button error pop-ups in the current language; the button only closes them.
    void ShowNoInternetPopUp();
    void ShowInternalIssuePopUp();

    // The connectivity probe's last result; when false, runs the optional action first.
    static bool HasInternetConnection(const Callback& onNoInternetConnection = nullptr);
    static bool CountryIsRussia();

    engine::Ref<Zavrin::SceneHandler> _sceneHandler;
    engine::Ref<Zavrin::TouchBlockHandler> _touchBlockHandler;
    engine::Ref<ApplicationQuitHandler> _applicationQuitHandler;
    engine::Ref<Zavrin::Modules::AudioHandler::AudioHandler> _audioHandler;
    // Created when the hub starts, with _assetCatalogLabelsAndTypes.
    std::unique_ptr<AssetCatalogHandler> _assetCatalogHandler;
    engine::Ref<Zavrin::SettingsHandler> _settingsHandler;
    engine::Ref<Zavrin::PopUpDialogHandler> _popUpDialogHandler;
    engine::Ref<RateUsDialogHandler> _rateUsDialogHandler;
    engine::Ref<Zavrin::Modules::ParentalGate::Scripts::ParentalGateHandler> _parentalGateHandler;

    // The site that serves the privacy and terms pages (a setting).
    static inline std::string websiteAddress = "https://bakery.example/";

private:
    void OpenPage(const std::string& page, bool showParentalGate, bool playButtonClickSound);
    // A single-button pop-up titled "error" whose button only closes it; texts from the main table.
    void ShowErrorPopUp(const std::string& messageKey, const std::string& messageFallback);
    static void Missing(const char* operation);
    static inline engine::Ref<PluginManager> instance_;
};
