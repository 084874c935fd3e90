#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Text;
}

namespace Zavrin {

// The generic dialog on the common canvas: a title, a message and zero, one or two buttons.
// Every show starts from a blank dialog, so no button or action of the previous one survives.
class PopUpDialogHandler : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    engine::Ref<engine::GameObject> popUpDailog;
    engine::Ref<engine::Text> titleField;
    engine::Ref<engine::Text> messageField;
    engine::Ref<engine::Button> positiveBtn;
    engine::Ref<engine::Button> negativeBtn;

    void Start() override;

    void ShowPopUpWithNoButton(const std::string& title, const std::string& message, bool hideTitle = false);
    void ShowPopUpWithSingleButton(const std::string& title, const std::string& message, const std::string& btnLabel,
                                   Callback onBtnClick, bool hideTitle = false);
    void ShowPopUpWithDoubleButton(const std::string& title, const std::string& message,
                                   const std::string& positivebtnLabel, Callback onPositiveBtnClick,
                                   const std::string& negativebtnLabel, Callback onNegativeBtnClick,
                                   bool hideTitle = false);
    void HidePopUpDialog();
    void OnPositiveButtonClick();
    void OnNegativeBtnClick();

private:
    void ResetDialog();
    void ShowTexts(const std::string& title, const std::string& message, bool hideTitle);
    void ShowButton(const engine::Ref<engine::Button>& button, const engine::Ref<engine::Text>& label,
                    const std::string& text, void (PopUpDialogHandler::*onClick)());
    void Present();
    // Runs a kept action, then closes unless the action opened a follow-up dialog.
    void RunAndClose(Callback action);

    engine::Ref<engine::Text> _positiveBtnLabel;
    engine::Ref<engine::Text> _negativeBtnLabel;
    Callback _onPositiveBtnClicked;
    Callback _onNegativeBtnClicked;
    bool started_ = false;
    unsigned shows_ = 0;
};

}  // namespace Zavrin
