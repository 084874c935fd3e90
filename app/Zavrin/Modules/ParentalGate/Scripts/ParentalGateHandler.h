#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/Zavrin/ShellSibling.h"
#include "app/Zavrin/TouchBlockHandler.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class AudioClip;
class Button;
class Text;
}  // namespace engine

namespace Zavrin::Modules::ParentalGate::Scripts {

// Keeps children away from settings, links, mails and store pages: an adult types a year of
// birth on a ten-key keypad, and the caller's action runs only when the age that follows lies in
// [MinAge, MaxAge]. A panel of the overlay canvas; the back key and the close button close it
// without access. No attempt limit. Main thread only.
class ParentalGateHandler : public engine::Behaviour {
public:
    enum class AccessStatus { AccessGranted = 0, AccessDenied = 1, AccessUnknown = 2 };

    // Accepted ages in whole years, both bounds inclusive.
    static constexpr int MinAge = 18;
    static constexpr int MaxAge = 100;
    // Seconds from the panel's hiding to the access action.
    static constexpr float Duration = 0.52f;
    // What an empty digit slot shows.
    static constexpr const char* EmptySlot = "-";

    engine::Ref<engine::GameObject> parentalGate;
    // The digit slots in reading order.
    std::vector<engine::Ref<engine::Text>> inputTexts;
    // The keypad keys in layout order; they are labelled 1..9, 0 when the gate starts.
    std::vector<engine::Ref<engine::Button>> inputButtons;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> _backSpaceButton;
    engine::Ref<engine::GameObject> _buttonPanel;
    engine::Ref<engine::Animator> _tickAnimation;
    // The spoken prompt played as an effect when the gate opens.
    engine::Ref<engine::AudioClip> _parentalGateAudio;
    // The latest caller's action; kept until the next opening replaces it.
    std::function<void()> _onAccessGranted;

    void Start() override;

    // Opens the gate for one access; `onAccessGranted` (may be empty) runs 2.02 s after the last
    // digit of an adult's year, never otherwise.
    void ShowParentalGate(std::function<void()> onAccessGranted);
    // Closes without access (close button, back key): cuts the prompt, registers no pop-up.
    void HideParentalGate();
    void OnButtonClicked(int number);
    void OnBackSpacePress();
    // Empties the slots, frees touch and restores the keypad.
    void ResetParentalGate();
    void OnCorrectAns();

    // What a typed birth year means in `currentYear`: unknown when it is not a whole number.
    static AccessStatus Evaluate(const std::string& dob, int currentYear);

private:
    void BlockTouch(bool value) {
        if (TouchBlockHandler* blocker = touchBlocker_.Find(this)) blocker->BlockTouch(value);
    }
    ShellSibling<TouchBlockHandler> touchBlocker_;
    engine::Routine Validate(std::string dob);
    engine::Routine ValidationAnimation(AccessStatus status);
    void StopValidation();
    void SetSlotColours(const engine::Color& colour);

    engine::RoutineHandle validation_;
};

}  // namespace Zavrin::Modules::ParentalGate::Scripts
