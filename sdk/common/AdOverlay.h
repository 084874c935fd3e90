#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace sdk::common {

enum class OverlayPanelKind {
    FullScreenAd,  // covers the screen; a close button in the top-right corner
    Dialog,        // a centred box with buttons (the consent form); the screen behind is blocked
    Banner,        // a strip; the rest of the screen stays live
};

// A button of a panel. Rectangles are screen pixels, origin bottom-left (engine/math/Units.h).
struct OverlayButton {
    std::string name;   // what Tap reports: "close", "accept", "decline"
    std::string label;  // the text a user reads on it
    engine::Rect rect;
};

// What the SDKs put on screen above the app, as plain data: a later drawing pass paints it, and
// tests and the input script read it to know where to tap.
struct OverlayPanel {
    int id = 0;  // given by AdOverlay::Show
    OverlayPanelKind kind = OverlayPanelKind::FullScreenAd;
    std::string owner;  // the SDK that shows it, e.g. "ads.networkOne", "consent"
    std::string title;
    std::string body;
    engine::Rect rect;
    std::vector<OverlayButton> buttons;
    bool visible = true;

    bool IsModal() const { return kind != OverlayPanelKind::Banner; }
    const OverlayButton* FindButton(const std::string& name) const;
};

// What a panel does when it is used. Every handler runs on the main thread and may show or
// close panels itself.
struct OverlayHandlers {
    std::function<void(const std::string& button)> onButton;  // a button was tapped
    std::function<void()> onBodyTap;                          // the panel was tapped elsewhere
    // Once per frame while visible, with the unscaled seconds since the panel was shown.
    std::function<void(float shownSeconds)> onFrame;
};

// The SDK layer's screen: full-screen ads, banners and the consent dialog. Modal panels sit above
// banners; among each kind the latest is on top. A frame hook (pointer-event phase, before the
// app's pointer events) turns a press that starts on a showing panel, or anywhere while a modal
// panel shows, into a Tap on release; the app's pointer event system should skip the pointer
// while TookPointerThisFrame() is true. Main thread only: other threads get a logged error.
class AdOverlay {
public:
    // Adds a panel on top and returns its id (0 only when called off the main thread). The
    // overlay keeps `handlers` until the panel closes.
    static int Show(OverlayPanel panel, OverlayHandlers handlers = {});
    static void SetVisible(int id, bool visible);
    // Moves a panel; its buttons move with it.
    static void SetRect(int id, const engine::Rect& rect);
    // Removes the panel; its handlers are not called. Closing an unknown id does nothing.
    static void Close(int id);
    static bool IsOpen(int id);
    static std::optional<OverlayPanel> Get(int id);
    // Visible panels from the bottom to the top.
    static std::vector<OverlayPanel> VisiblePanels();
    // The topmost visible full-screen ad or dialog.
    static std::optional<OverlayPanel> TopModal();
    static bool IsBlocking() { return TopModal().has_value(); }

    // A tap at `screenPoint` (pixels, origin bottom-left). While a modal panel shows, it takes
    // every tap: its button under the point, else its body when inside. Otherwise the topmost
    // banner under the point takes it. Returns whether the overlay took the tap.
    static bool Tap(engine::Vector2 screenPoint);
    // True on a frame whose pointer press or release belonged to the overlay.
    static bool TookPointerThisFrame();

    // Layouts for the current Screen size and safe area.
    static OverlayPanel FullScreenAdPanel(const std::string& owner, const std::string& title,
                                          const std::string& body);
    // `buttons` are (name, label) pairs laid out left to right along the dialog's bottom edge.
    static OverlayPanel DialogPanel(const std::string& owner, const std::string& title,
                                    const std::string& body,
                                    const std::vector<std::pair<std::string, std::string>>& buttons);
    // A strip of `size` pixels inside the safe area; `anchor` (0..1 each way) places it:
    // (0.5, 0) bottom centre, (0.5, 1) top centre, (0, 1) top left, (0.5, 0.5) centre.
    static OverlayPanel BannerPanel(const std::string& owner, const std::string& title, engine::Vector2 size,
                                    engine::Vector2 anchor);

    // The frame hook's work: panel frame handlers, then the pointer. Exposed for tests.
    static void ProcessFrame();
    // Closes everything (also the statics reset).
    static void Reset();
};

}  // namespace sdk::common
