/*
 * Draws small scenes through a camera and checks single pixels of the result, covering sorting,
 * masking, tinting, slicing, rotation, mask shaders and drawing added by providers. The tests
 * build on the fixture's helpers: MakeCamera, AddSprite, Render, then Pixel at chosen points. They
 * count on a view of 200 by 100 pixels with 100 pixels to a unit, so world (0, 0) lands on pixel
 * (100, 50) and x = 0.5 on pixel 150. Pixel reads what was last drawn, so a change to the scene
 * shows only after something draws again.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderPass.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

using render_test::BLACK;
using render_test::BLUE;
using render_test::GREEN;
using render_test::Near;
using render_test::RED;
using render_test::WHITE;

class SpriteRenderTest : public render_test::RenderTest {};

// Both sprites have the same size and the same x and y, so the centre pixel shows whichever was
// drawn last. Each row runs in both creation orders; otherwise a sort that ignored the keys could
// pass because the expected winner happened to be created later.
TEST_F(SpriteRenderTest, SortingLayerThenOrderThenDistanceDecidesWhichSpriteIsOnTop) {
    struct Case {
        const char* layerA;
        int orderA;
        float zA;
        const char* layerB;
        int orderB;
        float zB;
        bool aOnTop;
    };
    // Each row makes one key decide while a weaker key points the other way or ties. In the last
    // two rows layer and order tie, so z decides: 0 against 1 puts A on top, 2 against 1 puts B
    // there.
    const Case cases[] = {
        {"Foreground", 0, 0, "Default", 10, 0, true},   // layer beats order
        {"Default", 0, 0, "Background", 100, 0, true},  // project order, not name or id
        {"Default", 1, 5, "Default", 0, 0, true},       // order beats distance
        {"Default", 0, 0, "Default", 0, 1, true},       // nearer draws later
        {"Default", 0, 2, "Default", 0, 1, false},
    };
    MakeCamera();
    for (const Case& c : cases) {
        for (bool aFirst : {true, false}) {
            SpriteRenderer* a = nullptr;
            SpriteRenderer* b = nullptr;
            // Exactly one of the two lines that create A runs, before or after B, so both pointers
            // are set by the time the sorting values are assigned.
            if (aFirst) a = &AddSprite("A", SolidSprite(40, 40, RED), {0, 0, c.zA});
            b = &AddSprite("B", SolidSprite(40, 40, BLUE), {0, 0, c.zB});
            if (!aFirst) a = &AddSprite("A", SolidSprite(40, 40, RED), {0, 0, c.zA});
            a->SetSortingLayerName(c.layerA), a->sortingOrder = c.orderA;
            b->SetSortingLayerName(c.layerB), b->sortingOrder = c.orderB;
            Render();
            EXPECT_EQ(Pixel(100, 50), c.aOnTop ? RED : BLUE)
                << c.layerA << "/" << c.orderA << " at z " << c.zA << " against " << c.layerB << "/"
                << c.orderB << " at z " << c.zB << (aFirst ? ", A created first" : ", B created first");
            // The pair must be gone before the next case renders, or its sprites would still cover
            // the pixel that case reads.
            Object::DestroyImmediate(&a->gameObject());
            Object::DestroyImmediate(&b->gameObject());
        }
    }
}

// Switches off the topmost sprite after each render, so the same centre pixel shows the next one
// down: red, then green, then blue.
TEST_F(SpriteRenderTest, ASortingGroupSortsItsSpritesAsOneUnit) {
    MakeCamera();
    GameObject& front = world.Create("Front group");
    front.AddComponent<SortingGroup>().sortingOrder = 1;
    GameObject& back = world.Create("Back group");
    back.AddComponent<SortingGroup>().sortingOrder = 0;

    SpriteRenderer& red = AddSprite("red", SolidSprite(40, 40, RED));
    red.transform().SetParent(&front.transform());
    // Sorted singly across the scene, blue at 100 would cover red at -100. The groups are compared
    // first, 1 against 0, so these values matter only among sprites of the same group.
    red.sortingOrder = -100;
    SpriteRenderer& blue = AddSprite("blue", SolidSprite(40, 40, BLUE));
    blue.transform().SetParent(&back.transform());
    blue.sortingOrder = 100;
    // Inside the group, order still beats distance: the nearer white sprite stays under blue.
    SpriteRenderer& white = AddSprite("white", SolidSprite(40, 40, WHITE), {0, 0, -5});
    white.transform().SetParent(&back.transform());
    white.sortingOrder = 50;
    // Ungrouped, with the back group's order but nearer: above everything in that group.
    SpriteRenderer& green = AddSprite("green", SolidSprite(40, 40, GREEN), {0, 0, -1});

    Render();
    EXPECT_EQ(Pixel(100, 50), RED) << "the front group's order wins over its sprite's own -100";
    // With red off, green (order 0, z -1) competes with the back group as a whole (order 0, z 0)
    // and wins by distance. Neither blue's order of 100 nor white's z of -5 may lift the group
    // above it.
    red.gameObject().SetActive(false);
    Render();
    EXPECT_EQ(Pixel(100, 50), GREEN) << "the back group sorts at its own order and distance";
    // Only the back group is left, so its inner order shows: blue at 100 over white at 50.
    green.gameObject().SetActive(false);
    Render();
    EXPECT_EQ(Pixel(100, 50), BLUE);
}

// One sprite and one mask, both filling the view, serve all cases. The pixel at x = 50 lies inside
// the mask's opaque half and the one at x = 150 outside it, so each pair of colours tells which
// side was kept.
TEST_F(SpriteRenderTest, MaskedSpritesShowInsideOrOutsideTheMaskInItsRange) {
    MakeCamera();
    // The mask covers the left half of the screen.
    Texture2D& maskTexture = SolidTexture(200, 100, {255, 255, 255, 0});
    // The texture starts with alpha 0 throughout. Making the columns below 100 opaque is what
    // gives the mask its shape, since the sprite rect still spans the full 200 by 100.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) maskTexture.SetPixel(x, y, Color::white);
    GameObject& maskObject = world.Create("Mask");
    SpriteMask& mask = maskObject.AddComponent<SpriteMask>();
    mask.sprite = &Sprite::Create(maskTexture, {0, 0, 200, 100}, {0.5f, 0.5f});
    SpriteRenderer& sprite = AddSprite("sprite", SolidSprite(200, 100, RED));

    struct Case {
        SpriteMaskInteraction interaction;
        bool customRange;
        int order;
        Color32 left, right;
    };
    // The second and third rows use order 0 with the custom range off and are still masked, so the
    // range bounds must be ignored until the flag is set. When no mask applies, a sprite visible
    // only inside masks shows nowhere, and one visible only outside them shows everywhere.
    const Case cases[] = {
        {SpriteMaskInteraction::None, false, 0, RED, RED},
        {SpriteMaskInteraction::VisibleInsideMask, false, 0, RED, BLACK},
        {SpriteMaskInteraction::VisibleOutsideMask, false, 0, BLACK, RED},
        // Range (Default/0, Default/5]: order 0 is outside it, so no mask applies to the sprite.
        {SpriteMaskInteraction::VisibleInsideMask, true, 0, BLACK, BLACK},
        {SpriteMaskInteraction::VisibleOutsideMask, true, 0, RED, RED},
        {SpriteMaskInteraction::VisibleInsideMask, true, 3, RED, BLACK},
    };
    // The objects are shared between cases, so each pass writes all the fields a case depends on
    // and nothing carries over from the previous row.
    for (const Case& c : cases) {
        sprite.maskInteraction = c.interaction;
        sprite.sortingOrder = c.order;
        mask.isCustomRangeActive = c.customRange;
        mask.backSortingOrder = 0;
        mask.frontSortingOrder = 5;
        Render();
        EXPECT_EQ(Pixel(50, 50), c.left)
            << "interaction " << int(c.interaction) << ", range " << c.customRange << ", order " << c.order;
        EXPECT_EQ(Pixel(150, 50), c.right)
            << "interaction " << int(c.interaction) << ", range " << c.customRange << ", order " << c.order;
    }
}

// The background is opaque blue. The left sprite is white tinted red at alpha 0.5, so red becomes
// 0.5 * 255 and blue keeps the other half, giving about (128, 0, 128). Near leaves room for
// rounding.
TEST_F(SpriteRenderTest, TintAndAlphaBlendOverTheBackgroundAndMaterialCopiesStayPerRenderer) {
    MakeCamera({0, 0, 1, 1});
    SpriteRenderer& tinted = AddSprite("tinted", SolidSprite(40, 40, WHITE), {-0.5f, 0, 0});
    tinted.color = {1, 0, 0, 0.5f};
    SpriteRenderer& copied = AddSprite("copied", SolidSprite(40, 40, WHITE), {0.5f, 0, 0});
    // Asking for material() gives this renderer a material of its own, so the green colour must
    // not reach the default material that the tinted sprite still uses.
    copied.material().SetColor(Color::green);
    Render();
    EXPECT_TRUE(Near(Pixel(50, 50), {128, 0, 128, 255}));
    EXPECT_TRUE(Near(Pixel(150, 50), GREEN));
    EXPECT_NE(copied.sharedMaterial(), &Material::defaultSpriteMaterial()) << "material() installs its copy";
    EXPECT_EQ(Material::defaultSpriteMaterial().color(), Color::white) << "the shared default is untouched";
    // A tint set through the renderer's color field must not cause a material copy.
    EXPECT_EQ(tinted.sharedMaterial(), &Material::defaultSpriteMaterial());
}

// The 30 pixel texture is red with a green 10 pixel centre, and its borders are 10 pixels on each
// side. Drawn at 100 by 60 pixels, the red frame must stay 10 pixels wide while the green centre
// grows to 80 by 40.
TEST_F(SpriteRenderTest, SlicedSpritesKeepTheirBordersAndStretchTheMiddle) {
    MakeCamera();
    Texture2D& texture = SolidTexture(30, 30, RED);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) texture.SetPixel(x, y, Color::green);
    Sprite& sprite = Sprite::Create(texture, {0, 0, 30, 30}, {0.5f, 0.5f}, 100.0f, {10, 10, 10, 10});
    SpriteRenderer& renderer = AddSprite("panel", sprite);
    renderer.drawMode = SpriteDrawMode::Sliced;
    renderer.size = {1.0f, 0.6f};  // pixels [50, 150) x [20, 80)
    Render();
    struct Probe {
        int x, y;
        Color32 expected;
    };
    // Probes sit in pairs just either side of an edge. The left border ends at x = 60, so 58 is
    // red and 62 green; plain stretching would make that border about 33 pixels wide and leave 62
    // red. The last two points lie just outside the panel.
    const Probe probes[] = {{51, 21, RED},    {58, 50, RED},  {62, 50, GREEN}, {100, 50, GREEN},
                            {138, 50, GREEN}, {142, 50, RED}, {100, 25, RED},  {100, 35, GREEN},
                            {100, 75, RED},   {148, 78, RED}, {48, 50, BLACK}, {100, 82, BLACK}};
    for (const Probe& p : probes)
        EXPECT_EQ(Pixel(p.x, p.y), p.expected) << "at (" << p.x << ", " << p.y << ")";
    // The bounds must follow the size set on the renderer, 1.0, and not the texture's own width of
    // 0.3 units.
    EXPECT_NEAR(renderer.bounds().size().x, 1.0f, 1e-4f);
}

// The card is red on its left half and blue on its right, so the colours show which way it faces
// and the black pixels beside it show how wide it is.
TEST_F(SpriteRenderTest, ASpriteTurnedAboutYForeshortensAndShowsItsBackMirrored) {
    MakeCamera();
    Texture2D& texture = SolidTexture(100, 40, RED);
    for (int y = 0; y < 40; ++y)
        for (int x = 50; x < 100; ++x) texture.SetPixel(x, y, Color::blue);
    SpriteRenderer& card = AddSprite("card", Sprite::Create(texture, {0, 0, 100, 40}, {0.5f, 0.5f}));
    card.transform().SetEulerAngles({0, 60, 0});
    Render();
    // cos 60 = 0.5: the 100 px card covers x in [75, 125).
    EXPECT_EQ(Pixel(72, 50), BLACK);
    EXPECT_EQ(Pixel(78, 50), RED);
    EXPECT_EQ(Pixel(122, 50), BLUE);
    EXPECT_EQ(Pixel(128, 50), BLACK);
    // After half a turn the card is 100 pixels wide again with its halves swapped: x = 60 was on
    // the red side and now shows the blue one.
    card.transform().SetEulerAngles({0, 180, 0});
    Render();
    EXPECT_EQ(Pixel(60, 50), BLUE) << "the back face shows, mirrored";
    EXPECT_EQ(Pixel(140, 50), RED);
}

// Each mask is two texels wide and stretched over a sprite covering x from 50 to 150, so the
// texels meet at x = 100. The probes at 70 and 130 fall well inside the shown and the hidden half.
TEST_F(SpriteRenderTest, MaskShadersOnARendererMaterialHideWhereTheMaskIsEmpty) {
    MakeCamera();
    Texture2D& alphaMask = SolidTexture(2, 1, {255, 255, 255, 255});
    // The right texel keeps full red, green and blue and drops only alpha, so the pixel at 130
    // turns black only if the shader reads the alpha channel.
    alphaMask.SetPixel(1, 0, {1, 1, 1, 0});
    // This mask has a red channel and no alpha. Only the left texel is written; the right one is
    // expected to read as empty.
    Texture2D& redMask = NewObject<Texture2D>(2, 1, TextureFormat::R8);
    redMask.filterMode = FilterMode::Point;
    redMask.SetPixel(0, 0, Color::white);
    for (const char* shader : {"Custom/AlphaMask", "Custom/TraceMask"}) {
        Material& material = NewObject<Material>(shader);
        material.SetTexture("_MaskTex", std::string(shader) == "Custom/AlphaMask" ? &alphaMask : &redMask);
        SpriteRenderer& sprite = AddSprite("masked", SolidSprite(100, 40, RED));
        sprite.SetSharedMaterial(&material);
        Render();
        EXPECT_EQ(Pixel(70, 50), RED) << shader;
        EXPECT_EQ(Pixel(130, 50), BLACK) << shader;
        Object::DestroyImmediate(&sprite.gameObject());
    }
}

// A flat quad of one colour from (x0, y0) to (x1, y1) in the context's space.
void DrawSquare(RenderContext& context, float x0, float y0, float x1, float y1, Color color) {
    // The corners run around the square from (x0, y0), and the two triangles share the diagonal
    // between corners 0 and 2. The matrix is identity, so the caller's coordinates are used as
    // they are: world units in a camera's pass, screen pixels in an overlay.
    DrawVertex v[4];
    v[0].position = {x0, y0, 0}, v[1].position = {x0, y1, 0}, v[2].position = {x1, y1, 0},
    v[3].position = {x1, y0, 0};
    for (DrawVertex& vertex : v) vertex.color = color;
    static const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    context.Draw(v, indices, Matrix4x4::identity, ShaderRegistry::Get("Sprites/Default"), ShaderProperties(),
                 RenderState());
}

// Stacks three centred layers: a red sprite at order 0, the provider's green square at order 1 and
// a small blue sprite at order 2. The square spans 0.4 units, x from 80 to 120, and blue only 95
// to 105, so x = 110 shows green over red.
TEST_F(SpriteRenderTest, DrawProvidersSortWithSpritesAndOverlaysDrawAfterEveryCamera) {
    MakeCamera();
    AddSprite("red", SolidSprite(40, 40, RED)).sortingOrder = 0;
    AddSprite("blue", SolidSprite(10, 10, BLUE)).sortingOrder = 2;
    DrawProvider provider;
    provider.collect = [](const Camera&, RenderContext&, std::vector<DrawItem>& items) {
        items.push_back({0, 1, 0.0f, [](RenderContext& context) {
                             DrawSquare(context, -0.2f, -0.2f, 0.2f, 0.2f, Color::green);
                         }});
    };
    provider.collectOverlay = [](std::vector<OverlayItem>& items) {
        items.push_back(
            {0, [](RenderContext& context) { DrawSquare(context, 10, 10, 20, 20, Color::white); }});
    };
    const int id = RenderPass::AddDrawProvider(provider);
    Render();
    EXPECT_EQ(Pixel(100, 50), BLUE) << "order 2 is above the provider's order 1";
    EXPECT_EQ(Pixel(110, 50), GREEN) << "the provider's order 1 is above order 0";
    EXPECT_EQ(Pixel(15, 15), WHITE) << "overlays use screen pixels";
    // Providers are registered with RenderPass itself and not with this scene, so the id is needed
    // to take this one out again. The second render shows that both its sorted item and its
    // overlay are gone.
    RenderPass::RemoveDrawProvider(id);
    Render();
    EXPECT_EQ(Pixel(110, 50), RED);
    EXPECT_EQ(Pixel(15, 15), BLACK);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The sprite moves from pixel 100 to pixel 150 while drawing is off, so the two pixels tell the
// old frame from the new one.
TEST_F(SpriteRenderTest, AnUndrawnScreenStillCullsAndAReadOfItDrawsTheFrame) {
    MakeCamera();
    SpriteRenderer& sprite = AddSprite("Red", SolidSprite(20, 20, render_test::RED));
    Render();
    ASSERT_EQ(Pixel(100, 50), render_test::RED);

    RenderPass::drawScreen = false;
    sprite.transform().SetPosition({0.5f, 0, 0});
    Render();
    EXPECT_TRUE(sprite.isVisible()) << "visibility comes from culling, drawn or not";
    // This check has to come before ReadPixels, which draws the frame. A fresh frame would be
    // black here, as the 20 pixel sprite now covers only x from 140 to 160.
    EXPECT_EQ(Pixel(100, 50), render_test::RED) << "the screen keeps its last drawn frame";

    // The target starts black, so red in it can only have come from the screen.
    Texture2D& read = SolidTexture(1, 1, render_test::BLACK);
    read.ReadPixels({150, 50, 1, 1}, 0, 0);
    EXPECT_EQ(Pixel(150, 50), render_test::RED) << "a read of the screen draws the frame first";
    EXPECT_EQ(Color32(read.GetPixel(0, 0)), render_test::RED);
    // Drawing on demand serves that one read and must leave the setting off.
    EXPECT_FALSE(RenderPass::drawScreen);
}

}  // namespace
}  // namespace engine
