#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Sprite;
class Text;
namespace ui {
class Image;
}
}  // namespace engine

namespace YolBase::MainApp {

// The button template of the legacy JSON menus: a thumbnail, a title and one click action.
class SelectionButtonHandler : public engine::Behaviour {
public:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::ui::Image> _thumbnailImage;
    engine::Ref<engine::Text> _title;

    // The sprite is borrowed; it must outlive the image's use of it (catalogue or data assets do).
    void SetThumbnail(engine::Sprite* sprite);
    void SetTitle(const std::string& title);
    // Replaces every code listener of the button's click by `action`.
    void SetAction(std::function<void()> action);
};

}  // namespace YolBase::MainApp
