#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

namespace engine {
class Button;
class CanvasGroup;
class VideoPlayer;
}  // namespace engine

namespace YolBase::MainApp {

// The splash scene (build index 0): the splash video, then on English devices the intro video,
// then the home screen on the very first launch and the more-apps screen on later ones. It never
// waits for the hub's start-up modules. A missing or unplayable video counts as ended, so the
// splash cannot hang on a broken file.
class SplashSceneHandler : public engine::Behaviour {
public:
    enum class AppOpenType { Home = 0, MoreApps = 1, Intro = 2 };

    static constexpr const char* FIRST_LAUNCH_KEY = "FIRST_LAUNCH";

    engine::Ref<engine::VideoPlayer> _videoPlayer;
    // File names in the read-only data folder (Application::streamingAssetsPath()).
    std::string _videoName;
    // Overwritten in Awake from "FIRST_LAUNCH": Home when absent or 0, else MoreApps.
    AppOpenType _appOpenType = AppOpenType::Home;
    // Live from the start on later launches; hidden on the first one.
    engine::Ref<engine::Button> _splashSkipButton;
    engine::Event<> _onAppStart;
    engine::Event<> _onSplashVideoEnd;
    // Cleared at start unless the system language is English.
    bool showIntroVideo = false;
    std::string introVideoName;
    // The intro's skip button; its object carries the canvas group that fades in from 4 s.
    engine::Ref<engine::Button> skipButton;

    void Awake() override;
    void Start() override;

    // The splash video ended and the intro follows.
    void EndReached1(engine::VideoPlayer* videoPlayer);
    // The end of the splash: the last video ended or a skip button was pressed. Runs once.
    void EndReached2(engine::VideoPlayer* videoPlayer);
    void SkipButtonClicked();
    void SetupSplashSkipButton();

    // Seconds into the intro before its skip button starts to fade in, and the fade's length.
    static constexpr float INTRO_SKIP_DELAY = 4.0f;
    static constexpr float INTRO_SKIP_FADE = 0.5f;

private:
    void Attach(bool intro);
    void DetachEndHandlers();
    void OnVideoError(engine::VideoPlayer* videoPlayer, const std::string& reason);
    static std::string StreamingPath(const std::string& fileName);

    int _endReached1Id = -1;
    int _endReached2Id = -1;
    int _errorId = -1;
    int _skipListenerId = -1;
    bool _ended = false;
};

}  // namespace YolBase::MainApp
