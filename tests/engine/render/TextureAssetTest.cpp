/*
 * Checks textures and the asset files built on them: PNG images, their settings files, atlases,
 * materials and shaders. The fixture makes a data folder under the test world's own path and
 * points AssetLoaders at it. A test then writes small files there and loads them by references
 * relative to that folder. Failures reach the tests by two routes: a load that fails gives null
 * and fills the error string, while a bad setting or a refused pixel operation is logged to the
 * world.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data/AssetLoaders.h"
#include "engine/platform/Files.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"

namespace engine {
namespace {

class TextureAssetTest : public ::testing::Test {
protected:
    // The art folder must exist before a test writes into it, and the data root must be set before
    // the first Load, since references are resolved against it.
    TextureAssetTest() : root(world.persistentPath() + "/data") {
        std::filesystem::create_directories(root + "/art");
        data::AssetLoaders::SetDataRoot(root);
    }

    // A failed ASSERT here returns from this helper only. The test carries on and then usually
    // fails again at its Load.
    void WritePng(const std::string& relative, const Image& image) {
        std::string error;
        ASSERT_TRUE(ImageCodec::WritePngFile(root + "/" + relative, image, &error)) << error;
    }
    void WriteText(const std::string& relative, const std::string& text) {
        ASSERT_TRUE(Files::WriteAllText(root + "/" + relative, text));
    }
    template <class T>
    std::shared_ptr<T> Load(const std::string& reference, std::string& error) {
        // The requested type is part of the lookup, so one PNG can load as a Sprite or as a
        // Texture2D. A null result means either that the load failed or that the object is not a
        // T.
        return std::dynamic_pointer_cast<T>(data::AssetLoaders::Load(reference, typeid(T), error));
    }

    // Must stay declared before root: members are initialised in declaration order, and root is
    // built from the world's path.
    engine::testing::World world;
    std::string root;
};

// A PNG stores its top row first, while row 0 of a texture is the bottom one, so saving and
// loading must each flip the rows. Two opposite corners are set, so a swap of rows or columns
// would show.
TEST_F(TextureAssetTest, PngRoundTripThroughATextureKeepsRowsAndAlpha) {
    Texture2D texture(3, 2);
    texture.SetPixel(0, 0, Color::red);                // bottom-left
    texture.SetPixel(2, 1, {0.0f, 0.0f, 1.0f, 0.4f});  // top-right, translucent
    texture.Apply();
    std::vector<uint8_t> png = texture.EncodeToPNG();
    ASSERT_FALSE(png.empty());

    // Starts at a different size on purpose, as LoadImage has to resize the texture to the image.
    Texture2D loaded(1, 1);
    ASSERT_TRUE(loaded.LoadImage(png));
    ASSERT_EQ(loaded.width(), 3);
    ASSERT_EQ(loaded.height(), 2);
    EXPECT_EQ(loaded.GetPixels32(), texture.GetPixels32());
    EXPECT_EQ(Color32(loaded.GetPixel(0, 0)), Color32(255, 0, 0, 255));
    // The alpha of 0.4 is stored as 0.4 * 255 = 102.
    EXPECT_EQ(Color32(loaded.GetPixel(2, 1)).a, 102);
}

// Tries two kinds of damage: a real PNG cut in half, which still has a valid beginning, and five
// bytes that are no PNG at all.
TEST_F(TextureAssetTest, ABrokenImageIsRefusedAndLeavesTheTextureAsItWas) {
    Texture2D texture(5, 4);
    std::vector<uint8_t> png = texture.EncodeToPNG();
    png.resize(png.size() / 2);
    for (const auto& bytes : {png, std::vector<uint8_t>{1, 2, 3, 4, 5}}) {
        // Without this, the message from the first input would satisfy the log check for the
        // second.
        world.ClearLog();
        EXPECT_FALSE(texture.LoadImage(bytes));
        EXPECT_TRUE(world.LogContains("Texture2D.LoadImage")) << "the failure is logged";
        EXPECT_EQ(texture.width(), 5);
        EXPECT_EQ(texture.height(), 4);
    }
}

TEST_F(TextureAssetTest, PixelReadsWrapByModeAndRegenerateMipsOnApply) {
    Texture2D texture(4, 4, TextureFormat::RGBA32, true);
    // The levels are 4, 2 and 1 texels wide.
    EXPECT_EQ(texture.mipmapCount(), 3);
    std::vector<Color32> pixels(16, {255, 0, 0, 255});
    // Pixels are stored row by row from row 0, so index 3 is the last column of that row.
    pixels[3] = {0, 255, 0, 255};  // (3, 0)
    texture.SetPixels32(pixels);
    texture.Apply();
    texture.wrapMode = WrapMode::Repeat;
    // Repeat takes -1 round to column 3, the green one. Under Clamp the same read stops at column
    // 0, which is red, and 9 stops at column 3.
    EXPECT_EQ(Color32(texture.GetPixel(-1, 0)), Color32(0, 255, 0, 255));
    texture.wrapMode = WrapMode::Clamp;
    EXPECT_EQ(Color32(texture.GetPixel(-1, 0)), Color32(255, 0, 0, 255));
    EXPECT_EQ(Color32(texture.GetPixel(9, 0)), Color32(0, 255, 0, 255));
    // One green texel among 16 gives 1/16 = 0.0625. Levels not rebuilt from the new pixels would
    // not hold this value.
    EXPECT_NEAR(texture.GetPixel(0, 0, 2).g, 1.0f / 16.0f, 0.01f) << "the last mip averages all texels";

    // Three colours cannot fill 16 texels. The call must be refused as a whole, so the first texel
    // is still red afterwards.
    texture.SetPixels32(std::vector<Color32>(3));
    EXPECT_TRUE(world.LogContains("Texture2D.SetPixels32")) << "a wrong pixel count is an error";
    EXPECT_EQ(Color32(texture.GetPixel(0, 0)), Color32(255, 0, 0, 255));
}

// The four border values all differ, so a mixed-up side would be noticed. At 50 pixels per unit
// the 40 by 20 image measures 0.8 by 0.4 units, and a pivot in the lower left corner puts the
// centre of the bounds at half of that, (0.4, 0.2).
TEST_F(TextureAssetTest, ASpriteLoadsWithTheSettingsBesideItsImage) {
    WritePng("art/cake.png", Image(40, 20, ImageFormat::RGBA32, {10, 20, 30, 255}));
    WriteText(
        "art/cake.png.json",
        R"({"pixelsPerUnit": 50, "pivot": [0, 0], "border": [4, 3, 2, 1], "filter": "Point", "readable": false})");
    std::string error;
    auto sprite = Load<Sprite>("art/cake.png", error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->pixelsPerUnit(), 50.0f);
    EXPECT_EQ(sprite->pivot(), Vector2(0, 0));
    EXPECT_EQ(sprite->border(), Vector4(4, 3, 2, 1));
    EXPECT_EQ(sprite->bounds().center, Vector3(0.4f, 0.2f, 0));
    EXPECT_EQ(sprite->bounds().size(), Vector3(0.8f, 0.4f, 0));
    ASSERT_TRUE(sprite->texture());
    EXPECT_EQ(sprite->texture()->filterMode, FilterMode::Point);

    // Loading the same path as another type must give the very object the sprite already uses,
    // with the same settings applied.
    auto texture = Load<Texture2D>("art/cake.png", error);
    EXPECT_EQ(texture.get(), sprite->texture()) << "the sprite and the texture of one file share pixels";
    EXPECT_FALSE(texture->isReadable());
    // The returned colour does not matter here; the call is made for the error it logs.
    texture->GetPixel(0, 0);
    EXPECT_TRUE(world.LogContains("not readable"));
}

// A bad setting does not fail the load: the sprite still arrives, with 100 pixels per unit in
// place of -3, and each bad value gets its own message. A missing image does fail it, and the
// error names the reference.
TEST_F(TextureAssetTest, BadSettingsAreLoggedAndDefaultsKept) {
    WritePng("art/a.png", Image(10, 10));
    WriteText("art/a.png.json", R"({"pixelsPerUnit": -3, "filter": "Fuzzy"})");
    std::string error;
    auto sprite = Load<Sprite>("art/a.png", error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);
    EXPECT_TRUE(world.LogContains("\"pixelsPerUnit\" must be a positive number"));
    EXPECT_TRUE(world.LogContains("\"filter\" must be Point, Bilinear or Trilinear"));
    EXPECT_FALSE(Load<Sprite>("art/missing.png", error));
    EXPECT_NE(error.find("art/missing.png"), std::string::npos);
}

TEST_F(TextureAssetTest, AtlasSpritesAreFoundByName) {
    WritePng("art/sheet.png", Image(64, 32));
    WriteText("art/sheet.atlas", R"({"texture": "art/sheet.png", "sprites": [
        {"name": "a", "rect": [0, 0, 32, 32]},
        {"name": "b", "rect": [32, 0, 32, 32], "pivot": [0.5, 0]}]})");
    std::string error;
    auto atlas = Load<SpriteAtlas>("art/sheet.atlas", error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_EQ(atlas->spriteCount(), 2);
    ASSERT_TRUE(atlas->GetSprite("b"));
    EXPECT_EQ(atlas->GetSprite("b")->rect(), Rect(32, 0, 32, 32));

    // The part after # picks a sprite by name, through the atlas file or through the image it cuts
    // up. The file gives the pivot as a fraction while pivot() answers in pixels of the sprite's
    // rect, so 0.5 of 32 is 16.
    for (const char* reference : {"art/sheet.atlas#b", "art/sheet.png#b"}) {
        auto sprite = Load<Sprite>(reference, error);
        ASSERT_TRUE(sprite) << reference << ": " << error;
        EXPECT_EQ(sprite->rect().x, 32.0f);
        EXPECT_EQ(sprite->pivot(), Vector2(16, 0));
    }
    EXPECT_FALSE(Load<Sprite>("art/sheet.atlas#zz", error));
    EXPECT_NE(error.find("no sprite named \"zz\""), std::string::npos) << error;

    // The rect runs from x = 60 to 92 on a sheet 64 pixels wide. One bad sprite fails the whole
    // atlas, and the error gives its index in the list.
    WriteText("art/bad.atlas",
              R"({"texture": "art/sheet.png", "sprites": [{"name": "c", "rect": [60, 0, 32, 32]}]})");
    EXPECT_FALSE(Load<SpriteAtlas>("art/bad.atlas", error));
    EXPECT_NE(error.find("sprites[0].rect: reaches outside the texture"), std::string::npos) << error;
}

TEST_F(TextureAssetTest, MaterialFilesSetShaderValuesAndTextures) {
    WritePng("art/line.png", Image(8, 8));
    WriteText("art/line.mat", R"({"shader": "Custom/LineFill", "floats": {"_Tiling": 4},
        "colors": {"_Color": "#FF000080"}, "textures": {"_MainTex": "art/line.png"}, "blend": "Additive"})");
    std::string error;
    auto material = Load<Material>("art/line.mat", error);
    ASSERT_TRUE(material) << error;
    EXPECT_EQ(material->shaderName(), "Custom/LineFill");
    EXPECT_EQ(material->GetFloat("_Tiling"), 4.0f);
    // The last two hex digits of the colour are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(material->color().a, 0.5f, 0.01f);
    ASSERT_TRUE(material->mainTexture());
    EXPECT_EQ(material->mainTexture()->width(), 8);
    EXPECT_EQ(material->blendMode, BlendMode::Additive);

    // Copying a material gives it separate shader values but keeps pointing at the same texture
    // object.
    Material copy(*material);
    copy.SetFloat("_Tiling", 1.0f);
    EXPECT_EQ(material->GetFloat("_Tiling"), 4.0f) << "a copy has its own values";
    EXPECT_EQ(copy.mainTexture(), material->mainTexture());

    // A shader reference is a registered name and not a path, so the test writes no file for it.
    // For an unknown name, Load and Find both give null.
    auto shader = Load<ShaderAsset>("Custom/TraceStamp", error);
    ASSERT_TRUE(shader) << error;
    EXPECT_EQ(Material(*shader).shaderName(), "Custom/TraceStamp");
    EXPECT_FALSE(Load<ShaderAsset>("No/Such", error));
    EXPECT_EQ(ShaderAsset::Find("No/Such"), nullptr);

    WriteText("art/bad.mat", R"({"shader": "No/Such"})");
    EXPECT_FALSE(Load<Material>("art/bad.mat", error));
    EXPECT_NE(error.find("unknown shader \"No/Such\""), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
