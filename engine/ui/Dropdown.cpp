/*
 * Shows one chosen option in a caption and, when clicked, opens a list to choose another. Show
 * puts a full-canvas blocker under the root canvas, copies the template, and makes one item per
 * option from the Toggle inside that copy. A click on an item goes through OnSelectItem, which
 * sets the value and closes the list; a click on the blocker only closes it. list_ and blocker_
 * exist just while the list is open, and Hide clears both, also when the dropdown is disabled or
 * destroyed.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <optional>

#include "engine/base/Log.h"
#include "engine/input/PointerEventData.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {
namespace {

// Sibling indices from `root` down to `target`; nullopt when target is not in root's tree.
// Used to find in a copy the counterpart of an object of the original.
std::optional<std::vector<int>> IndexPath(const Transform& root, const Transform* target) {
    // Collected from the target upwards, then reversed so Follow can read it from the root down.
    // The root itself gives an empty path, which Follow turns back into the root; [2, 0] means the
    // first child of the third child.
    std::vector<int> path;
    for (const Transform* t = target; t; t = t->parent()) {
        if (t == &root) {
            std::reverse(path.begin(), path.end());
            return path;
        }
        path.push_back(t->GetSiblingIndex());
    }
    return std::nullopt;
}

Transform* Follow(Transform& root, const std::optional<std::vector<int>>& path) {
    if (!path) return nullptr;
    Transform* t = &root;
    for (int index : *path) {
        // A copy with fewer children than the original has no counterpart, so the result is null.
        if (index >= t->childCount()) return nullptr;
        t = &t->GetChild(index);
    }
    return t;
}

template <class T>
T* Counterpart(Transform& copyRoot, const Transform& originalRoot, const Component* original) {
    // The original's place in its tree is looked up as sibling indices and followed in the copy,
    // so both trees must still have the same shape when this is called.
    if (!original) return nullptr;
    Transform* t = Follow(copyRoot, IndexPath(originalRoot, &original->transform()));
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

void Dropdown::Awake() {
    Selectable::Awake();
    // The template is only a source for copies and is not meant to be seen itself.
    if (RectTransform* t = listTemplate.get()) t->gameObject().SetActive(false);
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnDestroy() { Hide(); }

void Dropdown::Set(int index, bool sendCallback) {
    if (options.empty()) return;
    // Out-of-range indices are pulled in: with three options, 5 becomes 2 and -1 becomes 0. If
    // that is the current value, nothing happens and no callback is sent.
    index = std::clamp(index, 0, int(options.size()) - 1);
    if (index == value_) return;
    value_ = index;
    // Value and caption are updated before the callback, so listeners already find the new state.
    RefreshShownValue();
    if (sendCallback) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Back to the first index without invoking onValueChanged; the refresh then empties the
    // caption.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // Data may set the value past the options; show the nearest one.
    if (!options.empty()) value_ = std::clamp(value_, 0, int(options.size()) - 1);
    const OptionData* shown = options.empty() ? nullptr : &options[size_t(value_)];
    if (Text* caption = captionText.get()) caption->SetText(shown ? shown->text : std::string());
    if (ui::Image* image = captionImage.get()) {
        Sprite* sprite = shown ? shown->image.get() : nullptr;
        image->SetSprite(sprite);
        // Without a sprite the image is switched off, so an option with no picture leaves no blank
        // shape behind. The list items below do the same.
        image->SetEnabled(sprite != nullptr);
    }
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Show();
}

void Dropdown::Show() {
    // IsExpanded keeps a second click from building another list over the open one.
    if (!isActiveAndEnabled() || !IsInteractable() || IsExpanded() || options.empty()) return;
    RectTransform* templateRect = listTemplate.get();
    if (!templateRect) {
        Log::Error("Dropdown '" + gameObject().name + "': no template to show the options with");
        return;
    }
    // The true argument makes the search include inactive objects; the template was deactivated in
    // Awake.
    Toggle* itemOriginal = templateRect->gameObject().GetComponentInChildren<Toggle>(true);
    Canvas* parentCanvas = GetComponentInParent<Canvas>();
    Canvas* root = parentCanvas ? parentCanvas->rootCanvas() : nullptr;
    RectTransform* rootRect = root ? root->rectTransform() : nullptr;
    if (!itemOriginal || !rootRect) {
        Log::Error("Dropdown '" + gameObject().name + "': the template needs a Toggle item and the dropdown a canvas");
        return;
    }

    // The blocker first, then the list: both last under the root canvas, so the list draws and
    // catches the pointer above the blocker, and the blocker above everything else.
    blocker_ = Ref<GameObject>(&CreateBlocker(*rootRect));

    GameObject& list = Instantiate(templateRect->gameObject(), templateRect->parent(), false);
    list.name = "Dropdown List";
    list_ = Ref<GameObject>(&list);
    Transform& listRoot = list.transform();
    Toggle* item = Counterpart<Toggle>(listRoot, *templateRect, itemOriginal);
    // These paths start at the item, not at the template, because they are followed inside each
    // item copy further down.
    const auto textPath = itemText.get() ? IndexPath(itemOriginal->transform(), &itemText->transform()) : std::nullopt;
    const auto imagePath = itemImage.get() ? IndexPath(itemOriginal->transform(), &itemImage->transform()) : std::nullopt;

    auto* itemRect = item ? dynamic_cast<RectTransform*>(&item->transform()) : nullptr;
    if (!itemRect) {
        Log::Error("Dropdown '" + gameObject().name + "': the template's item is not a UI object");
        // The blocker and the list already exist at this point, and a blocker left behind would
        // cover the whole canvas.
        Hide();
        return;
    }
    const float itemHeight = itemRect->rect().height;
    const Vector2 firstPosition = itemRect->anchoredPosition();
    Transform* content = itemRect->parent();
    for (int i = 0; i < int(options.size()); ++i) {
        GameObject& copy = Instantiate(item->gameObject(), content, false);
        copy.name = "Item " + std::to_string(i) + ": " + options[size_t(i)].text;
        copy.SetActive(true);
        // Items stack downwards from the template item's position: with a height of 20 they sit at
        // 0, -20 and -40 from it.
        static_cast<RectTransform&>(copy.transform()).SetAnchoredPosition(firstPosition - Vector2(0, itemHeight * float(i)));
        if (Transform* t = Follow(copy.transform(), textPath))
            if (Text* text = t->gameObject().GetComponent<Text>()) text->SetText(options[size_t(i)].text);
        if (Transform* t = Follow(copy.transform(), imagePath))
            if (ui::Image* image = t->gameObject().GetComponent<ui::Image>()) {
                Sprite* sprite = options[size_t(i)].image.get();
                image->SetSprite(sprite);
                image->SetEnabled(sprite != nullptr);
            }
        Toggle& toggle = *copy.GetComponent<Toggle>();
        // Set silently and before the listener is added; otherwise marking the current option
        // would count as choosing it and close the list being built.
        toggle.SetIsOnWithoutNotify(i == value_);
        // Any change by the pointer means the item was chosen, even the item already on.
        toggle.onValueChanged.AddListener(*this, [this, i](bool) { OnSelectItem(i); });
    }
    // Hidden only now, after serving as the source of every copy. The content already has room for
    // one item, so it grows by the others: three items of height 20 add 40.
    item->gameObject().SetActive(false);
    // The content grows downwards to hold every item.
    if (auto* contentRect = dynamic_cast<RectTransform*>(content); contentRect && content != &listRoot)
        contentRect->SetSizeDelta(contentRect->sizeDelta() + Vector2(0, itemHeight * float(options.size() - 1)));

    // Shown only once all items are filled in. It was created beside the template to be placed
    // like it, and now moves under the root canvas, after the blocker made earlier.
    list.SetActive(true);
    listRoot.SetParent(rootRect, true);
    listRoot.SetAsLastSibling();
}

GameObject& Dropdown::CreateBlocker(RectTransform& canvasRect) {
    GameObject& blocker = GameObject::CreateWith<RectTransform>("Blocker");
    auto& rect = static_cast<RectTransform&>(blocker.transform());
    rect.SetParent(&canvasRect, false);
    rect.SetAsLastSibling();
    rect.SetAnchorMin({0, 0});
    // Anchors at opposite corners with no extra size stretch the blocker over the whole canvas.
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    ui::Image& image = blocker.AddComponent<ui::Image>();
    // Fully transparent, so it is not seen, yet there is still a graphic for the pointer to hit
    // and the button to react to.
    image.SetColor({0, 0, 0, 0});
    Button& button = blocker.AddComponent<Button>();
    button.transition = Selectable::Transition::None;
    button.onClick.AddListener(*this, [this] { Hide(); });
    return blocker;
}

void Dropdown::OnSelectItem(int index) {
    SetValue(index);
    Hide();
}

void Dropdown::Hide() {
    // Deactivated now so nothing more reaches them this frame; destroyed at the frame's end
    // because this may run inside one of their own callbacks.
    for (Ref<GameObject>* part : {&list_, &blocker_}) {
        // Either one may be empty already, so Hide can be called again or with no list open.
        if (GameObject* object = part->get()) {
            object->SetActive(false);
            Destroy(*object);
        }
        *part = Ref<GameObject>();
    }
}

}  // namespace engine

ENGINE_REFLECT(engine::Dropdown::OptionData, "engine.Dropdown.OptionData") {
    using T = engine::Dropdown::OptionData;
    type.Field("text", &T::text);
    type.Field("image", &T::image);
}

ENGINE_REFLECT(engine::Dropdown, "engine.Dropdown") {
    using T = engine::Dropdown;
    type.Base<engine::Selectable>();
    // The member has another name because template is a reserved word in C++; the registered name
    // is a plain string and can use it.
    type.Field("template", &T::listTemplate);
    type.Field("captionText", &T::captionText);
    type.Field("captionImage", &T::captionImage);
    type.Field("itemText", &T::itemText);
    type.Field("itemImage", &T::itemImage);
    type.Field("options", &T::options);
    // Writing the property through reflection takes the setter without notification, so listeners
    // are not called.
    type.Property("value", &T::value, &T::SetValueWithoutNotify);
    type.Field("onValueChanged", &T::onValueChanged);
    type.Method("SetValue", &T::SetValue);
    type.Method("SetValueWithoutNotify", &T::SetValueWithoutNotify);
    type.Method("Show", &T::Show);
    type.Method("Hide", &T::Hide);
    type.Method("RefreshShownValue", &T::RefreshShownValue);
    type.Method("ClearOptions", &T::ClearOptions);
}
