/*
 * Builds the sticker menu and acts on its clicks. Awake starts two routines side by side, one for
 * the category row and one for the first category's stickers; both create a button, wait for its
 * picture and only then add its click listener. A sticker click sends its data to the target
 * together with the category at the selected index, so that index and the grid's content must
 * change together. Done disables the stickers and starts the closing tweens, and the save methods
 * hand on the target's object under a key.
 */
#include "app/bakery/DecorationUiHandler.h"

#include <memory>
#include <vector>

#include "app/YolBase/Core/Scripts/HandTutorial/HandTutorialHandler.h"
#include "app/YolBase/Core/Scripts/MiniGame.h"
#include "app/Zavrin/Modules/AudioHandler/CommonSound.h"
#include "app/Zavrin/PluginManager.h"
#include "app/bakery/CakeStepHelpers.h"
#include "app/bakery/DecorationObjectHandler.h"
#include "app/bakery/MainMenuButtonHandler.h"
#include "app/extensions/AssetCatalogHelper.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Waits.h"
#include "engine/tween/GenericTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

namespace Bakery {

using NEL::AssetCatalogHelper::AssetCatalogHelper;
namespace tw = engine::tween;

namespace {

// Without a plugin manager the click is simply silent, so callers need no check.
void PlayClip(engine::AudioClip* clip) {
    if (auto* hub = PluginManager::Instance()) hub->PlaySound(clip);
}

// The button's own image wins; children are searched only when it has none, so a template may
// carry its picture either way.
engine::ui::Image* ImageOf(engine::GameObject& button) {
    if (auto* image = button.GetComponent<engine::ui::Image>()) return image;
    return button.GetComponentInChildren<engine::ui::Image>(true);
}

}  // namespace

void DecorationUiHandler::Awake() {
    if (auto* canvas = GetComponentInParent<engine::Canvas>(true))
        canvas->worldCamera = engine::Camera::main();
    // Both routines read the menu data through this reference, so neither starts without it.
    if (!decorationObject) return;
    StartRoutine(BuildCategories());
    // The handle is kept so that a click on another category can stop this build.
    _currentRoutine = StartRoutine(SpawnSubItems(0));
}

engine::Routine DecorationUiHandler::BuildCategories() {
    const auto& categories = decorationObject->MainUIContainerList;
    for (size_t i = 0; i < categories.size(); ++i) {
        if (!mainUIButtonTemplate || !mainGridLayOut) {
            engine::Log::Error("DecorationUiHandler: the category button template or grid is not set");
            break;
        }
        engine::GameObject& copy = Instantiate(*mainUIButtonTemplate, &mainGridLayOut->transform(), false);
        engine::Log::Info("Button Spawned");
        // Held as a Ref because the button may be destroyed while its picture loads; the callback
        // and the code after the wait both check it.
        engine::Ref<MainMenuButtonHandler> button(copy.GetComponent<MainMenuButtonHandler>());
        std::shared_ptr<NEL::AssetCatalogHelper::WaitForAssetCatalogHelper> load =
            AssetCatalogHelper::Instance().LoadAsset<engine::Sprite>(
                categories[i].ThumbnailImagePath, [button](engine::Sprite* sprite) {
                    if (button && button->ButtonImage) button->ButtonImage->sprite = sprite;
                });
        if (load) co_await load;
        // Also empty when the template has no MainMenuButtonHandler; such a copy stays in the row
        // without a listener.
        if (!button) continue;
        // Matches the stickers of category 0 that Awake has started to load.
        if (i == 0) button->SelectButton();
        // The listener goes on the object that holds the button image, or on the copy itself when
        // no image is set.
        engine::GameObject* clickObject = button->ButtonImage ? &button->ButtonImage->gameObject() : &copy;
        if (auto* click = clickObject->GetComponent<engine::Button>()) {
            // Captured by value, so each listener keeps its own number: the third button reports 2
            // long after the loop has ended.
            const int index = int(i);
            click->onClick.AddListener(*this, [this, index] { OnCategoryClicked(index); });
        }
    }
    if (!handTutorialTemplate) co_return;
    _handTutorialObject = &Instantiate(*handTutorialTemplate, engine::Vector3(1.0f, 1.0f, 1.0f),
                                       engine::Quaternion::identity, transform().parent());
    auto* hand =
        _handTutorialObject->GetComponent<YolBase::Core::Hand_Tutorial::Scripts::HandTutorialHandler>();
    // The hint points at the first sticker, which the other routine creates; if the grid is empty
    // at this moment, the hint object exists but plays nothing.
    if (hand && subGridLayOut && subGridLayOut->transform().childCount() > 0) {
        YolBase::Core::Hand_Tutorial::Scripts::HandAnimation tap;
        tap.handTutorialType = YolBase::Core::Hand_Tutorial::Scripts::HandTutorialType::Tap;
        tap.duration = 1.0f;
        tap.fromPositionTransform = &subGridLayOut->transform().GetChild(0);
        hand->PlayTutorial(tap);
    }
}

void DecorationUiHandler::OnCategoryClicked(int categoryIndex) {
    PlayClip(mainUiButtonClickAudio.get());
    // The grid already belongs to this category, loaded or still loading: stopping it here would
    // leave it half built, and a restart would find nothing to do.
    if (categoryIndex == currentSelectedIndex) return;
    // The old build must stop first, or two routines would add stickers of different categories to
    // the same grid.
    if (_currentRoutine.IsRunning()) StopRoutine(_currentRoutine);
    _currentRoutine = StartRoutine(SpawnSubItems(categoryIndex));
}

engine::Routine DecorationUiHandler::SpawnSubItems(int categoryIndex) {
    engine::Log::Info("Inside spawn Sub " + std::to_string(categoryIndex));
    if (categoryIndex == currentSelectedIndex) co_return;
    if (!subGridLayOut || !subUIButtonTemplate) {
        engine::Log::Error("DecorationUiHandler: the sticker button template or grid is not set");
        co_return;
    }
    engine::Transform& grid = subGridLayOut->transform();
    // Goes from the last child to the first, so the remaining indices stay valid even if a child
    // leaves the grid at once.
    for (int i = grid.childCount() - 1; i >= 0; --i) Destroy(grid.GetChild(i).gameObject());
    // Set before the first wait, so clicks during the load already see the new category. It also
    // precedes the range check: an index past the end leaves an empty grid with that index
    // recorded.
    currentSelectedIndex = categoryIndex;
    const auto& categories = decorationObject->MainUIContainerList;
    if (categoryIndex < 0 || size_t(categoryIndex) >= categories.size()) co_return;
    // A copy: the data asset may be replaced while the routine waits.
    const std::vector<SubUiContainer> stickers = categories[size_t(categoryIndex)].SubUIContainerList;
    for (const SubUiContainer& sticker : stickers) {
        engine::GameObject& copy = Instantiate(*subUIButtonTemplate, &grid, false);
        // The grid may be cleared for another category while this picture loads, so the callback
        // checks the image before writing to it.
        engine::Ref<engine::ui::Image> image(ImageOf(copy));
        engine::Ref<engine::Button> button(copy.GetComponent<engine::Button>());
        auto load = AssetCatalogHelper::Instance().LoadAsset<engine::Sprite>(sticker.UISpritePath,
                                                                             [image](engine::Sprite* sprite) {
                                                                                 if (image)
                                                                                     image->sprite = sprite;
                                                                             });
        // Waiting inside the loop loads the stickers one after another, in the order of the data.
        if (load) co_await load;
        // The listener is added only now, so a sticker does not react until its load is over, and
        // one destroyed meanwhile is skipped.
        if (button) SubButtonLogic(sticker, *button);
    }
}

// The listener holds its own copy of the sticker's data, so a later click does not depend on the
// list it was built from.
void DecorationUiHandler::SubButtonLogic(SubUiContainer subUi, engine::Button& SubButton) {
    engine::Log::Info("Added On Click " + subUi.UISpritePath + " button " + SubButton.gameObject().name);
    SubButton.onClick.AddListener(*this, [this, subUi] {
        ShowDoneButton();
        PlayClip(subUiButtonClickAudio.get());
        const auto& categories = decorationObject->MainUIContainerList;
        // The category is looked up at click time, which works because the grid holds only
        // stickers of the selected index. The bounds are checked again since the menu data may
        // have changed after the build.
        if (auto* target = TargetObject.get();
            target && currentSelectedIndex >= 0 && size_t(currentSelectedIndex) < categories.size())
            target->UpdatePart(subUi, categories[size_t(currentSelectedIndex)].ObjectsCategory);
        // The first pick has taught the gesture, so the hint is hidden whether or not there was a
        // target to decorate.
        if (auto* hint = _handTutorialObject.get()) {
            if (auto* hand = hint->GetComponent<YolBase::Core::Hand_Tutorial::Scripts::HandTutorialHandler>())
                hand->HideTutorial();
        }
    });
}

// A negative count uses up picks before the button appears. From -2, the first pick raises it to
// -1 and the second to 0, both returning early; the third shows the button. From 0, the first pick
// shows it.
void DecorationUiHandler::ShowDoneButton() {
    if (SubMenuItemClickedCount < 0) {
        ++SubMenuItemClickedCount;
        return;
    }
    if (auto* done = DoneButton.get()) done->gameObject().SetActive(true);
}

// Looks only at the grid's direct children, which is where SpawnSubItems puts the copies and
// expects their buttons.
void DecorationUiHandler::DisableStickerButtons() {
    if (!subGridLayOut) return;
    engine::Transform& grid = subGridLayOut->transform();
    for (int i = 0; i < grid.childCount(); ++i) {
        if (auto* button = grid.GetChild(i).gameObject().GetComponent<engine::Button>())
            button->SetEnabled(false);
    }
}

void DecorationUiHandler::OnDoneButtonClicked() {
    // Stands before the guard so that a repeated call also reaches stickers added to the grid
    // since the last one.
    DisableStickerButtons();
    if (_isDoneButtonClicked) return;
    if (auto* target = TargetObject.get()) {
        for (auto* box : target->GetComponentsInChildren<engine::BoxCollider2D>(true)) box->SetEnabled(false);
    }
    if (auto* hub = PluginManager::Instance())
        hub->PlaySound(Zavrin::Modules::AudioHandler::CommonSound::ButtonClick);
    if (auto* panel = containerTransform.get()) {
        // The tween ends 1.5 s later, when the panel may be gone, so the callback holds a checked
        // Ref instead of the raw pointer.
        engine::Ref<engine::GameObject> panelObject(&panel->gameObject());
        tw::AnchorPosX(*panel, 370.0f, 1.5f).OnComplete([panelObject] {
            if (panelObject) panelObject->SetActive(false);
        });
    }
    if (auto* target = TargetObject.get()) {
        engine::Ref<engine::GameObject> stars = starAndCircleObject;
        // Takes 0.5 s against the panel's 1.5 s, so the stars appear while the menu is still
        // sliding out.
        tw::LocalMoveX(target->transform(), 0.0f, 0.5f).OnComplete([stars] {
            if (stars) stars->SetActive(true);
        });
    }
    if (auto* background = bgObject.get()) {
        if (auto* renderer = background->GetComponent<engine::SpriteRenderer>()) {
            engine::SpriteRenderer* target = renderer;
            // Animates only the alpha, from its present value to 0.7, over the same 1.5 s as the
            // panel's slide; the colour itself is kept.
            tw::To(
                *renderer, [target] { return target->color.a; }, [target](float a) { target->color.a = a; },
                0.7f, 1.5f);
        }
    }
    _isDoneButtonClicked = true;
}

void DecorationUiHandler::SaveUnder(const std::string& key) {
    if (!TargetObject) return;
    CakeStepHelpers::PutObject(CakeStepHelpers::FindSequenceHandler(*this), key, &TargetObject->gameObject());
}

void DecorationUiHandler::SaveObject() {
    SaveUnder(CakeStepHelpers::DECORATION_COMPLETED_KEY);
}

// The index is appended as decimal text, so each number gets its own key: 3 gives the base key
// followed by "3".
void DecorationUiHandler::SaveObjectForNumberCake(int index) {
    SaveUnder(CakeStepHelpers::DECORATION_COMPLETED_KEY + std::to_string(index));
}

void DecorationUiHandler::StartWaitForAWhile() {
    StartRoutine("WaitForAWhile");
}

engine::Routine DecorationUiHandler::WaitForAWhile() {
    co_await engine::WaitForSeconds(1.0f);
    // The mini-game is looked up after the wait, so it is the one enclosing the menu at that time;
    // with none, nothing ends.
    if (auto* game = GetComponentInParent<YolBase::Core::Scripts::MiniGame>(true)) game->EndGame();
}

// The selected index, the created hint object and the Done flag are left unregistered: they are
// run-time state that starts from the defaults in the class.
ENGINE_REFLECT(DecorationUiHandler, "Bakery.DecorationUiHandler") {
    using T = DecorationUiHandler;
    type.Base<engine::Behaviour>();
    type.Field("decorationObject", &T::decorationObject);
    type.Field("mainGridLayOut", &T::mainGridLayOut);
    type.Field("subGridLayOut", &T::subGridLayOut);
    type.Field("mainUIButtonTemplate", &T::mainUIButtonTemplate);
    type.Field("subUIButtonTemplate", &T::subUIButtonTemplate);
    type.Field("TargetObject", &T::TargetObject);
    type.Field("mainUiButtonClickAudio", &T::mainUiButtonClickAudio);
    type.Field("subUiButtonClickAudio", &T::subUiButtonClickAudio);
    type.Field("handTutorialTemplate", &T::handTutorialTemplate);
    type.Field("containerTransform", &T::containerTransform);
    type.Field("starAndCircleObject", &T::starAndCircleObject);
    type.Field("bgObject", &T::bgObject);
    type.Field("DoneButton", &T::DoneButton);
    // Registered so that data can give it the negative start value that delays the Done button.
    type.Field("SubMenuItemClickedCount", &T::SubMenuItemClickedCount);
    type.Method("OnDoneButtonClicked", &T::OnDoneButtonClicked);
    type.Method("DisableStickerButtons", &T::DisableStickerButtons);
    type.Method("SaveObject", &T::SaveObject);
    type.Method("SaveObjectForNumberCake", &T::SaveObjectForNumberCake);
    // Listed first, so a binding finds it; StartRoutine by name finds the routine below.
    type.Method("WaitForAWhile", &T::StartWaitForAWhile);
    type.Method("WaitForAWhile", &T::WaitForAWhile);
}

}  // namespace Bakery
