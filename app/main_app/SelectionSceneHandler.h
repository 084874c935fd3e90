#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class ScrollRect;
}  // namespace engine

namespace MainApp::Scripts {

// The selection screen: a scrolling list of category buttons, each opening a sub-selection
// screen, a 2D game in the game scene or a 3D game's own scene. The choice goes into the static
// selection records before the switch. It is entered with the curtain held closed and lifts it.
class SelectionSceneHandler : public engine::Behaviour {
public:
    struct ButtonData {
        engine::Ref<engine::Button> ButtonReference;
        // The sub-selection menu object's, the 2D sequence template's or the 3D scene's name.
        std::string TemplateName;
        bool IsSubSelection = false;
        // Read only when IsSubSelection is false.
        bool Is3dGame = false;
    };

    std::vector<ButtonData> buttonDataList;
    bool showBannerAd = true;
    // May be absent: then the scroll position is neither saved nor restored.
    engine::Ref<engine::ScrollRect> scrollRect;
    // Scene file name (no folder, no extension) -> build index; rebuilt in Awake.
    std::map<std::string, int> _sceneDictionary;

    // Live for the run. The scroll position is normalized (0 = bottom/left).
    static inline engine::Vector2 _scrollPosition{0.0f, 0.0f};
    // A 3D game was opened from here (or from the play-next panel) and its return is pending.
    static inline bool _3dGameLoaded = false;
    // Time::time, seconds, when that 3D game was opened.
    static inline float _3dGameStartTime = 0.0f;
    static inline std::string _3dGameName;

    void Awake() override;
    void Start() override;

    void SetGameSceneData(const ButtonData& buttonData);
    void OnBackButtonClicked();
    // The back action: home, with the interstitial. It touches no object of this screen, so the
    // back key can still run it from a 3D game scene after the selection screen is gone.
    static void BackToHome();
    // Opens the sub-selection screen for a JSON-described category.
    void HandleCategoryButtonClicked(const std::string& jsonName);

private:
    void HandleReturnFrom3dGame();
};

}  // namespace MainApp::Scripts
