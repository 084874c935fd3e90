/*
 * Keeps the shown panels in one list and turns mouse presses into taps on them. A hook set up at
 * static initialisation calls ProcessFrame, which runs the panels' frame handlers, then works out
 * whether the pointer belongs to the overlay, and calls Tap on release. The event system's blocker
 * asks for that answer to keep the pointer from the app. The state has no lock, so showing,
 * changing, closing and tapping panels are refused off the main thread. The layout builders at the
 * end only compute a panel, which the caller hands to Show.
 */
#include "sdk/common/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/base/Time.h"
#include "engine/core/FrameHooks.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/routine/MainThreadDispatcher.h"

namespace sdk::common {
namespace {

struct Entry {
    OverlayPanel panel;
    OverlayHandlers handlers;
    float shownAt = 0.0f;  // Time::unscaledTime
};

struct State {
    std::vector<Entry> entries;  // in the order shown
    // Raised before use, so ids start at 1 and 0 is free to mean "no panel".
    int nextId = 0;
    // Set when a press starts on the overlay and kept over the frames until its release, whereas
    // tookPointer is worked out anew each frame.
    bool pressOnOverlay = false;
    bool tookPointer = false;
};

State& S() {
    static State state;
    return state;
}

bool OnMainThread(const char* operation) {
    if (engine::MainThreadDispatcher::IsMainThread()) return true;
    engine::Log::Error(std::string("AdOverlay::") + operation + " called off the main thread; ignored.");
    return false;
}

// The pointer goes stale once a panel is added or removed, so look the entry up again after
// running any handler.
Entry* FindEntry(int id) {
    for (auto& entry : S().entries) {
        if (entry.panel.id == id) return &entry;
    }
    return nullptr;
}

// Modal panels above banners; the latest of each kind on top.
std::vector<const Entry*> VisibleBottomToTop() {
    // Both lists keep the order shown: banner 1, dialog 2, banner 3 come out as 1, 3, 2.
    std::vector<const Entry*> banners, modals;
    for (auto& entry : S().entries) {
        if (!entry.panel.visible) continue;
        (entry.panel.IsModal() ? modals : banners).push_back(&entry);
    }
    banners.insert(banners.end(), modals.begin(), modals.end());
    return banners;
}

// The panel that a tap at `point` reaches, or 0.
int TargetAt(engine::Vector2 point) {
    auto visible = VisibleBottomToTop();
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        const OverlayPanel& panel = (*it)->panel;
        // A modal panel matches any point, so the search from the top never gets past it to a
        // banner.
        if (panel.IsModal() || panel.rect.Contains(point)) return panel.id;
    }
    return 0;
}

// Pixels of touch-target size for this screen: about 9% of its short side, at least 48.
float TouchSize() {
    // A short side of 1080 gives 97.2, rounded to 97; one of 480 gives 43.2, raised to 48.
    float shortSide = float(std::min(engine::Screen::width, engine::Screen::height));
    return std::round(std::max(48.0f, shortSide * 0.09f));
}

const int frameHook = engine::FrameHooks::Add(
    engine::FramePhase::PointerEvents, [] { AdOverlay::ProcessFrame(); }, -1000, "sdk.AdOverlay");

// A shown ad or consent dialog sits above every canvas: the scene under it gets no pointer.
const bool blockerInstalled = [] {
    // Both tests are needed: when a tap closes the last modal panel, IsBlocking turns false within
    // the frame, but TookPointerThisFrame still holds the release back from the scene.
    engine::EventSystem::pointerBlocker = [] { return AdOverlay::TookPointerThisFrame() || AdOverlay::IsBlocking(); };
    return true;
}();

}  // namespace

ENGINE_STATICS_RESET(AdOverlay) {
    AdOverlay::Reset();
}

const OverlayButton* OverlayPanel::FindButton(const std::string& name) const {
    for (auto& button : buttons) {
        if (button.name == name) return &button;
    }
    return nullptr;
}

int AdOverlay::Show(OverlayPanel panel, OverlayHandlers handlers) {
    (void)frameHook;
    if (!OnMainThread("Show")) return 0;
    State& s = S();
    panel.id = ++s.nextId;
    int id = panel.id;
    s.entries.push_back({std::move(panel), std::move(handlers), engine::Time::unscaledTime});
    return id;
}

