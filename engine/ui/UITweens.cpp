/*
 * Builds tweens for UI components by handing To the component, a getter, a setter, the end value
 * and the duration. The closures hold references, so the component must still exist whenever one
 * of them runs. Tweens of the same property compete, since each setter overwrites what the other
 * wrote.
 */
#include "engine/ui/UITweens.h"

#include "engine/tween/GenericTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::tween {

// Drives alpha along with the other channels, so it conflicts with FadeTo on the same graphic.
Tween ColorTo(Graphic& g, Color endValue, float seconds) {
    return To(g, [&g] { return g.color(); }, [&g](Color c) { g.SetColor(c); }, endValue, seconds);
}

Tween FadeTo(Graphic& g, float endAlpha, float seconds) {
    return To(
        g, [&g] { return g.color().a; },
        [&g](float a) {
            // Reads the colour afresh at each step and replaces alpha alone, so red, green and
            // blue changes made meanwhile survive.
            Color c = g.color();
            c.a = a;
            g.SetColor(c);
        },
        endAlpha, seconds);
}

Tween FadeTo(CanvasGroup& group, float endAlpha, float seconds) {
    return To(group, [&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, endAlpha, seconds);
}

Tween FillAmountTo(ui::Image& image, float endValue, float seconds) {
    return To(image, [&image] { return image.fillAmount(); }, [&image](float v) { image.SetFillAmount(v); },
              endValue, seconds);
}

Tween AnchorPosTo(RectTransform& rect, Vector2 endValue, float seconds) {
    return To(rect, [&rect] { return rect.anchoredPosition(); },
              [&rect](Vector2 v) { rect.SetAnchoredPosition(v); }, endValue, seconds);
}

// Takes y from the rect at each step, so it can run alongside AnchorPosY on the same rect;
// AnchorPosTo writes both axes and would clash with either.
Tween AnchorPosX(RectTransform& rect, float endValue, float seconds) {
    return To(
        rect, [&rect] { return rect.anchoredPosition().x; },
        [&rect](float x) { rect.SetAnchoredPosition({x, rect.anchoredPosition().y}); }, endValue, seconds);
}

Tween AnchorPosY(RectTransform& rect, float endValue, float seconds) {
    return To(
        rect, [&rect] { return rect.anchoredPosition().y; },
        [&rect](float y) { rect.SetAnchoredPosition({rect.anchoredPosition().x, y}); }, endValue, seconds);
}

Tween SizeDeltaTo(RectTransform& rect, Vector2 endValue, float seconds) {
    return To(rect, [&rect] { return rect.sizeDelta(); }, [&rect](Vector2 v) { rect.SetSizeDelta(v); }, endValue,
              seconds);
}

// Sets both axes at once; the two functions below drive one axis through its own setter.
Tween NormalizedPosTo(ScrollRect& scroll, Vector2 endValue, float seconds) {
    return To(scroll, [&scroll] { return scroll.normalizedPosition(); },
              [&scroll](Vector2 v) { scroll.SetNormalizedPosition(v); }, endValue, seconds);
}

Tween HorizontalNormalizedPosTo(ScrollRect& scroll, float endValue, float seconds) {
    return To(scroll, [&scroll] { return scroll.horizontalNormalizedPosition(); },
              [&scroll](float v) { scroll.SetHorizontalNormalizedPosition(v); }, endValue, seconds);
}

Tween VerticalNormalizedPosTo(ScrollRect& scroll, float endValue, float seconds) {
    return To(scroll, [&scroll] { return scroll.verticalNormalizedPosition(); },
              [&scroll](float v) { scroll.SetVerticalNormalizedPosition(v); }, endValue, seconds);
}

}  // namespace engine::tween
