/*
 * Checks how anchors, pivot, offsets and size delta turn into rectangles, both in local units and
 * in screen pixels under a scaled canvas. The fixture fixes the screen at 1280x720, ScaledCanvas
 * builds a canvas of 1920x1080 units on it, and Child hangs rects below a parent. Expected values
 * are worked out by hand from the scale of 2/3. The last test takes a different path: it loads
 * rects from scene data and clones one under another parent.
 */
#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Screen.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {
// Compares by component with a tolerance of 1e-3, as the values come from float scaling by 2/3.
// The text in `what` tells failing corners apart.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// The constructor sets the static screen size before a test body runs and the destructor resets
// it, so the size doesn't leak into other tests. The world member is built before the constructor
// body and still exists when the reset happens.
struct RectTest : ::testing::Test {
    engine::testing::World world;
    RectTest() {
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
    }
    ~RectTest() override { engine::Screen::Reset(); }

    // An overlay canvas authored for 1920x1080, matched half way between width and height.
    RectTransform& ScaledCanvas() {
        GameObject& object = GameObject::CreateWith<RectTransform>("Canvas");
        object.AddComponent<engine::Canvas>();
        auto& scaler = object.AddComponent<engine::CanvasScaler>();
        scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = Vector2(1920, 1080);
        scaler.matchWidthOrHeight = 0.5f;
        // No frame has run yet, so the update is forced here; the callers read the scale factor,
        // rect and corners straight after this method returns.
        engine::Canvas::ForceUpdateCanvases();
        return static_cast<RectTransform&>(object.transform());
    }
    // Passing false to SetParent keeps the child's local layout values instead of its world
    // placement, so a new child starts from its defaults relative to the parent.
    RectTransform& Child(RectTransform& parent, const std::string& name) {
        GameObject& object = GameObject::CreateWith<RectTransform>(name);
        object.transform().SetParent(&parent, false);
        return static_cast<RectTransform&>(object.transform());
    }
};
}  // namespace

TEST_F(RectTest, ScaledOverlayCanvasCoversTheScreenInCanvasUnits) {
    RectTransform& canvas = ScaledCanvas();
    // 1280/1920 and 720/1080 are both 2/3, so any match gives 2/3.
    EXPECT_NEAR(canvas.gameObject().GetComponent<engine::Canvas>()->scaleFactor(), 2.0f / 3.0f, 1e-5f);
    // The rect is in canvas units, 1280 / (2/3) = 1920, while the world corners below are in
    // pixels. Both views of the same canvas have to agree.
    EXPECT_NEAR(canvas.rect().width, 1920.0f, 1e-3f);
    EXPECT_NEAR(canvas.rect().height, 1080.0f, 1e-3f);
    std::array<Vector3, 4> corners;
    canvas.GetWorldCorners(corners);
    ExpectNear(corners[0], Vector3(0, 0, 0), "bottom-left is the screen's");
    ExpectNear(corners[2], Vector3(1280, 720, 0), "top-right is the screen's");
}

TEST_F(RectTest, WorldCornersForAnchorAndPivotCombinationsUnderAScaler) {
    // One placement given by its five layout values and the two opposite corners it must produce.
    // The layout values are in canvas units and the corners in pixels.
    struct Case {
        const char* what;
        // The size delta is added to the span between the anchors. In the stretched case -120 and
        // -60 give 1800x1020 units, or 1200x680 pixels, hence 40..1240 by 20..700. With both
        // anchors at one point it is the plain size: 300x150 units become 200x100 pixels.
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        // In the case with pivot (0, 1), the rect's top-left corner sits on the screen centre
        // (640, 360), so the rect reaches right to 840 and down to 260.
        Vector3 bottomLeft, topRight;  // screen pixels
    };
    // Canvas units are 2/3 of a pixel; the canvas is 1920x1080 units.
    const Case cases[] = {
        {"centred fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {300, 150},
         {540, 310},
         {740, 410}},
        {"bottom-left anchor, pivot at its corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {30, 60},
         {300, 150},
         {20, 40},
         {220, 140}},
        {"top-right anchor, pivot at its corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-30, -60},
         {300, 150},
         {1060, 580},
         {1260, 680}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-120, -60}, {40, 20}, {1240, 700}},
        {"horizontal stretch at the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -15},
         {0, 90},
         {0, 650},
         {1280, 710}},
        {"pivot off centre moves the rect about its position",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {300, 150},
         {640, 260},
         {840, 360}},
    };
    RectTransform& canvas = ScaledCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one canvas and leave their rects in place. This is harmless because a
        // rect is placed relative to its parent and not to its siblings.
        RectTransform& rect = Child(canvas, c.what);
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.sizeDelta);
        rect.SetAnchoredPosition(c.anchoredPosition);
        std::array<Vector3, 4> corners;
        rect.GetWorldCorners(corners);
        ExpectNear(corners[0], c.bottomLeft, "bottom-left");
        ExpectNear(corners[2], c.topRight, "top-right");
        // Corners run from bottom-left to top-left to top-right. Checking index 1 as well catches
        // a changed order that the two diagonal corners alone would not show.
        ExpectNear(corners[1], Vector3(c.bottomLeft.x, c.topRight.y, 0), "top-left");
    }
}