void AdOverlay::SetVisible(int id, bool visible) {
    if (!OnMainThread("SetVisible")) return;
    if (Entry* entry = FindEntry(id)) entry->panel.visible = visible;
}

void AdOverlay::SetRect(int id, const engine::Rect& rect) {
    if (!OnMainThread("SetRect")) return;
    Entry* entry = FindEntry(id);
    if (!entry) return;
    // Taken before the panel's rectangle is overwritten. Moving a panel from (0, 0) to (100, 50)
    // takes a button at (10, 10) to (110, 60); button sizes stay, even if the panel's size
    // changes.
    engine::Vector2 move = rect.position() - entry->panel.rect.position();
    for (auto& button : entry->panel.buttons) button.rect.SetPosition(button.rect.position() + move);
    entry->panel.rect = rect;
}

void AdOverlay::Close(int id) {
    if (!OnMainThread("Close")) return;
    auto& entries = S().entries;
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.panel.id == id; }),
        entries.end());
}

bool AdOverlay::IsOpen(int id) {
    return FindEntry(id) != nullptr;
}

std::optional<OverlayPanel> AdOverlay::Get(int id) {
    if (Entry* entry = FindEntry(id)) return entry->panel;
    return std::nullopt;
}

std::vector<OverlayPanel> AdOverlay::VisiblePanels() {
    std::vector<OverlayPanel> panels;
    for (const Entry* entry : VisibleBottomToTop()) panels.push_back(entry->panel);
    return panels;
}

std::optional<OverlayPanel> AdOverlay::TopModal() {
    auto visible = VisibleBottomToTop();
    // Modal panels are sorted last, so if the last one is a banner, no modal panel is visible.
    if (visible.empty() || !visible.back()->panel.IsModal()) return std::nullopt;
    return visible.back()->panel;
}

bool AdOverlay::Tap(engine::Vector2 point) {
    if (!OnMainThread("Tap")) return false;
    int id = TargetAt(point);
    // No entry has id 0, so a point that hits nothing finds no entry and the tap is not taken.
    Entry* entry = FindEntry(id);
    if (!entry) return false;
    // Copies: a handler may close its own panel.
    OverlayPanel panel = entry->panel;
    OverlayHandlers handlers = entry->handlers;
    // Buttons go before the body, and the first one under the point wins. The tap counts as taken
    // even without a handler.
    for (auto& button : panel.buttons) {
        if (button.rect.Contains(point)) {
            if (handlers.onButton) handlers.onButton(button.name);
            return true;
        }
    }
    // Beside a dialog's box no handler runs, yet the tap is still taken, which keeps the screen
    // behind it blocked.
    if (panel.rect.Contains(point) && handlers.onBodyTap) handlers.onBodyTap();
    return true;
}

bool AdOverlay::TookPointerThisFrame() {
    return S().tookPointer;
}

void AdOverlay::ProcessFrame() {
    State& s = S();
    s.tookPointer = false;
    // Handlers are copied out first because one may show or close panels, which changes `entries`
    // during the walk. A panel shown by a handler gets its first call next frame.
    std::vector<std::pair<int, std::function<void(float)>>> ticks;
    for (auto& entry : s.entries) {
        if (entry.panel.visible && entry.handlers.onFrame) {
            ticks.emplace_back(entry.panel.id, entry.handlers.onFrame);
        }
    }
    for (auto& [id, tick] : ticks) {
        // An earlier handler in this pass may have closed or hidden this panel.
        Entry* entry = FindEntry(id);
        if (!entry || !entry->panel.visible) continue;
        float shownAt = entry->shownAt;
        // Caught per panel, so one failing handler stops neither the others nor the pointer work
        // below.
        try {
            tick(engine::Time::unscaledTime - shownAt);
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("Overlay panel update failed: ") + error.what());
        }
    }

    engine::Vector3 mouse = engine::Input::mousePosition();
    engine::Vector2 point(mouse.x, mouse.y);
    // Only the press decides ownership: one that starts on the scene and is dragged onto a banner
    // makes no tap. The handlers ran first, so the press meets the panels as they now stand.
    if (engine::Input::GetMouseButtonDown(0)) s.pressOnOverlay = TargetAt(point) != 0;
    if (!s.pressOnOverlay) return;
    s.tookPointer = true;
    if (engine::Input::GetMouseButtonUp(0)) {
        s.pressOnOverlay = false;
        try {
            // Uses the release point, so a press on a banner let go outside it, with no other
            // panel there, taps nothing. pressOnOverlay is already cleared, so a throwing handler
            // cannot leave it set.
            Tap(point);
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("Overlay tap failed: ") + error.what());
        }
    }
}

