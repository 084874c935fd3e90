#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

class ApplicationQuitHandler;

namespace Zavrin::Modules::SystemBack::Scripts {

// What the back key does: one pop-up slot and one scene slot (statics for the run), each with a
// replaceable back action. Checked once per frame; ignored while touch is blocked.
class SystemBackHandler : public engine::Behaviour {
public:
    enum class PopUps { None = 0, ApplicationQuit = 1, ClassicPopUp = 2, ParentalGate = 3, Settings = 4, LurraStore = 5, CustomRateUs = 6 };
    enum class Scenes { None = 0, MoreApps = 1, Home = 2, Selection = 3, SubSelection = 4, Game = 5 };

    static inline PopUps _currentPopUp = PopUps::None;
    static inline Scenes _currentScene = Scenes::None;
    static inline std::function<void()> OnSceneBack;
    static inline std::function<void()> OnPopUpBack;
    // Bumped by every pop-up registration, so a back action that opens another dialog keeps it.
    static inline unsigned popUpRegistrations = 0;

    // The dialogs the back key closes. The pop-up, settings, gate and rate-us dialogs are reached
    // through their registered close operation, so this registry needs none of their modules.
    engine::Ref<engine::Behaviour> _parentalGateHandler;
    engine::Ref<engine::Behaviour> _settingsHandler;
    engine::Ref<engine::Behaviour> _rateUsDialogHandler;
    engine::Ref<ApplicationQuitHandler> _applicationQuitHandler;
    engine::Ref<engine::Behaviour> _popUpDialogHandler;

    static void SetCurrentPopUp(PopUps newPopUp, std::function<void()> onBack);
    static void SetCurrentScene(Scenes newScene, std::function<void()> onBack);

    void Update() override;
    // What one back press does.
    void BackAction();

private:
    void CloseThrough(const engine::Ref<engine::Behaviour>& handler, const std::string& operation);
};

}  // namespace Zavrin::Modules::SystemBack::Scripts
