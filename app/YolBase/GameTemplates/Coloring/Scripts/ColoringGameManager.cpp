/*
 * Connects the tool, palette and history buttons of a colouring screen to the picture it controls.
 * Once CheckData passes, Start binds the buttons and each palette's scroll view; centring a panel
 * writes its colour or texture into the picture's CurrentBrushData, and the tool buttons switch
 * bucket mode. Touches on the picture are recorded in an undo stack and, with the brush as current
 * tool, slide the side panel away until after the release. The stacks hold only the order of
 * touched surfaces, while the strokes themselves are kept by each surface's own undo object.
 */
#include "app/YolBase/GameTemplates/Coloring/Scripts/ColoringGameManager.h"

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenControl.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

namespace YolBase::Core::GameTemplates::Coloring {

using libs::paint::PaintManager;
using libs::snapscroll::SnapScrollView;

namespace {
SnapScrollView* FindScroll(engine::GameObject* palette) {
    return palette ? palette->GetComponentInChildren<SnapScrollView>(true) : nullptr;
}
}  // namespace

bool ColoringGameManager::CheckData() {
    std::string fault;
    // The tests are chained so that each may rely on the ones before it: the palette's parent is
    // read only after the palette is known to be set.
    if (!_coloringManger)
        fault = "_coloringManger is not set";
    else if (!_colorPalette || !_glitterPalette || !_patternPalette)
        fault = "a palette is not set";
    else if (!_colorPalette->transform().parent())
        fault = "the colour palette has no side panel around it";
    const std::pair<const char*, engine::GameObject*> palettes[] = {{"colour", _colorPalette.get()},
                                                                    {"glitter", _glitterPalette.get()},
                                                                    {"pattern", _patternPalette.get()}};
    // The first fault ends the loop, so palettes found missing above are not searched and the log
    // names one cause.
    for (const auto& [label, palette] : palettes) {
        if (!fault.empty()) break;
        SnapScrollView* scroll = FindScroll(palette);
        if (!scroll || !scroll->content())
            fault = std::string("the ") + label + " palette has no snapping scroll view";
        else if (scroll->content()->childCount() == 0)
            fault = std::string("the ") + label + " palette has no panels";
    }
    if (fault.empty()) return true;
    engine::Log::Error("ColoringGameManager on " + gameObject().name + ": " + fault + "; disabled");
    // The Init methods are registered for calls by name and can run on a disabled component, so
    // they test this flag.
    _broken = true;
    SetEnabled(false);
    return false;
}

void ColoringGameManager::Start() {
    if (!CheckData()) return;
    engine::Ref<ColoringGameManager> self = this;
    // Binds a button to a member function without arguments; a button that is not set is skipped.
    // The inner lambda copies self, since a reference to this local would dangle once Start
    // returns.
    auto bind = [&self](engine::Button* button, void (ColoringGameManager::*operation)()) {
        if (!button) return;
        button->onClick.AddListener([self, operation] {
            if (ColoringGameManager* screen = self.get()) (screen->*operation)();
        });
    };
    // The tool buttons need their own listeners because each sets a different bucket value. The
    // images must change along with the mode, as brushIsCurrent reads the current tool from them.
    if (engine::Button* brush = _brushTool.get()) {
        brush->onClick.AddListener([self] {
            ColoringGameManager* screen = self.get();
            if (!screen) return;
            screen->SetToolImages(true);
            if (auto* picture = screen->_coloringManger.get()) picture->SetIsBucketColoring(false);
        });
    }
    if (engine::Button* bucket = _bucketTool.get()) {
        bucket->onClick.AddListener([self] {
            ColoringGameManager* screen = self.get();
            if (!screen) return;
            screen->SetToolImages(false);
            if (auto* picture = screen->_coloringManger.get()) picture->SetIsBucketColoring(true);
        });
    }
    bind(_colorButton.get(), &ColoringGameManager::InitColor);
    bind(_glitterButton.get(), &ColoringGameManager::InitGlitter);
    bind(_patterButton.get(), &ColoringGameManager::InitPattern);
    // If the parent is not a RectTransform the cast gives null, and the panel then stays where it
    // is.
    _sidePanel = dynamic_cast<engine::RectTransform*>(_colorPalette->transform().parent());
    _coloringManger->OnPointerDown.AddListener([self](PaintManager* surface) {
        if (ColoringGameManager* screen = self.get()) screen->OnPartDown(surface);
    });
    _coloringManger->OnPointerUp.AddListener([self](PaintManager*) {
        if (ColoringGameManager* screen = self.get()) screen->OnPartUp();
    });
    bind(_undoButton.get(), &ColoringGameManager::OnUndoButtonClick);
    bind(_redoButton.get(), &ColoringGameManager::OnRedoButtonClick);

    using Change = void (ColoringGameManager::*)(int, int);
    // Each row ties a palette to the member that keeps its scroll view and to the handler for its
    // centred panel.
    const std::tuple<engine::GameObject*, engine::Ref<SnapScrollView>*, Change> palettes[] = {
        {_colorPalette.get(), &_colorScrollSnap, &ColoringGameManager::ChangeColor},
        {_glitterPalette.get(), &_glitterScrollSnap, &ColoringGameManager::ChangeGlitter},
        {_patternPalette.get(), &_patternScrollSnap, &ColoringGameManager::ChangePattern},
    };
    for (const auto& [palette, stored, change] : palettes) {
        // CheckData has already found a scroll view with content under each palette, so neither is
        // tested again here.
        SnapScrollView* scroll = FindScroll(palette);
        *stored = scroll;
        scroll->onPanelCentered.AddListener([self, change](int centred, int selected) {
            if (ColoringGameManager* screen = self.get()) (screen->*change)(centred, selected);
        });
        engine::RectTransform* content = scroll->content();
        engine::Ref<SnapScrollView> scrollRef = scroll;
        for (int i = 0; i < content->childCount(); ++i) {
            engine::Transform& panel = content->GetChild(i);
            auto* button = panel.gameObject().GetComponent<engine::Button>();
            if (!button) continue;
            // The panel is captured instead of its number, and its index is looked up at the
            // click, so the scroll still goes to the right panel if the order has changed.
            engine::Ref<engine::Transform> panelRef = &panel;
            button->onClick.AddListener([scrollRef, panelRef] {
                if (scrollRef && panelRef) scrollRef->GoToPanel(panelRef->GetSiblingIndex());
            });
        }
    }
    // Comes last because it reads the centred panel from _colorScrollSnap, which the loop above
    // fills in.
    InitColor();
}

// The current tool is not stored in a field; the brush button's image being enabled is what marks
// it. Without that button or image the answer is false, and the side panel does not slide.
bool ColoringGameManager::brushIsCurrent() const {
    const engine::Button* brush = _brushTool.get();
    const engine::Graphic* image = brush ? brush->targetGraphic.get() : nullptr;
    return image && image->enabled();
}

void ColoringGameManager::ShowImage(engine::Button* button, bool shown) {
    if (!button) return;
    if (engine::Graphic* image = button->targetGraphic.get()) image->SetEnabled(shown);
}

void ColoringGameManager::SetToolImages(bool brush) {
    ShowImage(_brushTool.get(), brush);
    ShowImage(_bucketTool.get(), !brush);
}

// Activates the given palette and turns the other two off, with the button images following suit.
// A button that is not set does not keep its palette from being switched.
void ColoringGameManager::ShowPalette(engine::GameObject* palette) {
    const std::pair<engine::Button*, engine::GameObject*> pairs[] = {
        {_colorButton.get(), _colorPalette.get()},
        {_glitterButton.get(), _glitterPalette.get()},
        {_patterButton.get(), _patternPalette.get()}};
    for (const auto& [button, shownPalette] : pairs) {
        ShowImage(button, shownPalette == palette);
        if (shownPalette) shownPalette->SetActive(shownPalette == palette);
    }
}

void ColoringGameManager::InitColor() {
    if (_broken || !_coloringManger) return;
    ShowPalette(_colorPalette.get());
    _coloringManger->CurrentBrushData.UsePattern = false;
    // The handler is called directly with the panel already centred, so the brush gets its colour
    // at once without waiting for a scroll.
    if (SnapScrollView* scroll = _colorScrollSnap.get())
        ChangeColor(scroll->centeredPanel(), scroll->centeredPanel());
}

void ColoringGameManager::InitGlitter() {
    if (_broken || !_coloringManger) return;
    ShowPalette(_glitterPalette.get());
    _coloringManger->CurrentBrushData.UsePattern = true;
    // Replaces the colour chosen in the colour palette. InitColor brings that colour back by
    // reading the centred panel again.
    _coloringManger->CurrentBrushData.BrushColor = {1, 1, 1, 1};
    if (SnapScrollView* scroll = _glitterScrollSnap.get())
        ChangeGlitter(scroll->centeredPanel(), scroll->centeredPanel());
}

void ColoringGameManager::InitPattern() {
    if (_broken || !_coloringManger) return;
    ShowPalette(_patternPalette.get());
    _coloringManger->CurrentBrushData.UsePattern = true;
    _coloringManger->CurrentBrushData.BrushColor = {1, 1, 1, 1};
    if (SnapScrollView* scroll = _patternScrollSnap.get())
        ChangePattern(scroll->centeredPanel(), scroll->centeredPanel());
}

// Valid indexes run from 0 to childCount - 1: with 4 panels, -1 and 4 are logged and give null. A
// panel that exists but has no Image also gives null, without a log entry, so callers must test
// the result.
engine::ui::Image* ColoringGameManager::PanelImage(SnapScrollView* scroll, int index) const {
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content || index < 0 || index >= content->childCount()) {
        engine::Log::Error("ColoringGameManager on " + gameObject().name + ": no panel " +
                           std::to_string(index));
        return nullptr;
    }
    return content->GetChild(index).gameObject().GetComponent<engine::ui::Image>();
}

