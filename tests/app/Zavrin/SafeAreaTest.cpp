/*
 * Checks the safe-area fitters and the column layout by comparing real rectangles with values
 * worked out by hand. A test sets the simulated screen and safe area, builds objects with
 * rectangles, runs a frame and reads back sizes, anchors or child positions. The fitter tests
 * share a fixture that fixes the screen size and can set fields before a component wakes; the
 * layout tests use their own, which builds a group with children of given sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Zavrin/Modules/SafeArea/DirectionalSafeArea.h"
#include "app/Zavrin/Modules/SafeArea/ExtendedSafeArea.h"
#include "app/Zavrin/Modules/SafeArea/HorizontalSpanLayoutGroup.h"
#include "app/Zavrin/Modules/SafeArea/SafeHeightArea.h"
#include "app/Zavrin/Modules/SafeArea/SafeWidthArea.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

namespace {

struct SafeAreaTest : ::testing::Test {
    engine::testing::World world;

    // Gives each fitter test the same starting screen, since one of them changes it to 2000 x
    // 1000.
    SafeAreaTest() { engine::Device::SetScreen(1000, 1000); }

    // A canvas scaled for 500x1000 with match 0.5 holding one 100x100 panel.
    GameObject& Panel() {
        GameObject& canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
        scaler.referenceResolution = {500.0f, 1000.0f};
        scaler.matchWidthOrHeight = 0.5f;
        GameObject& panel = GameObject::CreateWith<RectTransform>("Panel");
        // Passing false keeps the panel's local values instead of adjusting them to hold its world
        // position.
        panel.transform().SetParent(&canvas.transform(), false);
        static_cast<RectTransform&>(panel.transform()).SetSizeDelta({100.0f, 100.0f});
        return panel;
    }
    RectTransform& RectOf(GameObject& object) { return static_cast<RectTransform&>(object.transform()); }
    // Adds a component whose fields are set before it wakes, as scene data does.
    template <class T, class Setup>
    T& AddConfigured(GameObject& object, Setup setup) {
        // A component added to an inactive object does not wake, so setup runs first and the
        // component wakes with its fields already in place.
        object.SetActive(false);
        T& component = object.AddComponent<T>();
        setup(component);
        object.SetActive(true);
        return component;
    }
};

TEST_F(SafeAreaTest, DirectionalAreaGrowsByTheInsetItsTypeReads) {
    // Screen 1000 x 1000; the canvas offset is 0.5 * 1000/500 + 0.5 * 1000/1000 = 1.5.
    struct Case {
        DirectionalSafeArea::Type type;
        Rect safeArea;
        Vector2 size;
    };
    // Insets are in screen pixels and are divided by the offset. The top inset is 1000 - 900 =
    // 100, which adds 66.67 to the height; a bottom inset of 60 adds 40. Left reads x = 30 and
    // adds 20; Right reads 1000 - 955 = 45 and adds 30. The other axis stays at 100.
    const std::vector<Case> cases = {
        // A 100-pixel cut-out at the top: Bottom reads the top inset, Top the (zero) bottom one.
        {DirectionalSafeArea::Type::Bottom, {0, 0, 1000, 900}, {100, 100 + 100 / 1.5f}},
        {DirectionalSafeArea::Type::Top, {0, 0, 1000, 900}, {100, 100}},
        {DirectionalSafeArea::Type::Top, {0, 60, 1000, 940}, {100, 100 + 60 / 1.5f}},
        {DirectionalSafeArea::Type::Left, {30, 0, 970, 1000}, {100 + 30 / 1.5f, 100}},
        {DirectionalSafeArea::Type::Right, {0, 0, 955, 1000}, {100 + 45 / 1.5f, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        engine::Device::SetSafeArea(c.safeArea);
        GameObject& panel = Panel();
        auto& fitter =
            AddConfigured<DirectionalSafeArea>(panel, [&](DirectionalSafeArea& f) { f.type = c.type; });
        world.Frame();
        EXPECT_FLOAT_EQ(fitter._offset, 1.5f);
        EXPECT_NEAR(RectOf(panel).sizeDelta().x, c.size.x, 1e-3);
        EXPECT_NEAR(RectOf(panel).sizeDelta().y, c.size.y, 1e-3);
        // Destroying the canvas takes the panel with it, so the next case does not run beside this
        // one's fitter.
        GameObject::DestroyImmediate(&panel.transform().parent()->gameObject());
    }
}

TEST_F(SafeAreaTest, DirectionalAreaWithoutAScalerOrWithAZeroReferenceUsesOffsetOne) {
    engine::Device::SetSafeArea({0, 0, 1000, 900});
    // No canvas or scaler above it: the offset falls back to 1, and the 100-pixel inset is added
    // unscaled, 100 + 100 = 200.
    GameObject& bare = GameObject::CreateWith<RectTransform>("Bare");
    RectOf(bare).SetSizeDelta({100, 100});
    auto& noScaler = AddConfigured<DirectionalSafeArea>(
        bare, [](DirectionalSafeArea& f) { f.type = DirectionalSafeArea::Type::Bottom; });
    world.Frame();
    EXPECT_FLOAT_EQ(noScaler._offset, 1.0f);
    EXPECT_FLOAT_EQ(RectOf(bare).sizeDelta().y, 200.0f);

    // A reference size of zero would mean dividing the screen size by zero, so this must also fall
    // back to 1.
    GameObject& panel = Panel();
    panel.transform().parent()->gameObject().GetComponent<engine::CanvasScaler>()->referenceResolution = {0,
                                                                                                          0};
    // Read with no frame in between: the offset is worked out when the component wakes, so the
    // scaler must be set up before that.
    EXPECT_FLOAT_EQ(panel.AddComponent<DirectionalSafeArea>()._offset, 1.0f);
}

TEST_F(SafeAreaTest, FittersSetTheirAnchorsAndLogOnlyWhenTheAreaOrScreenChanges) {
    engine::Device::SetSafeArea({40, 50, 920, 900});
    GameObject& height = GameObject::CreateWith<RectTransform>("Height");
    GameObject& width = GameObject::CreateWith<RectTransform>("Width");
    GameObject& both = GameObject::CreateWith<RectTransform>("Both");
    GameObject& onlyHeight = GameObject::CreateWith<RectTransform>("OnlyHeight");
    // Unusual starting anchors make an untouched axis easy to recognise: a fitter for height must
    // leave x at 0.2 and 0.6.
    for (GameObject* o : {&height, &width, &both, &onlyHeight}) {
        RectOf(*o).SetAnchorMin({0.2f, 0.3f});
        RectOf(*o).SetAnchorMax({0.6f, 0.7f});
    }
    auto& heightFitter = height.AddComponent<SafeHeightArea>();
    width.AddComponent<SafeWidthArea>();
    // Left at its default type, this fitter sets both axes; the next one is switched to height
    // before it wakes.
    both.AddComponent<NEL::GameUtils::ExtendedSafeArea>();
    AddConfigured<NEL::GameUtils::ExtendedSafeArea>(onlyHeight, [](NEL::GameUtils::ExtendedSafeArea& f) {
        f.safeAreaType = NEL::GameUtils::ExtendedSafeArea::SafeAreaType::Height;
    });
    world.Frame();

    auto expect = [&](GameObject& o, Vector2 min, Vector2 max) {
        SCOPED_TRACE(o.name);
        EXPECT_NEAR(RectOf(o).anchorMin().x, min.x, 1e-6);
        EXPECT_NEAR(RectOf(o).anchorMin().y, min.y, 1e-6);
        EXPECT_NEAR(RectOf(o).anchorMax().x, max.x, 1e-6);
        EXPECT_NEAR(RectOf(o).anchorMax().y, max.y, 1e-6);
    };
    // Anchors are the safe area's edges as fractions of the screen: x runs from 40 / 1000 = 0.04
    // to (40 + 920) / 1000 = 0.96, and y from 0.05 to 0.95.
    expect(height, {0.2f, 0.05f}, {0.6f, 0.95f});
    expect(width, {0.04f, 0.3f}, {0.96f, 0.7f});
    expect(both, {0.04f, 0.05f}, {0.96f, 0.95f});
    expect(onlyHeight, {0.2f, 0.05f}, {0.6f, 0.95f});
    // The margin is the safe area's y in pixels, not a fraction.
    EXPECT_FLOAT_EQ(heightFitter._bottomMargin, 50.0f);
    EXPECT_TRUE(world.LogContains(
        "New safe area applied to Height: x=40, y=50, w=920, h=900 on full extents w=1000, h=1000"));

    // Nothing changes: nothing is applied, yet the margin callback runs every frame.
    std::vector<float> margins;
    heightFitter.OnBottomMarginChanged = [&](float m) { margins.push_back(m); };
    // Drops the lines from the first application, so the count covers just the next three frames.
    world.ClearLog();
    world.Frame(3);
    EXPECT_EQ(world.CountLog("New safe area applied"), 0);
    EXPECT_EQ(margins, (std::vector<float>{50.0f, 50.0f, 50.0f}));

    // A rotation (new screen and area) applies in the first frame after it; so does a new
    // screen size with the same safe area.
    engine::Device::SetScreen(2000, 1000);
    engine::Device::SetSafeArea({40, 50, 920, 900});
    world.Frame();
    // One line for each of the four fitters.
    EXPECT_EQ(world.CountLog("New safe area applied"), 4);
    // The same pixels on a screen twice as wide halve the fractions: 40 / 2000 = 0.02 and 960 /
    // 2000 = 0.48. The y anchors stay, as this fitter sets width.
    expect(width, {0.02f, 0.3f}, {0.48f, 0.7f});
}

TEST_F(SafeAreaTest, FittersWithoutARectangleLogTheMissingRectangleAndChangeNothing) {
    // Created with a plain transform, so the fitters find no rectangle to work on.
    GameObject& plain = world.Create("Plain");
    plain.AddComponent<DirectionalSafeArea>();
    plain.AddComponent<SafeHeightArea>();
    plain.AddComponent<SafeWidthArea>();
    plain.AddComponent<NEL::GameUtils::ExtendedSafeArea>();
    world.Frame(2);
    // Four components over two frames give four lines, so each reports once and not on every
    // frame.
    EXPECT_EQ(world.CountLog("RectTransform component is missing."), 4);
    EXPECT_EQ(world.CountLog("New safe area applied"), 0);
}

struct SpanLayoutTest : ::testing::Test {
    engine::testing::World world;
    RectTransform* group = nullptr;

    // Builds a group pinned to its parent's top-left corner, with a fixed height that limits the
    // columns. The layout is added after the children and returned, so a test can set spacing and
    // padding before the first frame uses them.
    HorizontalSpanLayoutGroup& MakeGroup(float height, const std::vector<Vector2>& sizes) {
        GameObject& object = GameObject::CreateWith<RectTransform>("Group");
        group = static_cast<RectTransform*>(&object.transform());
        group->SetAnchorMin({0, 1});
        group->SetAnchorMax({0, 1});
        // Both anchors are the same point, so the size delta is the size itself. The width of 10
        // is a placeholder for the layout to replace.
        group->SetSizeDelta({10, height});
        for (size_t i = 0; i < sizes.size(); ++i) {
            GameObject& child = GameObject::CreateWith<RectTransform>("Item" + std::to_string(i));
            child.transform().SetParent(group, false);
            auto& rect = static_cast<RectTransform&>(child.transform());
            rect.SetAnchorMin({0, 1});
            rect.SetAnchorMax({0, 1});
            rect.SetSizeDelta(sizes[i]);
        }
        return object.AddComponent<HorizontalSpanLayoutGroup>();
    }
    // The child's left and top edges in the group's top-left terms.
    Vector2 TopLeft(int i) {
        // The anchored position is the child's centre and y falls going down. A 100 x 100 child
        // centred at (50, -50) therefore has its top-left corner at (0, 0).
        auto& rect = static_cast<RectTransform&>(group->GetChild(i));
        return rect.anchoredPosition() + Vector2(-rect.sizeDelta().x / 2, rect.sizeDelta().y / 2);
    }
};

TEST_F(SpanLayoutTest, ChildrenStackInColumnsAndTheGroupTakesTheColumnsWidth) {
    struct Case {
        const char* name;
        float height;
        float spacing;
        // Padding holds left in x, top in y and right in z.
        engine::Vector3 padding;
        std::vector<Vector2> sizes;
        std::vector<Vector2> topLefts;
        float width;
    };
    // In the first case two children take 100 + 10 + 100 = 210 of the 250; a third would need 320,
    // so it starts a column at x = 110. With children, the expected width is the last child's
    // right edge plus the right padding: 115 + 100 + 3 = 218 in the padding case, and 50 in the
    // single column although its middle child is 70 wide. Without children it is the side padding
    // alone, 4 + 6 = 10.
    const std::vector<Case> cases = {
        {"three of 100 in 250",
         250,
         10,
         {0, 0, 0},
         {{100, 100}, {100, 100}, {100, 100}},
         {{0, 0}, {0, -110}, {110, 0}},
         210},
        {"padding",
         250,
         10,
         {5, 7, 3},
         {{100, 100}, {100, 100}, {100, 100}},
         {{5, -7}, {5, -117}, {115, -7}},
         218},
        // The second child sits under a wide first one: the next column clears the wide one.
        {"wide above",
         250,
         10,
         {0, 0, 0},
         {{200, 80}, {50, 80}, {50, 80}},
         {{0, 0}, {0, -90}, {210, 0}},
         260},
        // A tall predecessor does not widen the column: the advance is the previous child's.
        {"tall above",
         250,
         10,
         {0, 0, 0},
         {{60, 120}, {50, 100}, {50, 100}},
         {{0, 0}, {0, -130}, {60, 0}},
         110},
        {"mixed widths one column",
         400,
         0,
         {0, 0, 0},
         {{30, 100}, {70, 100}, {50, 100}},
         {{0, 0}, {0, -100}, {0, -200}},
         50},
        {"no children", 250, 10, {4, 0, 6}, {}, {}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& layout = MakeGroup(c.height, c.sizes);
        layout.spacing = c.spacing;
        layout.padding = c.padding;
        world.Frame();
        for (size_t i = 0; i < c.topLefts.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(TopLeft(int(i)).x, c.topLefts[i].x, 1e-4);
            EXPECT_NEAR(TopLeft(int(i)).y, c.topLefts[i].y, 1e-4);
        }
        EXPECT_NEAR(group->rect().width, c.width, 1e-4);
        // Removes the group and its children before MakeGroup points the shared pointer at a new
        // one.
        GameObject::DestroyImmediate(&group->gameObject());
    }
}

TEST_F(SpanLayoutTest, InactiveChildrenKeepTheirPlaceAndTheLayoutFollowsEveryFrame) {
    MakeGroup(250, {{100, 100}, {100, 100}, {100, 100}}).spacing = 10;
    // Were the inactive child skipped, the third would move up beneath the first, at x = 0.
    group->GetChild(1).gameObject().SetActive(false);
    world.Frame();
    EXPECT_NEAR(TopLeft(2).x, 110, 1e-4);
    // With the first child 20 high, the second starts at -(20 + 10) = -30 and the third at -(30 +
    // 100 + 10) = -140. The third now ends at -240, inside the 250, so it returns to the first
    // column.
    static_cast<RectTransform&>(group->GetChild(0)).SetSizeDelta({100, 20});
    world.Frame();
    EXPECT_NEAR(TopLeft(1).y, -30, 1e-4);
    EXPECT_NEAR(TopLeft(2).x, 0, 1e-4);
    EXPECT_NEAR(TopLeft(2).y, -140, 1e-4);
}

}  // namespace
