/*
 * Runs the game menu of one category, from loading its asset to leaving the scene. Start registers
 * the back action and starts LoadMenu, which takes the category name from SelectionScenePreference
 * and hands the loaded asset to PlaceMenu. That routine instantiates it, asks for the curtain to
 * lift and wires the buttons by their object names. A press records the game in
 * SubSelectionScenePreference and asks the hub for the game scene. When no asset arrives, LoadMenu
 * goes straight to Reveal, so the screen is not left covered.
 */
#include "app/main_app/SubSelectionSceneHandler.h"

#include <charconv>
#include <memory>

#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsEvents.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "app/extensions/AssetCatalogHelper.h"
#include "app/main_app/SelectionRecords.h"
#include "app/main_app/SubSelectionButton.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace YolBase::MainApp {

using ::MainApp::Scripts::SubSelectionScene::SubSelectionButton;
using Zavrin::Modules::AudioHandler::CommonSound;
using Zavrin::Modules::Firebase::Analytics::AnalyticsEvents;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;
using Zavrin::Modules::SystemBack::Scripts::SystemBackHandler;

namespace {

// Strips spaces, tabs and line ends from both ends only. Text made of nothing else gives "", which
// ParseButtonName then rejects as an empty part.
std::string Trim(const std::string& text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<SubSelectionSceneHandler::ButtonName> SubSelectionSceneHandler::ParseButtonName(
    const std::string& objectName) {
    size_t firstTilde = objectName.find('~');
    if (firstTilde == std::string::npos) {
        if (objectName.empty()) return std::nullopt;
        return ButtonName{objectName, std::nullopt};
    }
    // A second tilde ends the index text and whatever follows it is ignored. In "A ~ 3 ~ x" the
    // tildes are at 2 and 6, so three characters from position 3 are taken, " 3 ", and trimmed to
    // "3".
    size_t secondTilde = objectName.find('~', firstTilde + 1);
    std::string gamePart = Trim(objectName.substr(0, firstTilde));
    std::string indexPart = Trim(objectName.substr(
        firstTilde + 1, secondTilde == std::string::npos ? std::string::npos : secondTilde - firstTilde - 1));
    if (gamePart.empty() || indexPart.empty()) return std::nullopt;
    const char* begin = indexPart.data();
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over
    // here and "+3" reads as 3.
    if (*begin == '+') ++begin;
    int index = 0;
    auto [end, error] = std::from_chars(begin, indexPart.data() + indexPart.size(), index);
    // The number must fill the whole part: "3x" stops at the x and is rejected, as is a value too
    // large for int.
    if (error != std::errc() || end != indexPart.data() + indexPart.size()) return std::nullopt;
    return ButtonName{gamePart, index};
}

void SubSelectionSceneHandler::Start() {
    // The callback may be called after this object is gone, so it holds a checked Ref instead of a
    // bare pointer.
    SystemBackHandler::SetCurrentScene(SystemBackHandler::Scenes::SubSelection,
                                       [self = engine::Ref<SubSelectionSceneHandler>(this)] {
                                           if (self) self->OnBackButtonClicked();
                                       });
    StartRoutine(LoadMenu());
}

engine::Routine SubSelectionSceneHandler::LoadMenu() {
    using NEL::AssetCatalogHelper::AssetCatalogHelper;
    std::string menuName;
    if (SelectionScenePreference::CategoryData)
        menuName = SelectionScenePreference::CategoryData->categoryName;

    // Shared with the load's callback, which may outlive this routine.
    auto result = std::make_shared<engine::Ref<engine::GameObject>>();
    if (menuName.empty()) {
        engine::Log::Error("SubSelectionSceneHandler: no category was chosen; there is no menu to show.");
    } else {
        AssetCatalogHelper& catalogue = AssetCatalogHelper::Instance();
        // The front may still be listing its locations when the app has just started.
        if (auto ready = AssetCatalogHelper::WaitForInit()) co_await ready;
        // The callback writes to the shared holder, which is read only after the wait below. A
        // null asset leaves the holder empty and leads to the error message.
        auto wait = catalogue.LoadAsset<engine::GameObject>(
            menuName, [result](engine::GameObject* asset) { *result = asset; });
        if (wait) co_await wait;
        if (!*result) {
            engine::Log::Error("SubSelectionSceneHandler: the menu \"" + menuName +
                               "\" could not be loaded from the asset catalogue.");
        }
    }
    engine::Ref<engine::GameObject> loaded = *result;
    // PlaceMenu runs as a routine of its own and is not awaited, so the banner below is set
    // without waiting for the menu to be placed and wired.
    if (loaded)
        StartRoutine(PlaceMenu(loaded));
    else
        Reveal();

    if (auto* ads = Zavrin::Modules::Ads::Scripts::AdsHandler::Instance()) {
        if (showBannerAd)
            ads->ShowBannerAd();
        else
            ads->HideBannerAd();
    }
}

engine::Routine SubSelectionSceneHandler::PlaceMenu(engine::Ref<engine::GameObject> loaded) {
    if (!loaded) {
        Reveal();
        co_return;
    }
    // The instance is kept as a Ref and tested again after the one-frame wait, because it may have
    // been destroyed in the meantime.
    _menuInstance = &engine::Object::Instantiate(*loaded);
    co_await engine::NextFrame;
    if (_menuInstance) {
        if (auto* canvas = _menuInstance->GetComponentInChildren<engine::Canvas>(true)) {
            canvas->worldCamera = engine::Camera::main();
            canvas->SetEnabled(true);
        }
    }
    // No wait separates these two calls, so the buttons are wired in the same step in which the
    // reveal is asked for.
    Reveal();
    WireButtons();
}

// Both loading routines can end here, and the flag lets only the first call reach the hub. It is
// set even when there is no hub, so a later call does not try again.
void SubSelectionSceneHandler::Reveal() {
    if (_revealed) return;
    _revealed = true;
    if (auto* hub = PluginManager::Instance()) hub->RevealScene();
}

// Meant to run once per placed menu: it empties the list but removes no listeners, so a second
// pass over the same buttons would have each press handled twice.
void SubSelectionSceneHandler::WireButtons() {
    buttonDataList.clear();
    for (SubSelectionButton* button : engine::Object::FindObjectsOfType<SubSelectionButton>())
        buttonDataList.emplace_back(button);

    for (const auto& entry : buttonDataList) {
        SubSelectionButton* button = entry.get();
        if (!button) continue;
        const std::string objectName = button->gameObject().name;
        std::optional<ButtonName> parsed = ParseButtonName(objectName);
        if (!parsed) {
            // One badly named button stays dead; the others still work.
            engine::Log::Error("SubSelectionSceneHandler: the button name \"" + objectName +
                               "\" is not \"<game> ~ <index>\"; the button is left unwired.");
            continue;
        }
        // Only names without an index advance the counter. Starting from 0, buttons found in the
        // order "A ~ 5", "B", "C" get 5, 0 and 1. The number is used up even if the button
        // component then proves to be missing.
        int index = parsed->index ? *parsed->index : _gameIndex++;
        if (!button->buttonReference) {
            engine::Log::Error("SubSelectionSceneHandler: \"" + objectName + "\" has no button component.");
            continue;
        }
        std::string gameName = parsed->gameName;
        // The handler writes the running counter to GameIndex, so the button's own index has to be
        // stored after it returns. For "A ~ 3" with the counter at 0, GameIndex is first 0 and
        // then 3.
        button->buttonReference->onClick.AddListener(*this, [this, gameName, index] {
            HandleSubCategoryButtonClicked(gameName);
            SubSelectionScenePreference::GameIndex = index;
        });
    }
}

void SubSelectionSceneHandler::HandleSubCategoryButtonClicked(const std::string& gameName) {
    AnalyticsHandler::LogEvent(AnalyticsEvents::SubCategorySelected(gameName));
    PluginManager* hub = PluginManager::Instance();
    if (hub) hub->PlaySound(CommonSound::ButtonClick);
    // This value lasts only for callers that set no index of their own, since a wired button
    // overwrites it. With the counter at 2, GameIndex becomes 2 and the counter 3.
    SubSelectionScenePreference::GameIndex = _gameIndex;
    _gameIndex += 1;
    // A fresh record replaces the previous one whole, so nothing of an earlier choice is carried
    // over. It is stored before the scene switch is requested.
    SubSelectionSceneData::GameData record;
    record.gameTemplateName = gameName;
    SubSelectionScenePreference::GameData = record;
    if (hub) hub->SwitchSceneAndWait(GameScenes::GameScene, true, nullptr, nullptr);
}

void SubSelectionSceneHandler::OnBackButtonClicked() {
    AnalyticsHandler::LogEvent(AnalyticsEvents::BackButton(AnalyticsEvents::SUB_SELECTION_SCREEN));
    if (auto* hub = PluginManager::Instance()) {
        hub->PlaySound(CommonSound::ButtonClick);
        // The interstitial is requested from the callback given to the switch, not at the press
        // itself. The ads handler is looked up when the callback runs, so none has to exist yet.
        // Without a hub, only the analytics event is logged.
        hub->SwitchSceneAndWait(GameScenes::SelectionScene, true, [] {
            if (auto* ads = Zavrin::Modules::Ads::Scripts::AdsHandler::Instance()) ads->ShowInterstitialAd();
        });
    }
}

}  // namespace YolBase::MainApp

ENGINE_REFLECT(YolBase::MainApp::SubSelectionSceneHandler, "YolBase.MainApp.SubSelectionSceneHandler") {
    using T = YolBase::MainApp::SubSelectionSceneHandler;
    type.Base<engine::Behaviour>();
    type.Field("showBannerAd", &T::showBannerAd);
    // Registering the counter lets its starting value be set from outside, so automatic numbering
    // need not begin at 0.
    type.Field("_gameIndex", &T::_gameIndex);
    type.Method("HandleSubCategoryButtonClicked", &T::HandleSubCategoryButtonClicked);
    type.Method("OnBackButtonClicked", &T::OnBackButtonClicked);
}
