/*
 * Slides dialog panels in and out with tween sequences, sharing one dimming background and one
 * touch block among them. SlidePanel forwards to SetVisibility on the current instance, which
 * keeps one Slide record per panel so that a new move can replace the pending one. Each started
 * slide raises runningSlides_, and the sequence's kill handler, OnSlideEnded, lowers it again, so
 * a slide must be counted once and killed once for touch to come back.
 */
#include "app/Zavrin/Modules/CommonCanvas/CommonCanvasHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenControl.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace Zavrin {

namespace {

engine::ui::Image* ImageOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::ui::Image>() : nullptr;
}

}  // namespace

void CommonCanvasHandler::Awake() {
    instance_ = this;
}

engine::Canvas* CommonCanvasHandler::CommonCanvas() const {
    return commonCanvas.get();
}

void CommonCanvasHandler::Start() {
    if (engine::GameObject* background = backgroundPanel.get()) background->SetActive(false);
    sceneLoadedListener_ = engine::SceneManager::sceneLoaded.AddListener(
        *this, [this](engine::Scene&, engine::LoadSceneMode) { OnSceneLoaded(); });
}

void CommonCanvasHandler::OnDestroy() {
    // The id is still -1 when the object is destroyed before Start ran.
    if (sceneLoadedListener_ >= 0) engine::SceneManager::sceneLoaded.RemoveListener(sceneLoadedListener_);
    for (Slide& slide : slides_) slide.sequence.Kill();
    // Cleared only if it still points here, so destroying an older canvas does not drop a newer
    // one.
    if (instance_.get() == this) instance_ = nullptr;
}

void CommonCanvasHandler::OnSceneLoaded() {
    // A camera can go away with its scene while this canvas stays, so the reference is renewed
    // after every load.
    if (engine::Canvas* canvas = commonCanvas.get()) canvas->worldCamera = engine::Camera::main();
}