// The second parameter is there to match the onPanelCentered listener and is ignored, as in the
// two handlers below.
void ColoringGameManager::ChangeColor(int centeredPanel, int) {
    if (!_coloringManger) return;
    if (engine::ui::Image* image = PanelImage(_colorScrollSnap.get(), centeredPanel))
        _coloringManger->CurrentBrushData.BrushColor = image->color();
}

void ColoringGameManager::ChangeGlitter(int centeredPanel, int) {
    if (!_coloringManger) return;
    engine::ui::Image* image = PanelImage(_glitterScrollSnap.get(), centeredPanel);
    // A panel without an image or sprite leaves the texture chosen before it in place.
    if (image && image->GetSprite())
        _coloringManger->CurrentBrushData.PatternTexture = image->GetSprite()->texture();
}

void ColoringGameManager::ChangePattern(int centeredPanel, int) {
    if (!_coloringManger) return;
    engine::ui::Image* image = PanelImage(_patternScrollSnap.get(), centeredPanel);
    if (image && image->GetSprite())
        _coloringManger->CurrentBrushData.PatternTexture = image->GetSprite()->texture();
}

void ColoringGameManager::OnPartDown(PaintManager* surface) {
    if (!surface) return;
    // One entry per touch, so a surface can appear more than once: touches on A, B and A are
    // undone as A, B, A. This comes before the tool check because bucket fills are recorded too.
    _undoStack.emplace_back(surface);
    // Drops the oldest touch once the limit is passed; this screen can then no longer step back to
    // it.
    if (_undoStack.size() > MAX_UNDO) _undoStack.erase(_undoStack.begin());
    engine::RectTransform* panel = _sidePanel.get();
    if (!panel || !brushIsCurrent()) return;
    // A return slide from the last release may still be waiting or running, and it would pull the
    // panel back during the new stroke.
    engine::tween::Kill(*panel);
    // Moves the panel by its own width: one 300 wide goes to x = 300 in half a second.
    engine::tween::AnchorPosX(*panel, panel->rect().width, 0.5f);
}

