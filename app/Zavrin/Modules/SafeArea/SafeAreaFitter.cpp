/*
 * Watches the screen's safe area and size and hands changes to the derived class through Apply.
 * Awake finds the rectangle and makes the first check, and Update repeats the check every frame.
 * The last applied values are shared state that only Refresh writes.
 */
#include "app/Zavrin/Modules/SafeArea/SafeAreaFitter.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

void SafeAreaFitter::Awake() {
    _panel = GetComponent<engine::RectTransform>();
    if (!_panel) {
        engine::Log::Error("RectTransform component is missing.");
        return;
    }
    // This can reach the derived Apply at once, so a subclass must prepare whatever its Apply
    // reads before calling this Awake.
    Refresh();
}

void SafeAreaFitter::Update() {
    if (_panel) Refresh();
    // Runs even when no rectangle was found.
    AfterChangeTest();
}

void SafeAreaFitter::Refresh() {
    const engine::Rect area = engine::Screen::safeArea;
    const auto width = static_cast<float>(engine::Screen::width);
    const auto height = static_cast<float>(engine::Screen::height);
    const engine::Rect& last = _lastSafeArea;
    const bool same =
        area.x == last.x && area.y == last.y && area.width == last.width && area.height == last.height;
    if (same && width == lastWidth_ && height == lastHeight_) return;
    // A zero screen gives no fractions to anchor to; the next real size applies.
    if (width <= 0.0f || height <= 0.0f) return;
    // Stored only after the zero-size test, so a skipped frame is not remembered as applied and is
    // tried again.
    _lastSafeArea = area;
    lastWidth_ = width;
    lastHeight_ = height;
    Apply(area, width, height);
}

// On a screen 2000 high, an area with y = 100 and height 1800 gives vertical anchors 100 / 2000 =
// 0.05 and 1900 / 2000 = 0.95.
void SafeAreaFitter::FitAxis(int axis, const engine::Rect& a, float w, float h) const {
    engine::Vector2 min = _panel->anchorMin();
    engine::Vector2 max = _panel->anchorMax();
    if (axis == 0) {
        min.x = a.x / w;
        max.x = (a.x + a.width) / w;
    } else {
        min.y = a.y / h;
        max.y = (a.y + a.height) / h;
    }
    _panel->SetAnchorMin(min);
    _panel->SetAnchorMax(max);
}

void SafeAreaFitter::LogApplied(const engine::Rect& a, float w, float h) const {
    engine::Log::Info(engine::Format(
        "New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}",
        gameObject().name, a.x, a.y, a.width, a.height, w, h));
}

ENGINE_REFLECT(SafeAreaFitter, "SafeAreaFitter") {
    type.Base<engine::Behaviour>();
}
