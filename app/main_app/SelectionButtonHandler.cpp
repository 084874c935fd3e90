/*
 * Passes a title, a sprite and a click action on to the widgets of one menu button, skipping any
 * widget that is not set.
 */
#include "app/main_app/SelectionButtonHandler.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace YolBase::MainApp {

void SelectionButtonHandler::SetThumbnail(engine::Sprite* sprite) {
    if (_thumbnailImage) _thumbnailImage->SetSprite(sprite);
}

void SelectionButtonHandler::SetTitle(const std::string& title) {
    if (_title) _title->SetText(title);
}

// Old listeners go first, so setting an action twice does not run both on one click. An empty
// action only clears the button.
void SelectionButtonHandler::SetAction(std::function<void()> action) {
    if (!_button) return;
    _button->onClick.RemoveAllListeners();
    if (action) _button->onClick.AddListener(*this, std::move(action));
}

}  // namespace YolBase::MainApp

ENGINE_REFLECT(YolBase::MainApp::SelectionButtonHandler, "YolBase.MainApp.SelectionButtonHandler") {
    using T = YolBase::MainApp::SelectionButtonHandler;
    type.Base<engine::Behaviour>();
    type.Field("_button", &T::_button);
    type.Field("_thumbnailImage", &T::_thumbnailImage);
    type.Field("_title", &T::_title);
    type.Method("SetTitle", &T::SetTitle);
}
