/*
 * Checks which UI graphics a screen point reaches and in what order, both by casting directly and
 * by sending presses through the event system. The screen is fixed at 1280 by 720, so a graphic at
 * a canvas centre sits at pixel (640, 360) and expected hits follow from sizes and offsets. HitsAt
 * brings the canvases up to date before it casts, so a test can change objects and query them
 * without running a frame. Presses do need frames, because input is handed out while a frame runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/Input.h"
#include "engine/input/PointerInputModule.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/input/FakeRaycaster.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using Names = std::vector<std::string>;

namespace {
// Counts the presses that reach its own object. The collider and the banner each get one, so a
// test can tell which of them received a press.
struct Pressed : engine::Behaviour, engine::IPointerDownHandler {
    int presses = 0;
    void OnPointerDown(engine::PointerEventData&) override { ++presses; }
};

struct UiRaycastTest : ::testing::Test {
    engine::testing::World world;
    // The screen size is static state shared by the whole process, so it is set before a test
    // builds its canvases and reset in the destructor to keep it from leaking into other tests.
    UiRaycastTest() {
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
    }
    ~UiRaycastTest() override { engine::Screen::Reset(); }

    // An overlay canvas at scale 1 (canvas units are pixels, origin at the screen centre).
    GameObject& Canvas(const std::string& name, int sortingOrder = 0) {
        // Creating the object with a RectTransform is what makes the static casts of transform()
        // to RectTransform in this file valid.
        GameObject& object = GameObject::CreateWith<RectTransform>(name);
        object.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
        object.AddComponent<engine::GraphicRaycaster>();
        return object;
    }
    // A graphic of `size` centred `offset` from its parent's centre.
    GameObject& Graphic(GameObject& parent, const std::string& name, Vector2 size,
                        Vector2 offset = Vector2(0, 0)) {
        GameObject& object = GameObject::CreateWith<RectTransform>(name);
        object.transform().SetParent(&parent.transform(), false);
        auto& rect = static_cast<RectTransform&>(object.transform());
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(offset);
        object.AddComponent<engine::Graphic>();
        return object;
    }
    Names HitsAt(Vector2 screenPoint) {
        engine::Canvas::ForceUpdateCanvases();
        std::vector<engine::RaycastResult> hits;
        engine::GraphicRaycaster::RaycastAll(screenPoint, hits);
        Names names;
        // Names keep the order of the results, so comparing with an expected list checks ranking
        // as well as membership.
        for (auto& hit : hits) names.push_back(hit.gameObject->name);
        return names;
    }
};
}  // namespace

TEST_F(UiRaycastTest, RaycastAllListsEveryHitTopmostFirst) {
    GameObject& canvas = Canvas("Canvas");
    GameObject& panel = Graphic(canvas, "Panel", {400, 400});
    Graphic(panel, "Icon", {100, 100});
    Graphic(canvas, "Sticker", {50, 50}, {20, 0});
    // Ghost and Hidden cover the whole Panel and come after it, so they would lead the list if
    // raycastTarget or the active state were ignored.
    Graphic(canvas, "Ghost", {400, 400}).GetComponent<engine::Graphic>()->raycastTarget = false;
    Graphic(canvas, "Hidden", {400, 400}).SetActive(false);

    // Icon spans x 590 to 690 and Sticker, shifted by 20, spans 635 to 685, so 660 meets both and
    // 600 misses Sticker. Sticker comes first because it is a later sibling of Panel and so ranks
    // above Panel and Panel's child.
    EXPECT_EQ(HitsAt({660, 360}), (Names{"Sticker", "Icon", "Panel"}));
    EXPECT_EQ(HitsAt({600, 360}), (Names{"Icon", "Panel"}));
    EXPECT_EQ(HitsAt({100, 100}), (Names{}));
}

TEST_F(UiRaycastTest, OverlayCanvasesRankBySortOrderThenCreation) {
    GameObject& low = Canvas("Low", 1);
    GameObject& high = Canvas("High", 5);
    GameObject& later = Canvas("Later", 1);
    Graphic(low, "A", {200, 200});
    Graphic(high, "B", {200, 200});
    Graphic(later, "C", {200, 200});
    // B leads with order 5. Low and Later tie at 1, and the canvas created later ranks higher.
    EXPECT_EQ(HitsAt({640, 360}), (Names{"B", "C", "A"}));

    high.GetComponent<engine::Canvas>()->sortingOrder = -3;
    EXPECT_EQ(HitsAt({640, 360}), (Names{"C", "A", "B"}));
}

TEST_F(UiRaycastTest, CanvasGroupsAndMasksDecideWhatCatchesThePointer) {
    struct Case {
        const char* what;
        bool outerBlocks, innerBlocks, innerIgnoresParents;
        bool hit;
    };
    // Inner is hit when its own group blocks and either ignores its parents or has an outer group
    // that blocks too. In the second case the inner group blocks but defers to an outer group that
    // does not, so nothing is hit.
    const Case cases[] = {
        {"both block", true, true, false, true},
        {"an outer group that does not block wins", false, true, false, false},
        {"an inner group that ignores its parents is its own judge", false, true, true, true},
        {"an inner group that does not block", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& canvas = Canvas("Canvas");
        GameObject& outer = Graphic(canvas, "Outer", {400, 400});
        // Outer is no target itself, which leaves Inner as the one candidate, so an empty list can
        // be put down to the groups.
        outer.GetComponent<engine::Graphic>()->raycastTarget = false;
        outer.AddComponent<engine::CanvasGroup>().blocksRaycasts = c.outerBlocks;
        GameObject& inner = Graphic(outer, "Inner", {100, 100});
        auto& group = inner.AddComponent<engine::CanvasGroup>();
        group.blocksRaycasts = c.innerBlocks;
        group.ignoreParentGroups = c.innerIgnoresParents;
        EXPECT_EQ(HitsAt({640, 360}), c.hit ? Names{"Inner"} : Names{});
        // The canvas of each pass covers the screen centre, so it is switched off before the next
        // pass casts there.
        canvas.SetActive(false);
    }

    // Masks clip their descendants' hits to their own rect.
    GameObject& canvas = Canvas("Masked");
    GameObject& window = Graphic(canvas, "Window", {100, 100});
    window.GetComponent<engine::Graphic>()->raycastTarget = false;
    window.AddComponent<engine::Mask>();
    Graphic(window, "Content", {400, 100});
    GameObject& strip = Graphic(canvas, "Strip", {100, 100}, {300, 0});
    strip.GetComponent<engine::Graphic>()->raycastTarget = false;
    // Strip spans x 890 to 990. The third padding value takes 40 off its right side, so hits end
    // at 950: 920 is inside and 975 is not.
    strip.AddComponent<engine::RectMask2D>().padding = engine::Vector4(0, 0, 40, 0);
    Graphic(strip, "Row", {400, 100});
    EXPECT_EQ(HitsAt({640, 360}), (Names{"Content"}));
    // Content spans x 440 to 840 and Row 740 to 1140, so 760 lies in both graphics but outside the
    // 590 to 690 of Window and the 890 to 990 of Strip.
    EXPECT_EQ(HitsAt({760, 360}), (Names{})) << "outside the mask, inside the content";
    EXPECT_EQ(HitsAt({920, 360}), (Names{"Row"}));
    EXPECT_EQ(HitsAt({975, 360}), (Names{})) << "inside the rect mask's padding";
}

TEST_F(UiRaycastTest, A2DColliderUnderAUIElementReceivesNothing) {
    GameObject& hub = world.Create("EventSystem");
    hub.AddComponent<engine::EventSystem>();
    hub.AddComponent<engine::PointerInputModule>();
    // The 2D world seen by the main camera, nearer than the canvas and on a high sorting order.
    auto& physics = world.Create("Physics2DRaycaster").AddComponent<fake::FakeRaycaster>();
    GameObject& cookie = world.Create("Cookie");
    auto& target = physics.Add(cookie, engine::Rect(0, 0, 1280, 720));
    // Both values favour the collider over the banner, so a banner that still takes the press wins
    // because it is UI and not through order or distance.
    target.sortingOrder = 100;
    target.distance = 1.0f;
    auto& pressed = cookie.AddComponent<Pressed>();

    GameObject& canvas = Canvas("Canvas");
    GameObject& banner = Graphic(canvas, "Banner", {400, 100});
    struct Case {
        bool raycastTarget;
        int presses;
    };
    // As a raycast target the banner keeps the press from the collider behind it; with the flag
    // off the same press goes through.
    for (Case c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.raycastTarget);
        banner.GetComponent<engine::Graphic>()->raycastTarget = c.raycastTarget;
        pressed.presses = 0;
        // Down and up each get a frame of their own, so the press is delivered before it is
        // released and the pointer is up again when the next press starts.
        engine::Input::PointerDown({640, 360});
        world.Frame();
        engine::Input::PointerUp({640, 360});
        world.Frame();
        EXPECT_EQ(pressed.presses, c.presses);
    }
    // Outside the banner the collider is reached.
    pressed.presses = 0;
    banner.GetComponent<engine::Graphic>()->raycastTarget = true;
    engine::Input::PointerDown({100, 100});
    world.Frame();
    EXPECT_EQ(pressed.presses, 1);
    engine::Input::PointerUp({100, 100});
    world.Frame();

    // The UI element's own handler is what the press reaches.
    auto& bannerPressed = banner.AddComponent<Pressed>();
    pressed.presses = 0;
    // The banner spans x 440 to 840 and y 310 to 410, so this point is on it but away from its
    // centre.
    engine::Input::PointerDown({700, 380});
    world.Frame();
    EXPECT_EQ(bannerPressed.presses, 1);
    EXPECT_EQ(pressed.presses, 0);
}

TEST_F(UiRaycastTest, ACameraCanvasSortsWithTheCamerasSprites) {
    GameObject& eye = world.Create("Camera");
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.orthographic = true;
    // orthographicSize is half the view height, so the view is 7.2 units high. Spread over 720
    // pixels, that gives the canvas scale of 0.01 checked below.
    camera.orthographicSize = 3.6f;
    eye.transform().SetPosition(engine::Vector3(0, 0, -10));
    GameObject& canvas = Canvas("Canvas");
    auto& settings = *canvas.GetComponent<engine::Canvas>();
    settings.renderMode = engine::RenderMode::ScreenSpaceCamera;
    settings.worldCamera = &camera;
    settings.planeDistance = 5.0f;
    Graphic(canvas, "Button", {200, 100});
    engine::Canvas::ForceUpdateCanvases();
    auto& rect = static_cast<RectTransform&>(canvas.transform());
    EXPECT_NEAR(rect.rect().width, 1280.0f, 1e-2f);
    // The camera stands at z = -10 and looks along +z, so a plane distance of 5 puts the canvas at
    // -5.
    EXPECT_NEAR(rect.position().z, -5.0f, 1e-4f) << "the canvas stands planeDistance in front of the camera";
    EXPECT_NEAR(rect.lossyScale().y, 7.2f / 720.0f, 1e-6f) << "and exactly fills the view";

    // The results are kept here instead of going through HitsAt, because their distance is checked
    // and the first one is compared with a sprite below.
    std::vector<engine::RaycastResult> hits;
    engine::GraphicRaycaster::RaycastAll({640, 360}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 5.0f - camera.nearClipPlane, 1e-3f)
        << "measured along the ray from the near plane";
    // The button reaches 100 pixels either side of x = 640, and 800 is 160 away.
    EXPECT_EQ(HitsAt({800, 360}), (Names{})) << "the button is 200 px wide at the screen centre";

    // Against a sprite seen by the same camera: sorting order first, then distance.
    auto& sprites = world.Create("Sprites").AddComponent<fake::FakeRaycaster>();
    GameObject& sprite = world.Create("Sprite");
    sprites.Add(sprite, engine::Rect(0, 0, 1280, 720)).distance = 8.0f;
    engine::RaycastResult ui = hits[0];
    // Filled in by hand so that distance and sorting order can be varied one at a time.
    // RaycastComparer returns true when its first argument ranks ahead of its second.
    engine::RaycastResult behind;
    behind.gameObject = &sprite;
    behind.module = &sprites;
    behind.distance = 8.0f;
    EXPECT_TRUE(engine::EventSystem::RaycastComparer(ui, behind)) << "nearer at equal sorting";
    behind.sortingOrder = 1;
    EXPECT_TRUE(engine::EventSystem::RaycastComparer(behind, ui))
        << "a higher sorting order wins over distance";
    camera.depth = 2.0f;
    // The sprite's result still has the higher sorting order here, so the UI result coming first
    // shows that camera depth is weighed before sorting order.
    EXPECT_TRUE(engine::EventSystem::RaycastComparer(ui, behind)) << "a camera drawn later wins";
}
