#pragma once
// The shell fixture's hub and curtain, plus a ready ads front with a recording interstitial
// viewer, a catalogue of small mini-game templates written into the temporary data folder, and a
// probe component that mini-game templates bind their events to.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/YolBase/Core/Scripts/ActivitySequenceHandler.h"
#include "app/YolBase/Core/Scripts/GameLoader.h"
#include "app/YolBase/Core/Scripts/GameSequenceHandler.h"
#include "app/YolBase/Core/Scripts/MiniGame.h"
#include "app/YolBase/Core/Scripts/NamedObjectPool.h"
#include "app/Zavrin/AppConnections.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"
#include "app/Zavrin/Modules/Ads/Scripts/InterstitialAdViewer.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/extensions/AssetCatalogHelper.h"
#include "app/main_app/SelectionRecords.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/base/Time.h"
#include "engine/data/SceneLoader.h"
#include "tests/app/Zavrin/ShellFixture.h"

namespace gameflowtest {

// What the probes saw: "<object name> init|unload" with the game time.
struct ProbeRecord {
    std::string what;
    float time;
};
inline std::vector<ProbeRecord> probeLog;

// Sits on test mini-game templates; their onGameInit and onGameUnload are bound to it.
class Probe : public engine::Behaviour {
public:
    void Inited() { probeLog.push_back({gameObject().name + " init", engine::Time::time}); }
    void Unloaded() { probeLog.push_back({gameObject().name + " unload", engine::Time::time}); }
};

class RecordingInterstitial : public InterstitialAdViewer {
public:
    std::vector<float> shows;
    void LoadInterstitialAd() override {}
    void ShowInterstitialAd() override { shows.push_back(engine::Time::time); }
};

// Victory animator: the trigger "victory" moves from Idle to Burst.
inline const char* CONFETTI_CONTROLLER = R"({
  "parameters": [{"name": "victory", "type": "Trigger"}],
  "layers": [{"states": [{"name": "Idle"}, {"name": "Burst", "clip": {"length": 1.0, "curves": []}}],
              "anyStateTransitions": [{"to": "Burst", "conditions": [{"parameter": "victory", "mode": "If"}]}]}]})";

struct GameFlowFixture : shelltest::ShellFixture {
    using GameSequenceHandler = YolBase::Core::Scripts::GameSequenceHandler;
    using ActivitySequenceHandler = YolBase::Core::Scripts::ActivitySequenceHandler;
    using MiniGame = YolBase::Core::Scripts::MiniGame;

    Zavrin::Modules::Ads::Scripts::AdsHandler* ads = nullptr;
    RecordingInterstitial* interstitial = nullptr;
    // Catalogue keys in order, with their files.
    std::vector<std::pair<std::string, std::string>> locations;