TEST_F(RectTest, StretchedChildrenFollowTheirParentsRect) {
    RectTransform& canvas = ScaledCanvas();
    RectTransform& panel = Child(canvas, "Panel");
    panel.SetSizeDelta(Vector2(600, 300));
    RectTransform& fill = Child(panel, "Fill");
    fill.SetAnchorMin(Vector2(0, 0));
    fill.SetAnchorMax(Vector2(1, 1));
    // With anchors at the parent's corners, offsets are insets from the edges; the upper ones are
    // negative to point inwards. This gives 600 - 20 = 580 by 300 - 40 = 260.
    fill.SetOffsetMin(Vector2(10, 20));
    fill.SetOffsetMax(Vector2(-10, -20));
    EXPECT_NEAR(fill.rect().width, 580.0f, 1e-3f);
    EXPECT_NEAR(fill.rect().height, 260.0f, 1e-3f);

    // No canvas update is forced between this call and the check, so the child's rect has to
    // reflect the parent's new width as soon as it is read.
    panel.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 1000);
    EXPECT_NEAR(fill.rect().width, 980.0f, 1e-3f) << "a child stretched over its parent follows its new size";
    RectTransform& corner = Child(panel, "Corner");
    corner.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 40);
    corner.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 7, 50);
    // The height changes from 300 to 400 after the insets were set. The top inset of 5 survives
    // only if the call above tied the rect to the top edge and did not just compute a position
    // once.
    panel.SetSizeDelta(Vector2(1000, 400));
    std::array<Vector3, 4> inPanel;
    corner.GetLocalCorners(inPanel);
    // The corner goes out to world space and back into the panel's space, which cancels the canvas
    // scale. The panel's pivot is its centre, so its top-left corner is (-500, 200).
    Vector3 topLeft = panel.InverseTransformPoint(corner.TransformPoint(inPanel[1]));
    ExpectNear(topLeft, Vector3(-500 + 7, 200 - 5, 0), "the corner keeps its insets from the top-left edges");

    // Moving the object through the plain transform moves its anchored position.
    corner.SetLocalPosition(corner.localPosition() + Vector3(3, 4, 0));
    // The anchored position belongs to the centred pivot: an inset of 7 plus half the width of 50
    // gives 32, and the move by 3 makes it 35. Vertically, -5 - 20 + 4 gives -21.
    EXPECT_NEAR(corner.anchoredPosition().x, 7 + 25 + 3, 1e-3f);
    EXPECT_NEAR(corner.anchoredPosition().y, -5 - 20 + 4, 1e-3f);
}

TEST_F(RectTest, SceneDataFieldsApplyTogetherWhateverTheirOrder) {
    std::string error;
    // Bar lists its offsets before its anchors and pivot, so applying fields one by one in reading
    // order could disturb them. The check is an ASSERT because the lines below dereference the
    // objects that Find returns.
    ASSERT_TRUE(world.BuildScene(R"([{"name": "Root", "rect": {"sizeDelta": [400, 200]}, "children": [
        {"name": "Bar", "rect": {"offsetMax": [-10, -5], "offsetMin": [10, 5], "anchorMin": [0, 0], "anchorMax": [1, 1],
                                  "pivot": [0, 0]}},
        {"name": "Badge", "rect": {"pivot": [1, 1], "anchoredPosition": [-4, -6], "anchorMin": [1, 1], "anchorMax": [1, 1],
                                    "sizeDelta": [40, 30]},
         "transform": {"position": [0, 0, -5], "scale": [2, 2, 1]}}]}])",
                                 error))
        << error;
    auto& bar = static_cast<RectTransform&>(GameObject::Find("Root/Bar")->transform());
    EXPECT_NEAR(bar.rect().width, 380.0f, 1e-3f);
    EXPECT_NEAR(bar.rect().height, 190.0f, 1e-3f);
    EXPECT_NEAR(bar.offsetMin().x, 10.0f, 1e-3f) << "offsets are kept although the pivot was read after them";
    EXPECT_NEAR(bar.offsetMax().y, -5.0f, 1e-3f);
    auto& badge = static_cast<RectTransform&>(GameObject::Find("Root/Badge")->transform());
    EXPECT_NEAR(badge.anchoredPosition().x, -4.0f, 1e-3f);
    // The anchor is the right edge of a 400-wide parent, 200 from its centre, so x is 196. The x
    // of 0 in the transform data doesn't override this, while its z and scale do apply.
    EXPECT_NEAR(badge.localPosition().x, 200 - 4, 1e-3f);
    EXPECT_NEAR(badge.localPosition().z, -5.0f, 1e-3f) << "the transform's z is kept";
    EXPECT_NEAR(badge.localScale().x, 2.0f, 1e-3f);

    // A clone placed under another parent keeps its anchored layout.
    GameObject& other = GameObject::CreateWith<RectTransform>("Other");
    static_cast<RectTransform&>(other.transform()).SetSizeDelta(Vector2(100, 100));
    // The new parent is 100 wide, so the same anchored offset of -4 now gives a local x of 50 - 4
    // = 46. Passing false asks for the local layout to be kept, not the world position.
    GameObject& copy = GameObject::Instantiate(badge.gameObject(), &other.transform(), false);
    auto& copied = static_cast<RectTransform&>(copy.transform());
    EXPECT_NEAR(copied.anchoredPosition().x, -4.0f, 1e-3f);
    EXPECT_NEAR(copied.localPosition().x, 50 - 4, 1e-3f);
    EXPECT_NEAR(copied.rect().width, 40.0f, 1e-3f);
}
