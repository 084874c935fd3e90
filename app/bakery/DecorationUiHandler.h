#pragma once
#include <string>

#include "app/bakery/DecorationUiAsset.h"
#include "app/bakery/SubUiContainer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class AudioClip;
}

namespace Bakery {

class DecorationObjectHandler;

// The sticker menu: a row of category buttons and, for the selected category, a grid of sticker
// buttons, both built from decorationObject with pictures loaded by catalogue name. A sticker pick
// decorates TargetObject; Done closes the menu and presents the object; SaveObject hands it on
// through the sequence's pool. Main thread only.
class DecorationUiHandler : public engine::Behaviour {
public:
    engine::Ref<DecorationUiAsset> decorationObject;
    engine::Ref<engine::GridLayoutGroup> mainGridLayOut;
    engine::Ref<engine::GridLayoutGroup> subGridLayOut;
    // Template carrying a MainMenuButtonHandler, and the sticker button's template.
    engine::Ref<engine::GameObject> mainUIButtonTemplate;
    engine::Ref<engine::GameObject> subUIButtonTemplate;
    // The category whose stickers the grid holds (or is loading); -1 before the first build.
    int currentSelectedIndex = -1;
    engine::Ref<DecorationObjectHandler> TargetObject;
    engine::Ref<engine::AudioClip> mainUiButtonClickAudio;
    engine::Ref<engine::AudioClip> subUiButtonClickAudio;
    // Template carrying a HandTutorialHandler: the tap hint on the first sticker.
    engine::Ref<engine::GameObject> handTutorialTemplate;
    engine::Ref<engine::GameObject> _handTutorialObject;
    engine::Ref<engine::RectTransform> containerTransform;
    engine::Ref<engine::GameObject> starAndCircleObject;
    // May be none; dimmed on Done.
    engine::Ref<engine::GameObject> bgObject;
    // May be none; hidden until the sticker picks allow it.
    engine::Ref<engine::Button> DoneButton;
    bool _isDoneButtonClicked = false;
    // -k: the Done button shows only from the (k+1)-th sticker pick on.
    int SubMenuItemClickedCount = 0;

    void Awake() override;

    // Disables the sticker buttons (on every call); the first call also locks the placed stickers,
    // slides the menu away, centres the object and dims the background.
    void OnDoneButtonClicked();
    void DisableStickerButtons();
    // Puts TargetObject's object into the sequence's pool under "DecorationCompleted" (with the
    // number appended for the number cake); nothing outside a sequence or when the key is taken.
    void SaveObject();
    void SaveObjectForNumberCake(int index);
    // Started by name from scene data: ends the enclosing mini-game 1 s of game time later.
    engine::Routine WaitForAWhile();

    // Adds the click listener of one sticker button.
    virtual void SubButtonLogic(SubUiContainer subUi, engine::Button& SubButton);

    // Whether a sticker grid build is under way.
    bool isGridLoading() const { return _currentRoutine.IsRunning(); }

    // What a binding named "WaitForAWhile" calls: bindings call operations, they start no routine.
    void StartWaitForAWhile();

private:
    engine::Routine BuildCategories();
    engine::Routine SpawnSubItems(int categoryIndex);
    void OnCategoryClicked(int categoryIndex);
    void ShowDoneButton();
    void SaveUnder(const std::string& key);

    engine::RoutineHandle _currentRoutine;
};

}  // namespace Bakery
