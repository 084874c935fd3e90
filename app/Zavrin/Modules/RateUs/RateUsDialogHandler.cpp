/*
 * Shows one rate-us panel at a time and routes the chosen stars to the store page or to a support
 * mail. rateUsIndex records which panel is open, so opening is refused while one is up and closing
 * knows what to hide. Both routes close the panel first and then, after a delay, ask for an adult
 * through the hub's parental gate, which receives the action to run. The stored "Rated" value
 * keeps the panels from opening again.
 */
#include "app/Zavrin/Modules/RateUs/RateUsDialogHandler.h"

#include "app/Zavrin/Modules/Analytics/AnalyticsEvents.h"
#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/CommonCanvas/CommonCanvasHandler.h"
#include "app/Zavrin/Modules/FeedBack/EmailHandler.h"
#include "app/Zavrin/Modules/SystemBack/Scripts/SystemBackHandler.h"
#include "app/Zavrin/PluginManager.h"
#include "app/extensions/ComponentExtensions.h"
#include "engine/base/Error.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"

using Zavrin::Modules::Firebase::Analytics::AnalyticsEvents;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;
using Zavrin::Modules::SystemBack::Scripts::SystemBackHandler;

bool RateUsDialogHandler::IsRated() {
    return engine::PlayerPrefs::GetInt("Rated", 0) == 1;
}

void RateUsDialogHandler::Start() {
    Zavrin::CommonCanvasHandler* canvas = Zavrin::CommonCanvasHandler::Instance();
    if (!canvas) return;
    if (rateUsDialog) canvas->InitPanel(*rateUsDialog);
    for (auto& panel : rateUsDialogs) {
        if (panel) canvas->InitPanel(*panel);
    }
}

void RateUsDialogHandler::OpenRateUsDialog() {
    Open(DefaultDialog, rateUsDialog.get());
}

void RateUsDialogHandler::OpenRateUsDialog(int index) {
    // The negative test comes first because the cast would turn -1 into a huge index. A bad index
    // or an unset panel throws even if the user has already rated, since that is checked only in
    // Open.
    if (index < 0 || size_t(index) >= rateUsDialogs.size() || !rateUsDialogs[size_t(index)]) {
        throw engine::Error("RateUsDialogHandler: no rate-us dialog at index " + std::to_string(index) +
                            " (" + std::to_string(rateUsDialogs.size()) + " set)");
    }
    Open(index, rateUsDialogs[size_t(index)].get());
}

void RateUsDialogHandler::Open(int index, engine::GameObject* panel) {
    // A request is dropped silently once the user has rated or while a panel is open, so a second
    // panel cannot overwrite the index needed to close the first.
    if (IsRated() || rateUsIndex != NoDialog) return;
    rateUsIndex = index;
    Zavrin::CommonCanvasHandler::SlidePanel(Zavrin::PanelVisibility::Show, panel);
    SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::CustomRateUs, nullptr);
}

void RateUsDialogHandler::CloseRateUsDialog() {
    // Without this return, a stray close would clear the back-key registration of whatever other
    // dialog is showing.
    if (rateUsIndex == NoDialog) return;
    engine::GameObject* panel = nullptr;
    if (rateUsIndex == DefaultDialog)
        panel = rateUsDialog.get();
    else if (rateUsIndex >= 0 && size_t(rateUsIndex) < rateUsDialogs.size())
        panel = rateUsDialogs[size_t(rateUsIndex)].get();
    Zavrin::CommonCanvasHandler::SlidePanel(Zavrin::PanelVisibility::Hide, panel);
    rateUsIndex = NoDialog;
    SystemBackHandler::SetCurrentPopUp(SystemBackHandler::PopUps::None, nullptr);
}

void RateUsDialogHandler::UserRatingSelected(int stars) {
    AnalyticsHandler::LogEvent(AnalyticsEvents::CustomRateUsPopup(stars));
    // Four or five stars lead to the store, three or fewer to the feedback mail.
    if (stars > 3)
        OnClick_RateUs();
    else
        OnClick_GiveFeedback();
}

void RateUsDialogHandler::CloseAndAskAdult(std::function<void()> onAccessGranted) {
    // Closing comes first because it sets the current pop-up to None; done after the gate had
    // opened, it would wipe the gate's own registration.
    CloseRateUsDialog();
    Library::Extensions::ComponentExtensions::Invoke(
        *this,
        [action = std::move(onAccessGranted)] {
            // The hub is looked up when the delay ends; if there is none by then, the action is
            // dropped.
            if (PluginManager* hub = PluginManager::Instance()) hub->ShowParentalGate(action);
        },
        GateDelay);
}

// The store page leaves the app, so an adult confirms first, as for the support mail; "Rated" is
// stored only once the adult has passed.
void RateUsDialogHandler::OnClick_RateUs() {
    CloseAndAskAdult([] {
        // Stored before the store is opened. From here on IsRated returns true and Open does
        // nothing.
        engine::PlayerPrefs::SetInt("Rated", 1);
        if (PluginManager* hub = PluginManager::Instance()) hub->OpenRateUsInStore();
    });
}

void RateUsDialogHandler::OnClick_GiveFeedback() {
    // "Rated" is left alone on this route, so the dialog can be shown again later.
    CloseAndAskAdult([] { Corvalle::FeedBack::EmailHandler::SendEmail(""); });
}

void RateUsDialogHandler::OnClick_ShowFeedbackButton() {
    if (!giveFeedbackBtn) return;
    // It is the button's parent that is switched on, not the button itself; a button without a
    // parent is left as it is.
    if (engine::Transform* parent = giveFeedbackBtn->transform().parent())
        parent->gameObject().SetActive(true);
}

void RateUsDialogHandler::OnClick_CloseButton() {
    if (PluginManager* hub = PluginManager::Instance())
        hub->PlaySound(Zavrin::Modules::AudioHandler::CommonSound::ButtonClick);
    CloseRateUsDialog();
}

ENGINE_REFLECT(RateUsDialogHandler, "RateUsDialogHandler") {
    using T = RateUsDialogHandler;
    type.Base<engine::Behaviour>();
    type.Field("rateUsDialog", &T::rateUsDialog);
    type.Field("giveFeedbackBtn", &T::giveFeedbackBtn);
    type.Field("rateUsDialogs", &T::rateUsDialogs);
    // The two overloads share one name, so each cast picks the signature whose address is taken.
    type.Method("OpenRateUsDialog", static_cast<void (T::*)()>(&T::OpenRateUsDialog));
    type.Method("OpenRateUsDialog", static_cast<void (T::*)(int)>(&T::OpenRateUsDialog));
    type.Method("CloseRateUsDialog", &T::CloseRateUsDialog);
    type.Method("UserRatingSelected", &T::UserRatingSelected);
    type.Method("OnClick_RateUs", &T::OnClick_RateUs);
    type.Method("OnClick_GiveFeedback", &T::OnClick_GiveFeedback);
    type.Method("OnClick_ShowFeedbackButton", &T::OnClick_ShowFeedbackButton);
    type.Method("OnClick_CloseButton", &T::OnClick_CloseButton);
}
