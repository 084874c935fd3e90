/*
 * Plays the splash video, optionally an intro video after it, and then leaves for the next scene.
 * Start prepares the player and attaches one end handler: EndReached1 when an intro is to follow,
 * otherwise EndReached2. Natural ends, errors and skips all finish in EndReached2, where the
 * _ended flag lets only the first one through. The first-launch key in PlayerPrefs decides both
 * the destination and whether the splash can be skipped, and it is written only when the splash
 * ends.
 */
#include "app/main_app/SplashSceneHandler.h"

#include "app/Zavrin/PluginManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"
#include "engine/video/VideoPlayer.h"

namespace YolBase::MainApp {

void SplashSceneHandler::Awake() {
    // A key that was never written reads as 0 and leads to Home; once an earlier run has stored 1,
    // the splash leads to MoreApps. Reading it in Awake keeps this run's own write from affecting
    // the choice.
    _appOpenType =
        engine::PlayerPrefs::GetInt(FIRST_LAUNCH_KEY, 0) != 0 ? AppOpenType::MoreApps : AppOpenType::Home;
}

void SplashSceneHandler::Start() {
    _onAppStart.Invoke();
    if (!_videoPlayer) {
        // Nothing to wait for: the splash ends at once rather than staying on screen forever.
        engine::Log::Error("SplashSceneHandler: no video player is set; the splash ends at once.");
        SetupSplashSkipButton();
        EndReached2(nullptr);
        return;
    }
    _videoPlayer->playOnAwake = false;
    _videoPlayer->SetUrl(StreamingPath(_videoName));
    _videoPlayer->isLooping = false;

    engine::SystemLanguage language = engine::Application::systemLanguage();
    engine::Log::Info("System Language: " + engine::SystemLanguageName(language));
    // The language can only switch the intro off: on an English system the configured value
    // stands.
    if (language != engine::SystemLanguage::English) showIntroVideo = false;

    // The listeners are in place before Play, so an end or error from the first moment on has a
    // handler.
    SetupSplashSkipButton();
    Attach(showIntroVideo);
    // This listener stays through both videos and is removed only in EndReached2.
    _errorId = _videoPlayer->errorReceived.AddListener(
        *this,
        [this](engine::VideoPlayer* player, const std::string& reason) { OnVideoError(player, reason); });
    _videoPlayer->Play();
}

void SplashSceneHandler::SetupSplashSkipButton() {
    if (!_splashSkipButton) return;
    // On the first launch the key is absent and the button is hidden, so the splash cannot be
    // skipped with it. Later launches find the key and get the click listener.
    if (engine::PlayerPrefs::HasKey(FIRST_LAUNCH_KEY)) {
        _skipListenerId = _splashSkipButton->onClick.AddListener(*this, [this] {
            // Clearing the listeners first leaves a second click with nothing to run.
            if (_splashSkipButton) _splashSkipButton->onClick.RemoveAllListeners();
            EndReached2(_videoPlayer.get());
        });
    } else {
        _splashSkipButton->gameObject().SetActive(false);
    }
}

// The stored ids also tell which phase is running: a value of 0 or more means that handler is
// attached.
void SplashSceneHandler::Attach(bool intro) {
    if (intro) {
        _endReached1Id = _videoPlayer->loopPointReached.AddListener(
            *this, [this](engine::VideoPlayer* p) { EndReached1(p); });
    } else {
        _endReached2Id = _videoPlayer->loopPointReached.AddListener(
            *this, [this](engine::VideoPlayer* p) { EndReached2(p); });
    }
}

void SplashSceneHandler::DetachEndHandlers() {
    if (!_videoPlayer) return;
    if (_endReached1Id >= 0) _videoPlayer->loopPointReached.RemoveListener(_endReached1Id);
    if (_endReached2Id >= 0) _videoPlayer->loopPointReached.RemoveListener(_endReached2Id);
    // Resetting the ids matters as much as removing the listeners, because OnVideoError reads
    // _endReached1Id to choose the next step.
    _endReached1Id = _endReached2Id = -1;
}

void SplashSceneHandler::OnVideoError(engine::VideoPlayer* videoPlayer, const std::string& reason) {
    // Whichever video failed counts as played to its end.
    engine::Log::Error("SplashSceneHandler: the video could not play (" + reason +
                       "); going on as if it ended.");
    // If the splash video fails with an intro due, the id is still set and the intro starts. If
    // the intro then fails, the id is -1 and the splash ends.
    if (_endReached1Id >= 0)
        EndReached1(videoPlayer);
    else
        EndReached2(videoPlayer);
}

void SplashSceneHandler::EndReached1(engine::VideoPlayer*) {
    if (_ended || !_videoPlayer) return;
    _videoPlayer->SetDirectAudioVolume(0, 1.0f);
    // The handlers are swapped before the intro plays; otherwise its end would call EndReached1
    // again and start it over.
    DetachEndHandlers();
    Attach(false);
    _videoPlayer->SetUrl(StreamingPath(introVideoName));
    _videoPlayer->Play();
    if (skipButton) {
        if (auto* group = skipButton->GetComponent<engine::CanvasGroup>()) {
            // The click listener is added only when the fade completes, so no click is handled by
            // it while the button is still appearing.
            engine::tween::FadeTo(*group, 1.0f, INTRO_SKIP_FADE)
                .SetDelay(INTRO_SKIP_DELAY)
                .SetLink(*this)
                .OnComplete([this] {
                    // The splash may have ended during the delay or the fade, so the state is
                    // checked again here.
                    if (_ended || !skipButton) return;
                    _skipListenerId = skipButton->onClick.AddListener(*this, [this] { SkipButtonClicked(); });
                });
        } else {
            engine::Log::Warning(
                "SplashSceneHandler: the intro skip button has no canvas group; it stays off.");
        }
    }
}

void SplashSceneHandler::SkipButtonClicked() {
    // Only the listener with the stored id is removed; others on this button stay.
    if (skipButton && _skipListenerId >= 0) skipButton->onClick.RemoveListener(_skipListenerId);
    _skipListenerId = -1;
    EndReached2(_videoPlayer.get());
}

void SplashSceneHandler::EndReached2(engine::VideoPlayer*) {
    // The end notification, an error and a skip can all arrive; only the first one counts.
    if (_ended) return;
    // Set before the events and the scene switch below, so a call that comes back here during them
    // returns at once.
    _ended = true;
    if (_videoPlayer) {
        _videoPlayer->SetDirectAudioVolume(0, 1.0f);
        DetachEndHandlers();
        if (_errorId >= 0) _videoPlayer->errorReceived.RemoveListener(_errorId);
        _errorId = -1;
    }
    PluginManager* hub = PluginManager::Instance();
    // Only Home and MoreApps lead to a scene; Intro requests no switch, and Awake does not select
    // it.
    switch (_appOpenType) {
        case AppOpenType::Home:
            if (hub) hub->SwitchScene(GameScenes::HomeScene, nullptr, nullptr);
            break;
        case AppOpenType::MoreApps:
            if (hub) hub->SwitchScene(GameScenes::MoreAppsScene, nullptr, nullptr);
            break;
        case AppOpenType::Intro:
            break;
    }
    if (!hub) engine::Log::Error("SplashSceneHandler: there is no hub; the splash cannot switch scenes.");
    if (hub) hub->PlayDefaultBgMusic();
    _onSplashVideoEnd.Invoke();
    // Stored on every way out, including a skip, an error or a missing player or hub, so the next
    // launch counts as a later one.
    engine::PlayerPrefs::SetInt(FIRST_LAUNCH_KEY, 1);
}

std::string SplashSceneHandler::StreamingPath(const std::string& fileName) {
    return engine::Application::streamingAssetsPath() + "/" + fileName;
}

}  // namespace YolBase::MainApp