void ColoringGameManager::OnPartUp() {
    engine::RectTransform* panel = _sidePanel.get();
    if (!panel || !brushIsCurrent()) return;
    // The delay is as long as the outward slide, so even after a short tap that slide ends before
    // the return begins. A new touch within the delay cancels the return.
    engine::tween::AnchorPosX(*panel, 0.0f, 0.5f).SetDelay(0.5f);
}

void ColoringGameManager::OnUndoButtonClick() {
    // A part destroyed since its touch has no history left to step through.
    while (!_undoStack.empty() && !_undoStack.back()) _undoStack.pop_back();
    if (_undoStack.empty()) return;
    // Copied before the pop, since a reference to the last element would be invalid afterwards.
    engine::Ref<PaintManager> surface = _undoStack.back();
    _undoStack.pop_back();
    // A surface with nothing to undo still uses up its entry, and the click then changes nothing
    // in the picture.
    if (surface->undo().CanUndo()) surface->undo().Undo();
    // The surface moves to the other stack only while it has a step to redo, so redo clicks are
    // not spent on empty histories.
    if (surface->undo().CanRedo()) _redoStack.push_back(surface);
}

// Mirrors the undo: after touches on A and then B, undoing both takes B first, and redoing brings
// back A before B. Surfaces destroyed in the meantime are dropped from the top.
void ColoringGameManager::OnRedoButtonClick() {
    while (!_redoStack.empty() && !_redoStack.back()) _redoStack.pop_back();
    if (_redoStack.empty()) return;
    engine::Ref<PaintManager> surface = _redoStack.back();
    _redoStack.pop_back();
    if (surface->undo().CanRedo()) surface->undo().Redo();
    if (surface->undo().CanUndo()) _undoStack.push_back(surface);
}

void ColoringGameManager::ReloadScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex());
}

ENGINE_REFLECT(ColoringGameManager, "YolBase.Core.GameTemplates.Coloring.ColoringGameManager") {
    using T = ColoringGameManager;
    type.Base<engine::Behaviour>();
    type.Field("_coloringManger", &T::_coloringManger);
    type.Field("_colorPalette", &T::_colorPalette);
    type.Field("_glitterPalette", &T::_glitterPalette);
    type.Field("_patternPalette", &T::_patternPalette);
    type.Field("_brushTool", &T::_brushTool);
    type.Field("_bucketTool", &T::_bucketTool);
    type.Field("_colorButton", &T::_colorButton);
    type.Field("_glitterButton", &T::_glitterButton);
    type.Field("_patterButton", &T::_patterButton);
    type.Field("_undoButton", &T::_undoButton);
    type.Field("_redoButton", &T::_redoButton);
    type.Method("InitColor", &T::InitColor);
    type.Method("InitGlitter", &T::InitGlitter);
    type.Method("InitPattern", &T::InitPattern);
    type.Method("OnUndoButtonClick", &T::OnUndoButtonClick);
    type.Method("OnRedoButtonClick", &T::OnRedoButtonClick);
    // Start binds no button to this method, unlike the five above; registering it makes it
    // callable by name.
    type.Method("ReloadScene", &T::ReloadScene);
}

}  // namespace YolBase::Core::GameTemplates::Coloring