void CommonCanvasHandler::InitPanel(engine::GameObject& targetPanel) {
    const VisibilityState& hidden = _visibilityStates[static_cast<int>(PanelVisibility::Hide)];
    // This colours the panel's own image, whereas SetVisibility fades the image of the background.
    if (engine::ui::Image* image = ImageOf(&targetPanel)) image->SetColor(hidden.PanelColor);
    if (auto* rect = targetPanel.GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition3D(hidden.EndPos);
}

// The returned reference points into slides_, and the next call may erase or reallocate, so it
// must not be kept beyond that.
CommonCanvasHandler::Slide& CommonCanvasHandler::SlideOf(engine::GameObject& panel) {
    // A record is dropped only when its panel is gone and its sequence has finished too.
    std::erase_if(slides_, [](const Slide& slide) { return !slide.panel && !slide.sequence.IsActive(); });
    for (Slide& slide : slides_) {
        if (slide.panel.get() == &panel) return slide;
    }
    slides_.push_back(Slide{engine::Ref<engine::GameObject>(&panel), {}, false});
    return slides_.back();
}

// The showing flag changes when a move starts, so a panel sliding out no longer counts, while one
// sliding in already does. The active check leaves out panels that were switched off without a
// slide.
bool CommonCanvasHandler::OtherPanelShown(const engine::GameObject* panel) const {
    return std::any_of(slides_.begin(), slides_.end(), [&](const Slide& each) {
        return each.panel && each.panel.get() != panel && each.showing && each.panel->activeSelf();
    });
}

void CommonCanvasHandler::SlidePanel(PanelVisibility panelVisibility, engine::GameObject* targetPanel) {
    if (!targetPanel) return;
    if (CommonCanvasHandler* canvas = Instance())
        canvas->SetVisibility(panelVisibility, *targetPanel);
    else
        targetPanel->SetActive(panelVisibility == PanelVisibility::Show);
}

void CommonCanvasHandler::SetVisibility(PanelVisibility panelVisibility, engine::GameObject& targetPanel) {
    const bool show = panelVisibility == PanelVisibility::Show;
    const VisibilityState& state = _visibilityStates[show ? 0 : 1];
    // The opposite state supplies the background's starting colour: a show fades from alpha 0 to
    // 0.75, a hide from 0.75 to 0.
    const VisibilityState& other = _visibilityStates[show ? 1 : 0];
    // Returning here comes before touch is blocked and the slide counted, so there is nothing to
    // undo.
    if (std::fabs(targetPanel.transform().position().y - state.EndPos.y) <= 0.1f) return;

    Slide& slide = SlideOf(targetPanel);
    // A pending hide of the previous slide must not switch off the panel shown now.
    slide.sequence.Kill();
    slide.showing = show;

    // Must come after the Kill above, whose handler may release touch. When a lone slide is
    // reversed midway, the count goes from 1 to 0 and touch is released, then it is blocked again
    // here and the count returns to 1.
    if (TouchBlockHandler* blocker = touchBlocker_.Find(this)) blocker->BlockTouch(true);
    ++runningSlides_;

    engine::GameObject* background = backgroundPanel.get();
    targetPanel.SetActive(true);
    if (background) background->SetActive(true);
    engine::ui::Image* backgroundImage = ImageOf(background);
    if (backgroundImage) backgroundImage->SetColor(other.PanelColor);
    auto* rect = targetPanel.GetComponent<engine::RectTransform>();
    // A move starts from its fixed StartPos even when it replaces an unfinished one: y 1500 for a
    // show, 0 for a hide.
    if (rect) rect->SetAnchoredPosition3D(state.StartPos);

    engine::tween::Sequence sequence = engine::tween::NewSequence();
    sequence.SetLink(*this);
    if (rect) {
        sequence.Append(
            engine::tween::AnchorPosTo(*rect, engine::Vector2(state.EndPos.x, state.EndPos.y), AnimDuration)
                .SetEase(show ? engine::tween::Ease::OutBack : engine::tween::Ease::InBack));
    } else {
        // Without a RectTransform nothing moves, but the same 0.5 s is kept so the hide callback
        // still runs after the background's fade.
        sequence.AppendInterval(AnimDuration);
    }
    if (backgroundImage)
        sequence.Join(engine::tween::ColorTo(*backgroundImage, state.PanelColor, AnimDuration));
    if (!show) {
        // The panel may be destroyed during the slide, so the callback holds a ref and tests it.
        engine::Ref<engine::GameObject> panel(&targetPanel);
        sequence.AppendCallback([this, panel] {
            // The shared background stays while another dialog is up.
            engine::GameObject* background = backgroundPanel.get();
            if (background && !OtherPanelShown(panel.get())) background->SetActive(false);
            if (panel) panel->SetActive(false);
        });
    }
    // Fires on completion (auto-kill) and when a newer slide kills this one, so touch is
    // always given back once nothing moves.
    sequence.OnKill([this] { OnSlideEnded(); });
    slide.sequence = sequence;
}

void CommonCanvasHandler::OnSlideEnded() {
    // With two panels moving, the first to end takes the count from 2 to 1 and touch stays
    // blocked; the second takes it to 0 and releases it.
    if (--runningSlides_ > 0) return;
    runningSlides_ = 0;
    if (TouchBlockHandler* blocker = touchBlocker_.Find(this)) blocker->BlockTouch(false);
}

ENGINE_REFLECT(CommonCanvasHandler::VisibilityState, "Zavrin.CommonCanvasHandler.VisibilityState") {
    type.Field("PanelColor", &CommonCanvasHandler::VisibilityState::PanelColor);
    type.Field("StartPos", &CommonCanvasHandler::VisibilityState::StartPos);
    type.Field("EndPos", &CommonCanvasHandler::VisibilityState::EndPos);
}

// These numbers must match PanelVisibility, whose values also follow the order of
// _visibilityStates.
ENGINE_REFLECT_ENUM(PanelVisibility, "Zavrin.PanelVisibility", {{"Show", 0}, {"Hide", 1}});

ENGINE_REFLECT(CommonCanvasHandler, "Zavrin.CommonCanvasHandler") {
    type.Base<engine::Behaviour>();
    type.Field("commonCanvas", &CommonCanvasHandler::commonCanvas);
    type.Field("backgroundPanel", &CommonCanvasHandler::backgroundPanel);
}

}  // namespace Zavrin