    // `recordingAds`: a ready front with the recording viewer; off, the test sets up its own ads.
    explicit GameFlowFixture(float step = 1.0f / 50.0f, bool recordingAds = true) : ShellFixture(step) {
        probeLog.clear();
        if (recordingAds) {
            Zavrin::AppConnections connections;
            connections.ironSourceInitialized = [] { return true; };
            Zavrin::AppConnections::Install(std::move(connections));
            engine::GameObject& adsObject = world.Create("Ads");
            ads = &adsObject.AddComponent<Zavrin::Modules::Ads::Scripts::AdsHandler>();
            ads->HasInterstitialAds = true;
            interstitial = &adsObject.AddComponent<RecordingInterstitial>();
            ads->InterstitialAdViewer = interstitial;
        }
        WriteScene("anim/Confetti.controller", CONFETTI_CONTROLLER);
        AddTemplate("Confetti_1", R"({"name": "Confetti_1", "components": [{"type": "engine.Animator",
            "fields": {"runtimeAnimatorController": {"asset": "anim/Confetti.controller"}}}]})");
        world.Frame(3);
        if (recordingAds) {
            EXPECT_TRUE(ads->IsInitialized);
        }
    }

    // A mini-game template whose init and unload reach the probe.
    static std::string MiniGameText(const std::string& name, bool confetti,
                                    const std::string& type = "YolBase.Core.Scripts.MiniGame") {
        nlohmann::json bind =
            nlohmann::json::array({{{"target", {{"ref", "root/test.Probe"}}}, {"method", "Inited"}}});
        nlohmann::json unbind =
            nlohmann::json::array({{{"target", {{"ref", "root/test.Probe"}}}, {"method", "Unloaded"}}});
        nlohmann::json root = {
            {"name", name},
            {"id", "root"},
            {"components",
             {{{"type", type},
               {"fields", {{"playConfettiOnEnd", confetti}, {"onGameInit", bind}, {"onGameUnload", unbind}}}},
              {{"type", "test.Probe"}}}}};
        return root.dump();
    }
    static std::string SequenceText(const std::string& name, const nlohmann::json& fields,
                                    const std::string& type = "YolBase.Core.Scripts.GameSequenceHandler") {
        return nlohmann::json{{"name", name}, {"components", {{{"type", type}, {"fields", fields}}}}}.dump();
    }

    // Writes a template file and lists it in the catalogue under "GamePrefabs/<name>".
    void AddTemplate(const std::string& name, const std::string& text) {
        std::string file = "catalog/prefabs/" + name + ".template";
        WriteScene(file, text);
        locations.push_back({"GamePrefabs/" + name, file});
    }
    // A location whose file is missing: the load ends without an asset.
    void AddBrokenLocation(const std::string& name) {
        locations.push_back({"GamePrefabs/" + name, "catalog/prefabs/missing_" + name + ".template"});
    }

    // Publishes the catalogue and waits until the catalogue front knows its locations.
    void PublishCatalogue() {
        nlohmann::json list = nlohmann::json::array();
        for (auto& [key, file] : locations) {
            list.push_back(
                {{"key", key}, {"labels", {"GamePrefabs"}}, {"type", "GameObject"}, {"file", file}});
        }
        ASSERT_TRUE(
            engine::AssetCatalog::InitializeFromText(nlohmann::json{{"locations", list}}.dump(), "test"));
        NEL::AssetCatalogHelper::AssetCatalogHelper::Init(
            NEL::AssetCatalogHelper::AssetCatalogHelper::AppLabelTable());
        for (int i = 0; i < 20 && NEL::AssetCatalogHelper::AssetCatalogHelper::WaitForInit()->keepWaiting();
             ++i) {
            world.Frame();
        }
    }

    // Closes the curtain as a scene switch into the game scene leaves it.
    void CloseCurtain() {
        Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler::Instance()->StartLoading(
            Zavrin::Modules::SceneLoadingHandler::LoadingTransitionType::DefaultTransition);
        world.Seconds(0.6f);
    }

    // Instantiates a driver template from text, as the game loader would.
    engine::GameObject& Spawn(const std::string& name, const std::string& text) {
        std::string error;
        auto asset = engine::data::SceneLoader::LoadTemplateFromText(text, name, error);
        EXPECT_TRUE(asset) << error;
        templates.push_back(asset);
        return engine::Object::Instantiate(asset->root());
    }

    bool RunUntil(const std::function<bool()>& done, float maxSeconds = 20.0f) {
        float end = engine::Time::time + maxSeconds;
        while (!done()) {
            if (engine::Time::time > end) return false;
            world.Frame();
        }
        return true;
    }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (auto& event : Zavrin::Modules::Firebase::Analytics::AnalyticsHandler::EventQueue)
            names.push_back(event.EventName);
        return names;
    }
    int CountEvents(const std::string& name) const {
        int n = 0;
        for (auto& event : EventNames()) n += event == name;
        return n;
    }
    std::vector<std::string> ProbeWhats() const {
        std::vector<std::string> whats;
        for (auto& record : probeLog) whats.push_back(record.what);
        return whats;
    }
    float ProbeTime(const std::string& what) const {
        for (auto& record : probeLog) {
            if (record.what == what) return record.time;
        }
        return -1.0f;
    }
    bool CurtainLiftedAndTouchFree() const { return !curtain->activeSelf() && hub->IsTouchEnabled(); }

    std::vector<std::shared_ptr<engine::data::TemplateAsset>> templates;
};

}  // namespace gameflowtest