void AdOverlay::Reset() {
    S() = State();
}

OverlayPanel AdOverlay::FullScreenAdPanel(const std::string& owner, const std::string& title,
                                          const std::string& body) {
    OverlayPanel panel;
    panel.kind = OverlayPanelKind::FullScreenAd;
    panel.owner = owner;
    panel.title = title;
    panel.body = body;
    float width = float(engine::Screen::width), height = float(engine::Screen::height);
    panel.rect = engine::Rect(0.0f, 0.0f, width, height);
    // The close button keeps clear of notches: it sits in the safe area's top-right corner.
    const engine::Rect& safe = engine::Screen::safeArea;
    // With a 1080 x 1920 safe area at the origin, size is 97 and margin 32, which puts the button
    // at (951, 1791). The y axis points up, so yMax is the top edge.
    float size = TouchSize(), margin = std::round(size / 3.0f);
    panel.buttons.push_back(
        {"close", "X", engine::Rect(safe.xMax() - margin - size, safe.yMax() - margin - size, size, size)});
    return panel;
}

OverlayPanel AdOverlay::DialogPanel(const std::string& owner, const std::string& title,
                                    const std::string& body,
                                    const std::vector<std::pair<std::string, std::string>>& buttons) {
    OverlayPanel panel;
    panel.kind = OverlayPanelKind::Dialog;
    panel.owner = owner;
    panel.title = title;
    panel.body = body;
    float width = float(engine::Screen::width), height = float(engine::Screen::height);
    // On a 1080 x 1920 screen both caps apply: the box is 720 x 420 at (180, 750).
    float boxWidth = std::round(std::min(width * 0.8f, 720.0f));
    float boxHeight = std::round(std::min(height * 0.7f, 420.0f));
    panel.rect = engine::Rect(std::round((width - boxWidth) / 2.0f), std::round((height - boxHeight) / 2.0f),
                              boxWidth, boxHeight);
    if (buttons.empty()) return panel;
    float pad = std::round(TouchSize() / 3.0f);
    float buttonHeight = TouchSize();
    float count = float(buttons.size());
    // One gap before each button and one after the last: with a box of 720, a pad of 32 and two
    // buttons, each is (720 - 96) / 2 = 312 wide. Rounding down keeps the row inside the box.
    float buttonWidth = std::floor((boxWidth - pad * (count + 1.0f)) / count);
    for (size_t i = 0; i < buttons.size(); ++i) {
        float x = panel.rect.x + pad + float(i) * (buttonWidth + pad);
        panel.buttons.push_back({buttons[i].first, buttons[i].second,
                                 engine::Rect(x, panel.rect.y + pad, buttonWidth, buttonHeight)});
    }
    return panel;
}

OverlayPanel AdOverlay::BannerPanel(const std::string& owner, const std::string& title, engine::Vector2 size,
                                    engine::Vector2 anchor) {
    OverlayPanel panel;
    panel.kind = OverlayPanelKind::Banner;
    panel.owner = owner;
    panel.title = title;
    const engine::Rect& safe = engine::Screen::safeArea;
    // The anchor shares out the free space: 1080 wide less a 320 banner leaves 760, so 0.5 gives
    // an offset of 380 and 1 sets it flush right. Clamping keeps a banner that fits inside the
    // safe area.
    float x = safe.x + (safe.width - size.x) * std::clamp(anchor.x, 0.0f, 1.0f);
    float y = safe.y + (safe.height - size.y) * std::clamp(anchor.y, 0.0f, 1.0f);
    panel.rect = engine::Rect(std::round(x), std::round(y), size.x, size.y);
    return panel;
}

}  // namespace sdk::common
