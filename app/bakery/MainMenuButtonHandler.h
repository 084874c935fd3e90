#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Bakery {

// A sticker-category button: its picture and the backdrop shown while it is the selected one.
class MainMenuButtonHandler : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> SelecteBG;
    // The picture; the button component sits on the same object.
    engine::Ref<engine::ui::Image> ButtonImage;

    // Unselects every category button among the children of this button's parent, then shows
    // this one's backdrop.
    void SelectButton();
    void UnselectButton();
};

}  // namespace Bakery
