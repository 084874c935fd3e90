#pragma once
#include <array>
#include <vector>
#include "app/Zavrin/ShellSibling.h"
#include "app/Zavrin/TouchBlockHandler.h"

#include "app/Zavrin/Modules/CommonCanvas/PanelVisibility.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class Canvas;
class Scene;
}  // namespace engine

namespace Zavrin {

// The persistent overlay canvas the shell's dialogs live on: slides a panel in from above or
// out below over a dimming background, with touch blocked while anything moves.
class CommonCanvasHandler : public engine::Behaviour {
public:
    struct VisibilityState {
        engine::Color PanelColor;  // the background's colour at the end of the move
        engine::Vector3 StartPos;  // anchored position, canvas units
        engine::Vector3 EndPos;
    };

    static constexpr float AnimDuration = 0.5f;  // seconds of every slide and fade

    engine::Ref<engine::Canvas> commonCanvas;
    engine::Ref<engine::GameObject> backgroundPanel;
    std::array<VisibilityState, 2> _visibilityStates{{
        {engine::Color(0, 0, 0, 0.75f), engine::Vector3(0, 1500, 0), engine::Vector3(0, 0, 0)},
        {engine::Color(0, 0, 0, 0), engine::Vector3(0, 0, 0), engine::Vector3(0, -1500, 0)},
    }};

    // The last one created.
    static CommonCanvasHandler* Instance() { return instance_.get(); }
    engine::Canvas* CommonCanvas() const;

    // Parks a panel below the screen, transparent.
    void InitPanel(engine::GameObject& targetPanel);
    void SetVisibility(PanelVisibility panelVisibility, engine::GameObject& targetPanel);
    // The shell's dialogs show and hide their panels through this: a slide on the canvas, or a
    // plain switch when there is none (a dialog tested alone). A missing panel does nothing.
    static void SlidePanel(PanelVisibility panelVisibility, engine::GameObject* targetPanel);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    ShellSibling<TouchBlockHandler> touchBlocker_;
    struct Slide {
        engine::Ref<engine::GameObject> panel;
        engine::tween::Tween sequence;
        bool showing = false;
    };
    Slide& SlideOf(engine::GameObject& panel);
    // Whether another panel than `panel` is shown or sliding in.
    bool OtherPanelShown(const engine::GameObject* panel) const;
    void OnSlideEnded();
    void OnSceneLoaded();

    std::vector<Slide> slides_;
    int runningSlides_ = 0;
    int sceneLoadedListener_ = -1;
    static inline engine::Ref<CommonCanvasHandler> instance_;
};

}  // namespace Zavrin
