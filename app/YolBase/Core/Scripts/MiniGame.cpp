/*
 * Takes a mini-game from creation to completion and passes its sound and curtain requests on to
 * shared services. OnCreated records the start time, which EndGame later subtracts to choose the
 * duration group for analytics. InitGame and EndGame raise the events through which the template
 * and its driver take their turns. The ads, hub and curtain instances are looked up at each use,
 * and the request is skipped when there is none, so a mini-game can also run in a scene without
 * them.
 */
#include "app/YolBase/Core/Scripts/MiniGame.h"

#include "app/YolBase/Core/Scripts/GameSequenceHandler.h"
#include "app/Zavrin/Modules/Ads/Scripts/AdsHandler.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsEvents.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/SceneLoadingHandler/LoadingSceneHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "app/extensions/ComponentExtensions.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace YolBase::Core::Scripts {

using Zavrin::Modules::Firebase::Analytics::AnalyticsEvents;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;
using Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler;
using Zavrin::Modules::SceneLoadingHandler::LoadingTransitionType;

void MiniGame::OnCreated() {
    gameSequenceHandler = GetComponentInParent<GameSequenceHandler>();
    miniGameStartTime = engine::Time::timeAsDouble;
    // The banner is set either way, so the choice of the previous mini-game does not carry over
    // into this one.
    if (auto* ads = Zavrin::Modules::Ads::Scripts::AdsHandler::Instance()) {
        if (showBannerAd)
            ads->ShowBannerAd();
        else
            ads->HideBannerAd();
    }
}

void MiniGame::InitGame() {
    onGameInit.Invoke();
}

void MiniGame::EndGame() {
    engine::Log::Info("Game Ended: " + gameObject().name);
    // Handlers run to their end before the lines below, which still read this object's start time
    // and name. A handler must therefore not free the mini-game on the spot.
    onGameComplete.Invoke();
    // Measured on the double clock; rounding to float drops its summing noise, so 300 frames of
    // 1/60 s are 5 s and fall in the second group.
    const float played = float(engine::Time::timeAsDouble - miniGameStartTime);
    AnalyticsHandler::LogEvent(AnalyticsEvents::MiniGameCompleted(GetTimeGroups(played), gameObject().name));
}

// The lambda holds a bare this, so it relies on the helper dropping the call once the object has
// died.
void MiniGame::EndGame(float delay) {
    Library::Extensions::ComponentExtensions::Invoke(
        *this, [this] { EndGame(); }, delay, false);
}

void MiniGame::PlaySound(engine::AudioClip* audioClip) {
    if (PluginManager* hub = PluginManager::Instance())
        hub->PlaySound(audioClip);
    else
        engine::Log::Warning("MiniGame.PlaySound: no hub; the sound is skipped.");
}

void MiniGame::PlayBgSound(engine::AudioClip* audioClip) {
    if (PluginManager* hub = PluginManager::Instance())
        hub->ChangeBgSound(audioClip);
    else
        engine::Log::Warning("MiniGame.PlayBgSound: no hub; the music is left as it is.");
}

void MiniGame::ShowLoadingTransition(int transitionType) {
    if (auto* curtain = LoadingSceneHandler::Instance())
        curtain->StartLoading(LoadingTransitionType(transitionType));
    else
        engine::Log::Warning("MiniGame.ShowLoadingTransition: no loading curtain in this run.");
}

void MiniGame::StopLoadingTransition() {
    if (auto* curtain = LoadingSceneHandler::Instance())
        curtain->StopLoading(nullptr);
    else
        engine::Log::Warning("MiniGame.StopLoadingTransition: no loading curtain in this run.");
}

std::string MiniGame::GetTimeGroups(float time) {
    struct Row {
        float below;
        const char* group;
    };
    // Rows must stay in ascending order of their bound, because the first bound above the time
    // wins. A time of 12.3 fails 5 and 10, passes 15 and gives "11-15 seconds". Bounds are
    // exclusive: 45 falls into "46-60 seconds", and 60 matches no row and gets the final group.
    static constexpr Row ROWS[] = {{5, "0-5 seconds"},    {10, "6-10 seconds"},  {15, "11-15 seconds"},
                                   {20, "16-20 seconds"}, {25, "21-25 seconds"}, {30, "26-30 seconds"},
                                   {35, "31-35 seconds"}, {40, "36-40 seconds"}, {45, "41-45 seconds"},
                                   {60, "46-60 seconds"}};
    for (const Row& row : ROWS) {
        if (time < row.below) return row.group;
    }
    return "1+ minute";
}

std::string MiniGame::RemoveTemplateAndCloneText(std::string str) {
    str = AnalyticsHandler::RemoveTemplateAndCloneText(std::move(str));
    for (size_t at = str.find("./"); at != std::string::npos; at = str.find("./")) str.erase(at, 2);
    return str;
}

ENGINE_REFLECT(MiniGame, "YolBase.Core.Scripts.MiniGame") {
    using T = MiniGame;
    type.Base<engine::Behaviour>();
    type.Field("gameSequenceHandler", &T::gameSequenceHandler);
    type.Field("nextGameTransitionType", &T::nextGameTransitionType);
    type.Field("playConfettiOnEnd", &T::playConfettiOnEnd);
    type.Field("onGameComplete", &T::onGameComplete);
    type.Field("onGameInit", &T::onGameInit);
    type.Field("onGameUnload", &T::onGameUnload);
    type.Field("miniGameStartTime", &T::miniGameStartTime);
    type.Field("showBannerAd", &T::showBannerAd);
    type.Method("InitGame", &T::InitGame);
    // EndGame is overloaded, so each cast names the signature meant; the plain member pointer
    // would be ambiguous. Both are registered under one name and differ only in the delay
    // parameter.
    type.Method("EndGame", static_cast<void (T::*)()>(&T::EndGame));
    type.Method("EndGame", static_cast<void (T::*)(float)>(&T::EndGame));
    type.Method("PlaySound", &T::PlaySound);
    type.Method("PlayBgSound", &T::PlayBgSound);
    type.Method("ShowLoadingTransition", &T::ShowLoadingTransition);
    type.Method("StopLoadingTransition", &T::StopLoadingTransition);
}

}  // namespace YolBase::Core::Scripts
