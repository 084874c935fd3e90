#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;
class Text;
class Toggle;
namespace ui {
class Image;
}

// A control that shows its chosen option and, when clicked, a list to pick another from. The
// list is a copy of `listTemplate` (an inactive object holding one Toggle, the item) with one
// item per option stacked downwards, drawn above the rest of its root canvas; below it a
// transparent blocker covers the canvas so a click anywhere outside the list hides it.
// onValueChanged fires only when the value actually changes.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        // Not owned; null shows no image.
        Ref<Sprite> image;
    };

    // Kept inactive; the shown list is a fresh copy made at each Show. Not owned.
    Ref<RectTransform> listTemplate;
    // Show the chosen option's text and image. Not owned.
    Ref<Text> captionText;
    Ref<ui::Image> captionImage;
    // Inside the template's item: where each item shows its option. Not owned.
    Ref<Text> itemText;
    Ref<ui::Image> itemImage;
    // After changing it directly call RefreshShownValue.
    std::vector<OptionData> options;
    Event<int> onValueChanged;

    // The chosen option's index (0 when there are no options).
    int value() const { return value_; }
    // Clamps to the options and refreshes the caption; ignored while there are no options.
    void SetValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }

    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    // Removes every option; the value becomes 0 without notifying.
    void ClearOptions();
    // Writes the chosen option into the caption text and image (hidden without a sprite).
    void RefreshShownValue();

    // Opens the list (nothing without a template, options or interaction, or when open).
    void Show();
    // Closes the list at once; its objects are destroyed at the end of the frame.
    void Hide();
    bool IsExpanded() const { return list_.get() != nullptr; }
    // The open list's root, or nullptr.
    GameObject* shownList() const { return list_.get(); }

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    void Set(int index, bool sendCallback);
    void OnSelectItem(int index);
    GameObject& CreateBlocker(RectTransform& canvasRect);
    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace engine
