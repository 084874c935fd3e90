/*
 * Runs a colour-by-number game on top of a multi-sprite picture. Awake checks the scene data and
 * gives each area a running key, under which it stores the area's target and current colour. Start
 * makes the buttons, works out each entry's first key and subscribes to the picture's touch
 * events. A press then picks the brush colour and records the result, and each release compares
 * the recorded colours with the targets. Progress is judged from these maps, not from painted
 * pixels.
 */
#include "app/YolBase/GameTemplates/ColorByNumber/Scripts/ColorByNumberManager.h"

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace YolBase::GameTemplates::ColorByNumber {

using Core::GameTemplates::Coloring::ColoringMultipleSprites;

bool ColorByNumberManager::CheckData() {
    std::string fault;
    if (!_coloringManager)
        fault = "no ColoringMultipleSprites below it";
    else if (_colorData.empty())
        fault = "_colorData is empty";
    else if (!_button)
        fault = "_button is not set";
    else if (!_buttonParent)
        fault = "_buttonParent is not set";
    // Runs only when the checks above have passed. Awake reads each area's position without a
    // test, so one missing area is enough to stop the set-up. An entry with no areas passes and
    // takes up no keys.
    for (size_t i = 0; fault.empty() && i < _colorData.size(); ++i) {
        for (const auto& area : _colorData[i].ColorAreas) {
            if (!area) fault = "an area of entry " + std::to_string(i) + " is missing";
        }
    }
    if (fault.empty()) return true;
    engine::Log::Error("ColorByNumberManager on " + gameObject().name + ": " + fault + "; disabled");
    // Start and the touch handlers test this flag themselves, so they do not depend on what
    // disabling the component stops.
    _broken = true;
    SetEnabled(false);
    return false;
}

void ColorByNumberManager::Awake() {
    _coloringManager = GetComponentInChildren<ColoringMultipleSprites>(true);
    if (!CheckData()) return;
    ColoringMultipleSprites& picture = *_coloringManager;
    picture.UseFixedPoints = true;
    _areasColored.assign(_colorData.size(), 0);
    // Each area adds one point and takes the next key: entries with 2 and 3 areas get keys 0 to 1
    // and 2 to 4. The addresses computed in Start and the sibling order of the picture's parts
    // must follow the same count.
    int key = 0;
    for (size_t i = 0; i < _colorData.size(); ++i) {
        Data& data = _colorData[i];
        for (const auto& area : data.ColorAreas) {
            const engine::Vector3 p = area->position();
            picture.Points.push_back({p.x, p.y});
            _targetColors[key] = data.Color;
            // Areas count as opaque white until touched, so one whose target is exactly that
            // colour is complete from the beginning.
            _currentColors[key] = {1, 1, 1, 1};
            ++key;
        }
        data.Index = static_cast<int>(i);
    }
}

void ColorByNumberManager::Start() {
    if (_broken) return;
    for (size_t i = 0; i < _colorData.size(); ++i) {
        Data& data = _colorData[i];
        engine::GameObject& copy = engine::Object::Instantiate(*_button, _buttonParent.get());
        if (auto* label = copy.GetComponentInChildren<engine::Text>(true)) label->text = data.Number;
        if (auto* image = copy.GetComponent<engine::ui::Image>()) image->SetColor(data.Color);
        // The first entry is the one chosen at start, in line with _currentIndex being 0, so its
        // button gets the highlight.
        if (i == 0) {
            if (copy.transform().childCount() > 0) {
                _highlight = copy.transform().GetChild(0).gameObject().GetComponent<engine::ui::Image>();
                if (engine::ui::Image* h = _highlight.get()) h->SetColor({0, 0, 0, 1});
            }
        } else {
            // Entries with 2, 3 and 1 areas get addresses 0, 2 and 5. The first address is taken
            // from the scene data and has to be 0 for the others to match the keys given in Awake.
            const Data& previous = _colorData[i - 1];
            data.Address = previous.Address + AreaCount(previous);
        }
        engine::Button* button = copy.GetComponent<engine::Button>();
        if (button) {
            // The listener holds a Ref instead of a bare this, so a click after the manager is
            // destroyed does nothing.
            engine::Ref<ColorByNumberManager> self = this;
            const int index = static_cast<int>(i);
            button->onClick.AddListener([self, index] {
                if (ColorByNumberManager* manager = self.get()) manager->ChooseEntry(index);
            });
        }
        // Added even when the copy has no Button, so that _buttons[i] keeps belonging to
        // _colorData[i].
        _buttons.emplace_back(button);
    }
    engine::Ref<ColorByNumberManager> self = this;
    _coloringManager->OnPointerDown.AddListener([self](libs::paint::PaintManager* surface) {
        if (ColorByNumberManager* manager = self.get()) manager->OnPointerDown(surface);
    });
    _currentIndex = 0;
    _coloringManager->OnPointerUp.AddListener([self](libs::paint::PaintManager*) {
        if (ColorByNumberManager* manager = self.get()) manager->CheckCompletion();
    });
}

void ColorByNumberManager::ChooseEntry(int index) {
    // Keeps _currentIndex within the entries, which OnPointerDown relies on when it indexes
    // _colorData without a check.
    if (index < 0 || index >= static_cast<int>(_colorData.size())) return;
    if (engine::ui::Image* old = _highlight.get()) old->SetColor({1, 1, 1, 1});
    // Cleared first, so a button without a child image leaves no highlight instead of a stale
    // reference to the old one.
    _highlight = nullptr;
    if (index < static_cast<int>(_buttons.size())) {
        if (engine::Button* button = _buttons[static_cast<size_t>(index)].get()) {
            if (button->transform().childCount() > 0)
                _highlight = button->transform().GetChild(0).gameObject().GetComponent<engine::ui::Image>();
        }
    }
    if (engine::ui::Image* h = _highlight.get()) h->SetColor({0, 0, 0, 1});
    _currentIndex = index;
}

void ColorByNumberManager::OnPointerDown(libs::paint::PaintManager* surface) {
    ColoringMultipleSprites* picture = _coloringManager.get();
    if (!surface || !picture || _broken) return;
    Data& data = _colorData[static_cast<size_t>(_currentIndex)];
    // A part's place among its siblings is its key, so reordering the picture's parts would assign
    // touches to the wrong areas.
    const int key = surface->transform().GetSiblingIndex();
    // Position of the touched part within the chosen entry. With address 2 and 3 areas, key 4
    // gives 2 and is accepted, while key 1 gives -1 and key 5 gives 3, which both go to the
    // incorrect branch.
    const int d = key - data.Address;
    if (d >= 0 && d < AreaCount(data)) {
        if (engine::Transform* marker = data.ColorAreas[static_cast<size_t>(d)].get())
            marker->gameObject().SetActive(false);
        picture->CurrentBrushData.BrushColor = data.Color;
        const auto current = _currentColors.find(key);
        const auto target = _targetColors.find(key);
        if (current != _currentColors.end() && target != _targetColors.end()) {
            // Only a change of the recorded colour counts, so touching a finished area again does
            // not raise the count. An entry with 3 areas loses its button when the third different
            // area is filled.
            if (!SameColor(current->second, target->second)) {
                int& count = _areasColored[static_cast<size_t>(data.Index)];
                if (++count == AreaCount(data) && data.Index < static_cast<int>(_buttons.size())) {
                    if (engine::Button* button = _buttons[static_cast<size_t>(data.Index)].get())
                        button->gameObject().SetActive(false);
                }
            }
            // Assigned even when the colours were already close, because CheckCompletion compares
            // exactly and needs the very same values.
            current->second = target->second;
        }
        picture->FillSpeed = 5.0f;
        OnCorrectColor.Invoke();
        return;
    }
    // Another number's area keeps the colour it has; a key outside the areas (a stray part)
    // keeps white.
    const auto current = _currentColors.find(key);
    picture->CurrentBrushData.BrushColor =
        current != _currentColors.end() ? current->second : engine::Color{1, 1, 1, 1};
    picture->FillSpeed = 10.0f;
    OnIncorrectColor.Invoke();
}

void ColorByNumberManager::CheckCompletion() {
    if (_gameCompleteInvoked || _broken) return;
    if (_currentColors.size() != _targetColors.size()) return;
    for (const auto& [key, target] : _targetColors) {
        const auto current = _currentColors.find(key);
        if (current == _currentColors.end()) return;
        const engine::Color c = current->second;
        if (c.r != target.r || c.g != target.g || c.b != target.b || c.a != target.a) return;
    }
    // Set before the event is raised, so a listener that leads to another check cannot raise it a
    // second time.
    _gameCompleteInvoked = true;
    OnGameComplete.Invoke();
}

bool ColorByNumberManager::SameColor(engine::Color a, engine::Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // Squared distance over all four channels, equal to a distance below 0.00001. A single 8-bit
    // step, 1/255 in one channel, gives about 0.000015 squared and so counts as a different
    // colour.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

ENGINE_REFLECT(ColorByNumberManager::Data, "YolBase.GameTemplates.ColorByNumber.ColorByNumberManager.Data") {
    using T = ColorByNumberManager::Data;
    type.Field("Color", &T::Color);
    type.Field("Number", &T::Number);
    type.Field("ColorAreas", &T::ColorAreas);
    // A value from the scene data matters for the first entry only, as Start overwrites the rest;
    // Index is overwritten for every entry in Awake.
    type.Field("Address", &T::Address);
    type.Field("Index", &T::Index);
}

ENGINE_REFLECT(ColorByNumberManager, "YolBase.GameTemplates.ColorByNumber.ColorByNumberManager") {
    using T = ColorByNumberManager;
    type.Base<engine::Behaviour>();
    type.Field("_colorData", &T::_colorData);
    type.Field("_button", &T::_button);
    type.Field("_buttonParent", &T::_buttonParent);
    type.Field("OnCorrectColor", &T::OnCorrectColor);
    type.Field("OnIncorrectColor", &T::OnIncorrectColor);
    type.Field("OnGameComplete", &T::OnGameComplete);
    type.Method("ChooseEntry", &T::ChooseEntry);
}

}  // namespace YolBase::GameTemplates::ColorByNumber