ENGINE_REFLECT_ENUM(YolBase::MainApp::SplashSceneHandler::AppOpenType,
                    "YolBase.MainApp.SplashSceneHandler.AppOpenType",
                    {{"Home", 0}, {"MoreApps", 1}, {"Intro", 2}});

ENGINE_REFLECT(YolBase::MainApp::SplashSceneHandler, "YolBase.MainApp.SplashSceneHandler") {
    using T = YolBase::MainApp::SplashSceneHandler;
    type.Base<engine::Behaviour>();
    type.Field("_videoPlayer", &T::_videoPlayer);
    type.Field("_videoName", &T::_videoName);
    // A value set through reflection before Awake does not last, because Awake overwrites it from
    // PlayerPrefs.
    type.Field("_appOpenType", &T::_appOpenType);
    type.Field("_splashSkipButton", &T::_splashSkipButton);
    type.Field("_onAppStart", &T::_onAppStart);
    type.Field("_onSplashVideoEnd", &T::_onSplashVideoEnd);
    type.Field("showIntroVideo", &T::showIntroVideo);
    type.Field("introVideoName", &T::introVideoName);
    type.Field("skipButton", &T::skipButton);
    type.Method("SkipButtonClicked", &T::SkipButtonClicked);
    type.Method("SetupSplashSkipButton", &T::SetupSplashSkipButton);
}
