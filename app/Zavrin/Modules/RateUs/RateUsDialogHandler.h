#pragma once
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

// The custom rate-us dialogs on the overlay canvas: the default panel and the variant panels by
// index. At most one is open; none opens once the preference "Rated" is 1. A high rating leads
// to the store page behind the parental gate, a low one to the support mail behind it.
class RateUsDialogHandler : public engine::Behaviour {
public:
    // rateUsIndex when no dialog is open; -1 is the default panel, 0 or more a variant.
    static constexpr int NoDialog = std::numeric_limits<int>::min() + 1;
    static constexpr int DefaultDialog = -1;
    // Seconds (game time) between closing the dialog and opening the gate.
    static constexpr float GateDelay = 0.5f;

    engine::Ref<engine::GameObject> rateUsDialog;
    // Its parent holds the feedback row.
    engine::Ref<engine::GameObject> giveFeedbackBtn;
    std::vector<engine::Ref<engine::GameObject>> rateUsDialogs;
    int rateUsIndex = NoDialog;

    // Parks every panel on the overlay canvas.
    void Start() override;

    void OpenRateUsDialog();
    // Raises engine::Error for an index outside rateUsDialogs (or a destroyed panel) before
    // anything opens or registers.
    void OpenRateUsDialog(int index);
    void CloseRateUsDialog();
    // `stars` 1..5: more than 3 rates, else asks for feedback. Logs "custom_rateus_popup".
    void UserRatingSelected(int stars);
    void OnClick_RateUs();
    void OnClick_GiveFeedback();
    void OnClick_ShowFeedbackButton();
    void OnClick_CloseButton();

    static bool IsRated();

private:
    void Open(int index, engine::GameObject* panel);
    // Closes the dialog and opens the gate GateDelay seconds later with `onAccessGranted`.
    void CloseAndAskAdult(std::function<void()> onAccessGranted);
};
