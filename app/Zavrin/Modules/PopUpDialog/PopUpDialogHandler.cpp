/*
 * Fills, shows and closes one reusable dialog. The three show methods follow the same path:
 * ShowTexts blanks the dialog and sets the texts, ShowButton wires the buttons needed, Present
 * slides the panel in, and the dialog is then registered with the back-key handler. A tap goes
 * through RunAndClose, which uses the counter shows_ to tell whether the action opened another
 * dialog in the same panel.
 */
#include "app/Zavrin/Modules/PopUpDialog/PopUpDialogHandler.h"

#include "app/Zavrin/Modules/CommonCanvas/CommonCanvasHandler.h"
#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackHandler.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Zavrin {

using Modules::SystemBack::Scripts::SystemBackHandler;

namespace {

engine::Text* LabelIn(const engine::Ref<engine::Button>& button) {
    return button ? button->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void SetActive(engine::Behaviour* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

}  // namespace

void PopUpDialogHandler::Start() {
    _positiveBtnLabel = LabelIn(positiveBtn);
    _negativeBtnLabel = LabelIn(negativeBtn);
    started_ = true;
    // The labels are looked up first so that this reset blanks them too.
    ResetDialog();
    if (!popUpDailog) {
        engine::Log::Error("PopUpDialogHandler: no dialog panel set");
        return;
    }
    if (CommonCanvasHandler* canvas = CommonCanvasHandler::Instance()) canvas->InitPanel(*popUpDailog);
}

void PopUpDialogHandler::ResetDialog() {
    // Every show passes through here, so a changed count tells RunAndClose that the dialog has
    // been filled anew.
    ++shows_;
    for (engine::Text* text : {titleField.get(), messageField.get(), _positiveBtnLabel.get(), _negativeBtnLabel.get()}) {
        if (text) text->SetText("");
    }
    for (engine::Button* button : {positiveBtn.get(), negativeBtn.get()}) {
        if (!button) continue;
        // Listeners would otherwise pile up: after a second show, one tap would call the handler
        // twice.
        button->onClick.RemoveAllListeners();
        button->gameObject().SetActive(false);
    }
    SetActive(titleField.get(), false);
    _onPositiveBtnClicked = nullptr;
    _onNegativeBtnClicked = nullptr;
}

void PopUpDialogHandler::ShowTexts(const std::string& title, const std::string& message, bool hideTitle) {
    // A show before Start (the same frame the hub starts) still finds the button labels.
    if (!started_) {
        _positiveBtnLabel = LabelIn(positiveBtn);
        _negativeBtnLabel = LabelIn(negativeBtn);
    }
    // The reset has to come before the texts are set, since it blanks the same fields and hides
    // the title.
    ResetDialog();
    SetActive(titleField.get(), !hideTitle);
    if (titleField) titleField->SetText(title);
    if (messageField) messageField->SetText(message);
}

void PopUpDialogHandler::ShowButton(const engine::Ref<engine::Button>& button, const engine::Ref<engine::Text>& label,
                                    const std::string& text, void (PopUpDialogHandler::*onClick)()) {
    // A missing button is logged and left out; the caller still goes on to present the dialog with
    // whatever else is set.
    if (!button) {
        engine::Log::Error("PopUpDialogHandler: a button of the dialog is not set");
        return;
    }
    button->gameObject().SetActive(true);
    if (label) label->SetText(text);
    // The listener holds only the handler method, and the action is read from its member at the
    // tap. That is why callers may store the action after this call.
    button->onClick.AddListener(*this, [this, onClick] { (this->*onClick)(); });
}

void PopUpDialogHandler::Present() {
    if (!popUpDailog) {
        engine::Log::Error("PopUpDialogHandler: no dialog panel set");
        return;
    }
    CommonCanvasHandler::SlidePanel(PanelVisibility::Show, popUpDailog.get());
}

void PopUpDialogHandler::ShowPopUpWithNoButton(const std::string& title, const std::string& message, bool hideTitle) {
    ShowTexts(title, message, hideTitle);
    Present();
    SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::ClassicPopUp, nullptr);
}

void PopUpDialogHandler::ShowPopUpWithSingleButton(const std::string& title, const std::string& message,
                                                   const std::string& btnLabel, Callback onBtnClick, bool hideTitle) {
    ShowTexts(title, message, hideTitle);
    ShowButton(positiveBtn, _positiveBtnLabel, btnLabel, &PopUpDialogHandler::OnPositiveButtonClick);
    _onPositiveBtnClicked = std::move(onBtnClick);
    Present();
    // The member is passed because onBtnClick was moved from above and no longer holds the action.
    SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::ClassicPopUp, _onPositiveBtnClicked);
}

void PopUpDialogHandler::ShowPopUpWithDoubleButton(const std::string& title, const std::string& message,
                                                   const std::string& positivebtnLabel, Callback onPositiveBtnClick,
                                                   const std::string& negativebtnLabel, Callback onNegativeBtnClick,
                                                   bool hideTitle) {
    ShowTexts(title, message, hideTitle);
    ShowButton(positiveBtn, _positiveBtnLabel, positivebtnLabel, &PopUpDialogHandler::OnPositiveButtonClick);
    _onPositiveBtnClicked = std::move(onPositiveBtnClick);
    ShowButton(negativeBtn, _negativeBtnLabel, negativebtnLabel, &PopUpDialogHandler::OnNegativeBtnClick);
    _onNegativeBtnClicked = std::move(onNegativeBtnClick);
    Present();
    // With two buttons it is the negative action that goes to the back-key handler, not the
    // positive one.
    SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::ClassicPopUp, _onNegativeBtnClicked);
}

void PopUpDialogHandler::RunAndClose(Callback action) {
    // If shows_ is 3 and the action shows a follow-up dialog, the count becomes 4 and the panel
    // stays open. If it is still 3 afterwards, the dialog is closed. Without the comparison the
    // follow-up would be hidden as soon as it appeared.
    const unsigned before = shows_;
    if (action) action();
    if (shows_ == before) HidePopUpDialog();
}

// The action is copied out first: it may show a new dialog, which resets the kept one.
void PopUpDialogHandler::OnPositiveButtonClick() { RunAndClose(_onPositiveBtnClicked); }
void PopUpDialogHandler::OnNegativeBtnClick() { RunAndClose(_onNegativeBtnClicked); }

// Texts, listeners and stored actions stay in place while the panel slides out; the next show
// clears them.
void PopUpDialogHandler::HidePopUpDialog() {
    CommonCanvasHandler::SlidePanel(PanelVisibility::Hide, popUpDailog.get());
    SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::None, nullptr);
}

ENGINE_REFLECT(PopUpDialogHandler, "Zavrin.PopUpDialogHandler") {
    type.Base<engine::Behaviour>();
    type.Field("popUpDailog", &PopUpDialogHandler::popUpDailog);
    type.Field("titleField", &PopUpDialogHandler::titleField);
    type.Field("messageField", &PopUpDialogHandler::messageField);
    type.Field("positiveBtn", &PopUpDialogHandler::positiveBtn);
    type.Field("negativeBtn", &PopUpDialogHandler::negativeBtn);
    type.Method("HidePopUpDialog", &PopUpDialogHandler::HidePopUpDialog);
    type.Method("OnPositiveButtonClick", &PopUpDialogHandler::OnPositiveButtonClick);
    type.Method("OnNegativeBtnClick", &PopUpDialogHandler::OnNegativeBtnClick);
}

}  // namespace Zavrin
