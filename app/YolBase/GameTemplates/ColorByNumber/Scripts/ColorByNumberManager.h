#pragma once
#include <map>
#include <string>
#include <vector>

#include "app/YolBase/GameTemplates/Coloring/Scripts/ColoringMultipleSprites.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace YolBase::GameTemplates::ColorByNumber {

// Turns the multi-region picture below it into a colour-by-number game: one button per number,
// and a touched area takes the chosen number's colour when it is that number's, else refills
// with the colour it already has, twice as fast. OnGameComplete comes once, on the release after
// every area has its colour. Area k (all entries' areas counted in order) is part k of the picture.
class ColorByNumberManager : public engine::Behaviour {
public:
    struct Data {
        engine::Color Color{1, 1, 1, 1};
        std::string Number;
        // One per area: its position lies inside the area, its object is the area's marker.
        std::vector<engine::Ref<engine::Transform>> ColorAreas;
        // Key of the first area; computed at start for every entry but the first.
        int Address = 0;
        int Index = 0;
    };

    std::vector<Data> _colorData;
    // Template of a number button: an image, a text label and a first child image (the highlight).
    engine::Ref<engine::GameObject> _button;
    engine::Ref<engine::Transform> _buttonParent;
    engine::Event<> OnCorrectColor;
    engine::Event<> OnIncorrectColor;
    engine::Event<> OnGameComplete;

    // Handles a touch on a picture part; raised by the picture before it paints, so the colour
    // and fill speed set here apply to that touch.
    void OnPointerDown(libs::paint::PaintManager* surface);
    // Makes entry `index` the chosen number and moves the highlight to its button.
    void ChooseEntry(int index);

    void Awake() override;
    void Start() override;

    const std::map<int, engine::Color>& targetColors() const { return _targetColors; }
    const std::map<int, engine::Color>& currentColors() const { return _currentColors; }
    const std::vector<int>& areasColored() const { return _areasColored; }
    const std::vector<engine::Ref<engine::Button>>& buttons() const { return _buttons; }
    int currentIndex() const { return _currentIndex; }
    bool gameCompleteInvoked() const { return _gameCompleteInvoked; }
    engine::ui::Image* highlight() const { return _highlight.get(); }
    Core::GameTemplates::Coloring::ColoringMultipleSprites* coloringManager() const {
        return _coloringManager.get();
    }

private:
    // Logs why the set-up cannot run and disables the component; false when it can.
    bool CheckData();
    void CheckCompletion();
    static bool SameColor(engine::Color a, engine::Color b);
    static int AreaCount(const Data& data) { return static_cast<int>(data.ColorAreas.size()); }

    engine::Ref<Core::GameTemplates::Coloring::ColoringMultipleSprites> _coloringManager;
    int _currentIndex = 0;  // the chosen entry of _colorData
    std::map<int, engine::Color> _targetColors;
    std::map<int, engine::Color> _currentColors;
    engine::Ref<engine::ui::Image> _highlight;
    bool _gameCompleteInvoked = false;
    bool _broken = false;
    std::vector<int> _areasColored;
    std::vector<engine::Ref<engine::Button>> _buttons;
};

}  // namespace YolBase::GameTemplates::ColorByNumber
