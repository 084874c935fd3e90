#pragma once
#include <vector>

#include "app/YolBase/GameTemplates/Coloring/Scripts/ColoringMultipleSprites.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "libs/paint/PaintManager.h"
#include "libs/snapscroll/SnapScrollView.h"

namespace YolBase::Core::GameTemplates::Coloring {

// The coloring screen beside a multi-region picture: brush and bucket tools, three snapping
// palettes (flat colours, glitter and pattern textures; the centred panel is the choice),
// undo and redo across the picture's parts, and the side panel (the colour palette's parent)
// that slides out by its own width while the brush paints. A tool's target graphic shown marks it
// current. How the mini-game ends comes from scene data; the screen has no completion of its own.
class ColoringGameManager : public engine::Behaviour {
public:
    static constexpr size_t MAX_UNDO = 9;

    engine::Ref<ColoringMultipleSprites> _coloringManger;
    engine::Ref<engine::GameObject> _colorPalette;
    engine::Ref<engine::GameObject> _glitterPalette;
    engine::Ref<engine::GameObject> _patternPalette;
    engine::Ref<engine::Button> _brushTool;
    engine::Ref<engine::Button> _bucketTool;
    engine::Ref<engine::Button> _colorButton;
    engine::Ref<engine::Button> _glitterButton;
    engine::Ref<engine::Button> _patterButton;
    engine::Ref<engine::Button> _undoButton;
    engine::Ref<engine::Button> _redoButton;
    // Surfaces touched, most recent last; the surfaces keep their own histories.
    std::vector<engine::Ref<libs::paint::PaintManager>> _undoStack;
    std::vector<engine::Ref<libs::paint::PaintManager>> _redoStack;
    engine::Ref<libs::snapscroll::SnapScrollView> _colorScrollSnap;
    engine::Ref<libs::snapscroll::SnapScrollView> _glitterScrollSnap;
    engine::Ref<libs::snapscroll::SnapScrollView> _patternScrollSnap;

    void InitColor();
    void InitGlitter();
    void InitPattern();
    // `selectedPanel` is not used: the choice is the centred panel.
    void ChangeColor(int centeredPanel, int selectedPanel);
    void ChangeGlitter(int centeredPanel, int selectedPanel);
    void ChangePattern(int centeredPanel, int selectedPanel);
    void OnUndoButtonClick();
    void OnRedoButtonClick();
    // Loads the active scene again at once, without the loading curtain.
    void ReloadScene();

    void Start() override;

    bool brushIsCurrent() const;
    engine::RectTransform* sidePanel() const { return _sidePanel.get(); }

private:
    // Logs why the screen cannot run and disables the component; false then.
    bool CheckData();
    void OnPartDown(libs::paint::PaintManager* surface);
    void OnPartUp();
    void ShowPalette(engine::GameObject* palette);
    void SetToolImages(bool brush);
    static void ShowImage(engine::Button* button, bool shown);
    // The image of panel `index` of the scroll view's content; null (logged) when there is none.
    engine::ui::Image* PanelImage(libs::snapscroll::SnapScrollView* scroll, int index) const;

    engine::Ref<engine::RectTransform> _sidePanel;
    bool _broken = false;
};

}  // namespace YolBase::Core::GameTemplates::Coloring
