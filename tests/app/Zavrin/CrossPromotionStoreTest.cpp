/*
 * Checks the store's cached catalogue from download to tiles on screen. A handler compares the
 * host's version with the stored preference, fetches the catalogue and images into a folder named
 * after the version, and becomes ready when its files are complete; a canvas then builds tiles
 * from it. Tests first bring the cache to a known state, change the host or the network, start a
 * new handler, and compare files, preference, readiness and log. Settings, preferences and the
 * event queue are shared between handlers, so loops reset what they depend on before each case.
 * Two further tests cover address rules and texture scaling without the store.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/LurraStore/NEW/LurraStoreCanvas.h"
#include "app/Zavrin/Modules/LurraStore/NEW/LurraStoreHandler.h"
#include "app/Zavrin/Modules/LurraStore/NEW/LurraStoreItem.h"
#include "app/Zavrin/Modules/Misc/TextureScaler.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/Zavrin/PromoFixture.h"

namespace {

using namespace promotest;
using Zavrin::Modules::CrossPromotion::CrossPromotionSettings;
using Zavrin::Modules::LurraStore::NEW::LurraStoreCanvas;
using Zavrin::Modules::LurraStore::NEW::LurraStoreHandler;
using Zavrin::Modules::LurraStore::NEW::LurraStoreItem;
using Zavrin::Modules::SystemBack::Scripts::SystemBackHandler;

// The host decodes "%20" in the request path; the stem keeps it in the address and the cache.
const std::string VERSION_PATH = "/versionInfo/LurraStore_ Bakery_Andriod.txt";
const std::string CATALOGUE_PATH = "/Json/LurraStore_ Bakery_Andriod.json";
// The catalogue lies beside the version folders and not inside one. It can therefore be replaced
// by a new version while the images of the old one are still in place, which the broken-link case
// below relies on.
const std::string LOCAL_CATALOGUE = "LurraStore/LurraStore_%20Bakery_Andriod.json";

struct StoreTest : PromoFixture {
    // Tiles: a 1x1, a 2x1 whose name keeps "%20", a 1x2 whose name keeps a query.
    std::string Catalogue(const std::string& marker = "v1", const std::string& brokenImage = "") {
        nlohmann::json data = nlohmann::json::array();
        data.push_back({{"title", "A " + marker},
                        {"imageURL", host.base() + "/img/a.png"},
                        {"appLink", "https://play.google.com/store/apps/details?id=a"},
                        {"blockWidth", 1},
                        {"blockHeight", 1},
                        {"tags", "new popular"}});
        data.push_back({{"title", "B"},
                        {"imageURL", host.base() + "/img/b%20wide.png"},
                        {"appLink", "https://play.google.com/store/apps/details?id=b"},
                        {"blockWidth", 2},
                        {"blockHeight", 1},
                        {"tags", "trending youtube"}});
        // This tile has no tags key, so the parser must accept its absence. Its image can be
        // swapped through brokenImage, and as the last entry it is reached after the first two
        // images have been fetched.
        data.push_back({{"title", "C"},
                        {"imageURL", brokenImage.empty() ? host.base() + "/img/c.jpg?v=1" : brokenImage},
                        {"appLink", "https://play.google.com/store/apps/details?id=c"},
                        {"blockWidth", 1},
                        {"blockHeight", 2}});
        // The order matters to one test: index 2 is the 1x2 entry, the size of the third tile, and
        // that test overwrites it by index. The 2x2 entry has no tile in this catalogue.
        nlohmann::json json = {{"blockDimensions",
                                {{{"block", "1x1"}, {"width", 40}, {"height", 40}},
                                 {{"block", "2x2"}, {"width", 80}, {"height", 80}},
                                 {{"block", "1x2"}, {"width", 40}, {"height", 80}},
                                 {{"block", "2x1"}, {"width", 80}, {"height", 40}}}},
                               {"data", data}};
        return json.dump();
    }
    // Puts the version, the catalogue and the three good images on the host again, replacing
    // earlier content. A test that wants something removed or broken must do so after this call.
    void Serve(const std::string& version, const std::string& catalogue) {
        host.Put(VERSION_PATH, version);
        host.Put(CATALOGUE_PATH, catalogue);
        host.Put("/img/a.png", PromoHost::Png(64, 64));
        host.Put("/img/b wide.png", PromoHost::Png(64, 32));
        host.Put("/img/c.jpg", PromoHost::Png(20, 60));
    }
    // Reads the version the handler has stored. The tests below expect it to change once a
    // download is complete, so after a failed update it still names the older version.
    static std::string Pref() { return engine::PlayerPrefs::GetString("LurraStoreVersion"); }
    // A first complete download of version 1, then the handler goes.
    void DownloadVersion1() {
        Serve("1", Catalogue());
        LurraStoreHandler& first = StartHandler<LurraStoreHandler>();
        // A failed ASSERT leaves this helper but not the test that called it. The clearing below
        // matters as well: without it, requests and log lines of this first download would satisfy
        // checks meant for the second start.
        ASSERT_TRUE(first._canLoadLurraStore);
        Stop(first);
        host.ClearHits();
        world.ClearLog();
    }
};

TEST_F(StoreTest, AFirstStartOnlineStoresEveryImageAtItsBlockSizeThenTheVersion) {
    Serve("1", Catalogue());
    LurraStoreHandler& handler = StartHandler<LurraStoreHandler>();
    EXPECT_TRUE(handler._canLoadLurraStore);
    EXPECT_EQ(handler._latestVersion, "1");
    EXPECT_EQ(handler._jsonLocalPath, LOCAL_CATALOGUE);
    EXPECT_EQ(Pref(), "1");
    EXPECT_TRUE(Exists(LOCAL_CATALOGUE));
    // The three sources are 64 x 64, 64 x 32 and 20 x 60, and the stored sizes come from
    // blockDimensions. The last one goes from 1:3 to 40 x 80, so images are stretched to the block
    // and do not keep their own ratio.
    EXPECT_EQ(PngSize("LurraStore/1/a.png"), std::pair(40, 40));
    EXPECT_EQ(PngSize("LurraStore/1/b%20wide.png"), std::pair(80, 40));
    EXPECT_EQ(PngSize("LurraStore/1/c.jpg?v=1"), std::pair(40, 80)) << "a stored PNG keeps its link's name";
    for (const char* line :
         {"Checking Lurra Store Version", "Latest version: 1", "Downloading Lurra Store files",
          "Lurra Store json parsed successfully", "LurraStoreData Count: 3",
          "Image downloaded and saved to LurraStore/1/a.png", "LurraStore: All files exist: True"})
        EXPECT_TRUE(world.LogContains(line)) << line;
}

TEST_F(StoreTest, TheRefreshMatrixKeepsFilesPreferenceAndReadinessConsistent) {
    // Each row is one second start after a complete version 1. The first group of fields sets up
    // the change, and those from ready onwards are what must hold afterwards. catalogueFetched
    // means the host was asked, so it is true even where the catalogue is missing. folder1 and
    // folder2 are the version folders, anyCache the LurraStore folder as a whole.
    struct Case {
        const char* name;
        bool online;
        std::string hostVersion;
        bool deleteImage;  // one cached image removed by hand before the start
        int catalogue;     // 0 valid, 1 invalid text, 2 empty list, 3 missing on the host
        bool brokenLink;   // the new catalogue names an image the host lacks
        bool ready;
        std::string pref;
        bool catalogueFetched;
        bool folder1, folder2, anyCache;
        const char* line;
    } cases[] = {
        {"same version, cache complete", true, "1", false, 0, false, true, "1", false, true, false, true,
         "All required files are already downloaded."},
        {"same version, an image deleted", true, "1", true, 0, false, true, "1", true, true, false, true,
         "Delete all & re download files."},
        {"offline, cache complete", false, "1", false, 0, false, true, "1", false, true, false, true,
         "Version check failed"},
        {"offline, cache incomplete", false, "1", true, 0, false, false, "1", false, true, false, true,
         "LurraStore: All files exist: False"},
        {"new version", true, "2", false, 0, false, true, "2", true, false, true, true,
         "Deleting LurraStore/1"},
        {"new version, a broken link", true, "2", false, 0, true, false, "1", true, true, true, true,
         "LurraStore: Failed to download Icon >>"},
        {"new version, invalid catalogue", true, "2", false, 1, false, false, "1", true, false, false, false,
         "Lurra Store json parsing failed"},
        {"new version, empty list", true, "2", false, 2, false, false, "1", true, false, false, false,
         "LurraStoreData Count: 0"},
        {"new version, catalogue missing", true, "2", false, 3, false, true, "1", true, true, false, true,
         "json download failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one fixture, so storage and preferences are wiped and version 1 is downloaded
        // anew. Otherwise a row would start from the folders the previous one left behind.
        fs::remove_all(Storage());
        engine::PlayerPrefs::DeleteAll();
        DownloadVersion1();
        if (c.deleteImage) fs::remove(Storage() + "LurraStore/1/b%20wide.png");
        // The new catalogue has titles marked v2, so its text can be told from the cached one. An
        // unreadable or empty catalogue clears the whole cache, whereas a missing one leaves
        // version 1 in use.
        std::string next = c.catalogue == 1 ? "{not json"
                           : c.catalogue == 2
                               ? R"({"blockDimensions": [], "data": []})"
                               : Catalogue("v2", c.brokenLink ? host.base() + "/img/gone.png" : "");
        Serve(c.hostVersion, next);
        if (c.catalogue == 3) host.Remove(CATALOGUE_PATH);
        // Applied after the version 1 download, which needs the host, and undone at the end of the
        // row so that the next row can download again.
        engine::WebRequest::SetOffline(!c.online);

        LurraStoreHandler& handler = StartHandler<LurraStoreHandler>();
        EXPECT_EQ(handler._canLoadLurraStore, c.ready);
        EXPECT_EQ(Pref(), c.pref);
        EXPECT_EQ(host.WasAsked(CATALOGUE_PATH), c.catalogueFetched);
        EXPECT_EQ(Exists("LurraStore/1"), c.folder1);
        EXPECT_EQ(Exists("LurraStore/2"), c.folder2);
        EXPECT_EQ(Exists("LurraStore"), c.anyCache);
        EXPECT_TRUE(fs::is_directory(Storage())) << "the storage root stays";
        EXPECT_TRUE(world.LogContains(c.line)) << c.line;
        // Being ready is not enough after a file was deleted: the image must be back at its 80 x
        // 40 block size. The offline row with the same deletion is left out because nothing can be
        // fetched there.
        if (c.deleteImage && c.ready) {
            EXPECT_EQ(PngSize("LurraStore/1/b%20wide.png"), std::pair(80, 40));
        }
        // In this row the first two images of version 2 arrive and the third fails. Both version
        // folders then exist, the preference still says \"1\" and the handler is not ready, yet
        // the catalogue on disk is already the new one.
        if (c.brokenLink) {
            EXPECT_NE(Library::Extensions::StorageManager::ReadNow(LOCAL_CATALOGUE, "").find("A v2"),
                      std::string::npos)
                << "the new catalogue replaces the old at once";
        }
        Stop(handler);
        engine::WebRequest::SetOffline(false);
    }
}

TEST_F(StoreTest, AHostileVersionCountsAsAFailedCheckAndDeletesNothing) {
    // A version becomes a folder name, so these values would name no folder, the store folder
    // itself, its parent or a nested path. The last one needs the explicit length 3, since
    // building it from the literal alone would stop at the zero byte and give \"a\".
    const std::string versions[] = {"", ".", "..", "../LurraStore", "a/b", "a\\b", std::string("a\0b", 3)};
    for (const std::string& version : versions) {
        SCOPED_TRACE(version);
        fs::remove_all(Storage());
        engine::PlayerPrefs::DeleteAll();
        DownloadVersion1();
        // This file sits beside the store folder, not in it. A deletion that followed \"..\"
        // upwards would remove it, which checking the images alone would not reveal.
        Library::Extensions::StorageManager::Write("keep.txt", std::string("mine"));
        // A different catalogue is offered together with the refused version. It must not even be
        // requested, and _latestVersion has to end as the stored \"1\", the same result as for a
        // version check that fails offline.
        Serve(version, Catalogue("v2"));
        LurraStoreHandler& handler = StartHandler<LurraStoreHandler>();
        EXPECT_TRUE(world.LogContains("Version check failed"));
        EXPECT_TRUE(handler._canLoadLurraStore) << "ready from the stored version's cache";
        EXPECT_EQ(handler._latestVersion, "1");
        EXPECT_FALSE(host.WasAsked(CATALOGUE_PATH));
        EXPECT_TRUE(Exists("LurraStore/1/a.png"));
        EXPECT_TRUE(Exists("keep.txt"));
        EXPECT_EQ(Pref(), "1");
        Stop(handler);
    }
}

// The fault is placed in the third tile or in its block size. The refresh therefore gets through
// the first tile before it stops, and the test can check that the earlier file stays, the version
// is not stored and the handler is not ready.
TEST_F(StoreTest, AHostileOrOversizedFileStopsTheDownloadAsAFailedFetch) {
    struct Case {
        const char* name;
        std::string imageURL;  // of the third tile
        std::string blocks;    // replaces the 1x2 block entry; empty keeps it
        const char* line;
    } cases[] = {
        {"dot-dot name", host.base() + "/img/..", "", "Refused file name from the catalogue"},
        {"empty name", host.base() + "/img/", "", "Refused file name from the catalogue"},
        {"backslash name", host.base() + "/img/a\\..\\b.png", "", "Refused file name from the catalogue"},
        {"plain http elsewhere", "http://promo.example/c.png", "", "Refused address (https only)"},
        {"too many bytes", host.base() + "/img/big.png", "", "LurraStore: Failed to download Icon >>"},
        {"too many pixels", host.base() + "/img/huge.png", "", "exceeds the 512 pixel cap"},
        {"not an image", host.base() + "/img/text.png", "", "LurraStore: Failed to download Icon >>"},
        {"block wider than the cap", host.base() + "/img/a.png",
         R"({"block": "1x2", "width": 9000, "height": 10})", "Block dimension out of range for 1x2"},
        {"zero-height block", host.base() + "/img/a.png", R"({"block": "1x2", "width": 10, "height": 0})",
         "Block dimension out of range for 1x2"},
        {"no block for the size", host.base() + "/img/a.png",
         R"({"block": "9x9", "width": 10, "height": 10})", "Block dimension not found for 1x2"},
    };
    // Starts from the current settings so that the host address and the other values are kept, and
    // lowers two limits. Small test files can then exceed them: 300000 bytes against 200000, and
    // 1000 pixels against 512.
    CrossPromotionSettings settings = CrossPromotionSettings::Current();
    settings.maxImageSide = 512;
    settings.maxImageBytes = 200000;
    CrossPromotionSettings::Set(settings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Storage());
        engine::PlayerPrefs::DeleteAll();
        Library::Extensions::StorageManager::Write("LurraStore/keep.txt", std::string("mine"));
        nlohmann::json catalogue = nlohmann::json::parse(Catalogue("v1", c.imageURL));
        // Index 2 is the 1x2 entry. Replacing it by one named \"9x9\" leaves no size for the third
        // tile, while a changed width or height keeps the name and tests the range check.
        if (!c.blocks.empty()) catalogue["blockDimensions"][2] = nlohmann::json::parse(c.blocks);
        Serve("1", catalogue.dump());
        host.Put("/img/big.png", std::string(300000, 'x'));
        // The image is 1000 pixels wide but only 8 high, which keeps the file small. It is meant
        // to pass the byte limit and be stopped by the pixel limit, so the two rows test separate
        // checks.
        host.Put("/img/huge.png", PromoHost::Png(1000, 8));
        host.Put("/img/text.png", "hello");
        world.ClearLog();
        LurraStoreHandler& handler = StartHandler<LurraStoreHandler>();
        EXPECT_FALSE(handler._canLoadLurraStore);
        EXPECT_EQ(Pref(), "");
        EXPECT_TRUE(world.LogContains(c.line)) << c.line;
        EXPECT_TRUE(Exists("LurraStore/1/a.png")) << "files fetched before the stop stay";
        EXPECT_TRUE(Exists("LurraStore/keep.txt")) << "nothing is deleted";
        Stop(handler);
    }
}

TEST(CrossPromotionSettings, OnlyHttpsOrTheLoopbackTestHostIsFetchedAndOnlyStoreLinksOpen) {
    CrossPromotionSettings settings;
    settings.hostBaseAddress = "http://127.0.0.1:8080";
    struct Case {
        std::string url;
        bool fetch;
    } fetches[] = {
        {"https://promo.example/a.png", true},
        {"http://127.0.0.1:8080/Json/x.json", true},
        {"http://127.0.0.1:8081/Json/x.json", false},
        {"http://127.0.0.1:8080.evil/x", false},
        {"http://promo.example/a.png", false},
        {"file:///etc/passwd", false},
        {"ftp://promo.example/a", false},
        {"https:///a.png", false},
        {"", false},
    };
    for (const Case& c : fetches) EXPECT_EQ(settings.MayFetch(c.url), c.fetch) << c.url;
    // The configured address alone does not permit plain http: here the link matches it in full
    // and is still refused, because the host is not a loopback address.
    settings.hostBaseAddress = "http://promo.example";
    EXPECT_FALSE(settings.MayFetch("http://promo.example/a.png")) << "plain http only on a loopback host";

    // The host must match as a whole. A store name in the path, or as the beginning of a longer
    // host name, does not count, and the right host over plain http is refused as well. The market
    // scheme is accepted in its own right.
    struct Link {
        std::string link;
        bool open;
    } links[] = {
        {"https://play.google.com/store/apps/details?id=a", true},
        {"market://details?id=a", true},
        {"https://apps.apple.com/app/id1", true},
        {"https://evil.example/play.google.com", false},
        {"https://play.google.com.evil.example/x", false},
        {"http://play.google.com/store", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"mailto:a@b.c", false},
        {"", false},
    };
    for (const Link& c : links) EXPECT_EQ(settings.MayOpen(c.link), c.open) << c.link;
}

TEST(TextureScaler, AStretchedImageKeepsItsOrientation) {
    engine::RenderPass::drawScreen = false;
    // The three areas make a flip in either direction visible. Row 0 is the bottom, and green
    // fills rows 28 to 31. Upside down, the sample at (3, 3) would be green; mirrored sideways, it
    // would be blue.
    engine::Image image(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            image.SetPixel(x, y,
                           y >= 28  ? engine::Color32(0, 255, 0, 255)
                           : x < 32 ? engine::Color32(255, 0, 0, 255)
                                    : engine::Color32(0, 0, 255, 255));
    engine::Texture2D texture(image);
    // Width goes from 64 to 32 while the height stays 32, so the red and blue border moves from x
    // = 32 to x = 16. The samples at x = 3 and x = 28 lie well away from it, where filtering does
    // not mix the colours.
    Zavrin::Modules::Misc::TextureScaler::scale(texture, 32, 32, engine::FilterMode::Trilinear);
    ASSERT_EQ(texture.width(), 32);
    ASSERT_EQ(texture.height(), 32);
    auto at = [&texture](int x, int y) { return engine::Color32(texture.GetPixel(x, y)); };
    EXPECT_GT(at(3, 3).r, 200) << "bottom left stays red";
    EXPECT_GT(at(28, 3).b, 200) << "bottom right stays blue";
    EXPECT_GT(at(16, 31).g, 200) << "the top row stays at the top";
    EXPECT_EQ(at(3, 3).a, 255);
    engine::RenderPass::drawScreen = true;
}

// The store panel of one scene: tile templates with their badges, show and hide buttons.
struct StorePanelTest : StoreTest {
    engine::GameObject* panel = nullptr;
    engine::Transform* content = nullptr;
    engine::Button* show = nullptr;
    engine::Button* hide = nullptr;
    engine::GameObject* templates = nullptr;

    engine::GameObject& Ui(const std::string& name, engine::GameObject* parent) {
        engine::GameObject& object = world.Create(name);
        object.AddComponent<engine::RectTransform>();
        if (parent) object.transform().SetParent(&parent->transform(), false);
        return object;
    }
    // Builds a tile template with the five badge objects the item switches on by tag. It hangs
    // under templates, so MakeHandler has to create that object first.
    engine::GameObject& Tile(const std::string& name) {
        engine::GameObject& tile = Ui(name, templates);
        auto& item = tile.AddComponent<LurraStoreItem>();
        item.image = engine::Ref<engine::ui::Image>(&tile.AddComponent<engine::ui::Image>());
        item.button = engine::Ref<engine::Button>(&tile.AddComponent<engine::Button>());
        item.popularGameImage = &Ui("Popular", &tile);
        item.trendingImageObject = &Ui("Trending", &tile);
        item.favouriteImageObject = &Ui("Favourite", &tile);
        item.youtubeImageObject = &Ui("Youtube", &tile);
        item.newGameImageObject = &Ui("New", &tile);
        return tile;
    }
    // The handler with its templates (not started yet: it starts on the next frame).
    LurraStoreHandler& MakeHandler() {
        // The parent is inactive, which keeps the templates out of the scene while the tiles
        // themselves stay active. A copy placed under an active parent therefore shows without
        // being switched on.
        templates = &Ui("Templates", nullptr);
        templates->SetActive(false);
        engine::GameObject& object = world.Create("Store");
        object.SetActive(false);
        auto& handler = object.AddComponent<LurraStoreHandler>();
        handler._1x1Template = &Tile("1x1");
        handler._2x2Template = &Tile("2x2");
        handler._1x2Template = &Tile("1x2");
        handler._2x1Template = &Tile("2x1");
        object.SetActive(true);
        return handler;
    }
    // Connects the canvas while its root is inactive and activates it at the end. The panel and
    // the show button begin hidden, so a test that finds either of them active knows that the
    // store code did it.
    LurraStoreCanvas& MakeCanvas() {
        engine::GameObject& root = Ui("Store Canvas", nullptr);
        root.SetActive(false);
        panel = &Ui("Panel", &root);
        panel->SetActive(false);
        content = &Ui("Content", panel).transform();
        show = &Ui("Show", &root).AddComponent<engine::Button>();
        show->gameObject().SetActive(false);
        hide = &Ui("Hide", panel).AddComponent<engine::Button>();
        // The hide button's own closing action, bound as scene data binds it.
        hide->onClick.AddBinding({engine::Ref<engine::Object>(panel), "SetActive", engine::BindMode::Constant,
                                  engine::reflect::ArgType::Bool, engine::reflect::Value(false)});
        auto& canvas = root.AddComponent<LurraStoreCanvas>();
        canvas.showButton = show;
        canvas.hideButton = hide;
        canvas.canvas = panel;
        canvas.content = content;
        root.SetActive(true);
        return canvas;
    }
    // Leaves out children already marked for destruction, because they stay under the content
    // until the engine removes them. Counting them would mix the tiles of an earlier build with
    // the present ones.
    std::vector<LurraStoreItem*> Tiles() const {
        std::vector<LurraStoreItem*> tiles;
        for (int i = 0; i < content->childCount(); ++i) {
            auto& child = content->GetChild(i).gameObject();
            if (!child.IsDestroyRequested()) tiles.push_back(child.GetComponent<LurraStoreItem>());
        }
        return tiles;
    }
    // Lists the active badges in a fixed order, each name followed by a space. Expected strings
    // follow this order and not the order of the tags.
    static std::string Badges(const LurraStoreItem& item) {
        std::string out;
        for (auto* badge : {&item.newGameImageObject, &item.popularGameImage, &item.trendingImageObject,
                            &item.favouriteImageObject, &item.youtubeImageObject})
            if ((*badge)->activeSelf()) out += (*badge)->name + " ";
        return out;
    }
};

TEST_F(StorePanelTest, TilesFollowTheCatalogueWithSizesAndBadgesByTags) {
    LurraStoreHandler& handler = MakeHandler();
    nlohmann::json data = nlohmann::json::array();
    // The rows show how tags are matched. \"newest\" contains \"new\" and so gives the New badge,
    // while \"Popular\" with a capital gives none. \"trending youtube\" shows Trending alone, yet
    // \"youtube\" by itself shows Youtube. An empty badges text therefore belongs to a skipped 3 x
    // 1 entry or to a tile without badges.
    struct Entry {
        int w, h;
        const char* tags;
        const char* badges;  // "" when the entry is skipped
    } entries[] = {
        {1, 1, "new popular", "New Popular "},
        {2, 2, "trending youtube", "Trending "},
        {3, 1, "new", ""},
        {1, 2, "newest favourite", "New Favourite "},
        {2, 1, "Popular", ""},
        {1, 1, "youtube", "Youtube "},
    };
    for (const Entry& e : entries)
        data.push_back({{"title", "T"},
                        {"imageURL", "https://x/a.png"},
                        {"appLink", "https://play.google.com/a"},
                        {"blockWidth", e.w},
                        {"blockHeight", e.h},
                        {"tags", e.tags}});
    // Takes the catalogue from a text asset, so no host content is needed. The data has no
    // blockDimensions, which shows that the tile templates are chosen from the block sizes in the
    // entries.
    handler.useTestJson = true;
    handler.testJson =
        &engine::NewObject<engine::TextAsset>(nlohmann::json({{"data", data}}).dump(), "store");
    MakeCanvas();
    world.Frame(3);
    std::vector<LurraStoreItem*> tiles = Tiles();
    // Six entries give five tiles. The arrays below have no place for the skipped one, so index 2
    // is the 1x2 entry that follows it.
    ASSERT_EQ(tiles.size(), 5u) << "the 3 x 1 entry is skipped, the rest follow";
    const char* names[] = {"1x1(Clone)", "2x2(Clone)", "1x2(Clone)", "2x1(Clone)", "1x1(Clone)"};
    const char* badges[] = {"New Popular ", "Trending ", "New Favourite ", "", "Youtube "};
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->gameObject().name, names[i]);
        EXPECT_EQ(Badges(*tiles[i]), badges[i]) << i;
    }
    EXPECT_TRUE(show->gameObject().activeSelf()) << "the show button appears after the first build";
}

TEST_F(StorePanelTest, ThePanelShowsCachedTilesOpensPerTapAndTheBackKeyActsAsHide) {
    Serve("1", Catalogue());
    LurraStoreHandler& handler = MakeHandler();
    LurraStoreCanvas& canvas = MakeCanvas();
    // Handler and canvas were both created before a frame ran, so the canvas is waiting when the
    // refresh ends. The two further frames give it time to build its tiles.
    ASSERT_TRUE(RunUntil([&] { return handler.refresh().finished(); }));
    world.Frame(2);
    std::vector<LurraStoreItem*> tiles = Tiles();
    ASSERT_EQ(tiles.size(), 3u) << "the panel created during the download builds once it completes";
    engine::Sprite* sprite = tiles[0]->image->GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture()->width(), 40);
    EXPECT_EQ(sprite->normalizedPivot(), engine::Vector2(0.5f, 0.5f));
    EXPECT_TRUE(show->gameObject().activeSelf());

    using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;
    AnalyticsHandler::EventQueue.clear();
    // Two rounds prove that closing with the back key leaves the panel ready to open again. There
    // are four taps in total but two openings, hence the two events counted after the loop.
    for (int opening = 0; opening < 2; ++opening) {
        show->Press();
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(SystemBackHandler::_currentPopUp, SystemBackHandler::PopUps::LurraStore);
        show->Press();  // a second tap while open adds nothing
        PressBack();
        EXPECT_FALSE(panel->activeSelf()) << "the back key acts like the hide button";
        EXPECT_EQ(SystemBackHandler::_currentPopUp, SystemBackHandler::PopUps::None);
    }
    ASSERT_EQ(AnalyticsHandler::EventQueue.size(), 2u);
    EXPECT_EQ(AnalyticsHandler::EventQueue[0].EventName, "lurra_store");

    // Leaving the scene releases the tiles and their textures and unregisters the panel.
    engine::Ref<engine::Sprite> held(sprite);
    // The canvas is destroyed while the handler, on another object, lives on. That is why the
    // handler can be read afterwards to see that it has dropped its canvas.
    engine::Object::Destroy(&canvas.gameObject());
    world.Frame(2);
    EXPECT_FALSE(held) << "the tile's texture goes with its screen";
    EXPECT_FALSE(handler._isStoreCanvasSet);
    EXPECT_FALSE(handler._storeCanvas);
}

TEST_F(StorePanelTest, ACanvasWithoutAHandlerAndAnInvalidLocalCatalogueLeaveThePanelAlone) {
    MakeCanvas();
    world.Frame(2);
    EXPECT_TRUE(world.LogContains("no store handler"));
    EXPECT_EQ(content->childCount(), 0);

    LurraStoreHandler& handler = MakeHandler();
    // No frame runs after MakeHandler, so the handler has not started and its state is set by
    // hand. Readiness is forced to true to let LoadLurraStore go as far as reading the file, and
    // the path must be the one written below.
    handler._canLoadLurraStore = true;
    handler._jsonLocalPath = LOCAL_CATALOGUE;
    Library::Extensions::StorageManager::Write(LOCAL_CATALOGUE, std::string("[broken"));
    handler.SetStoreCanvas(engine::Object::FindObjectOfType<LurraStoreCanvas>());
    handler.LoadLurraStore();
    EXPECT_TRUE(world.LogContains("LurraStoreData parsing failed: "));
    EXPECT_EQ(content->childCount(), 0);
    // The show button appears after a successful build, as the tile test shows. Here the parse
    // fails before any tile is made, so the button has to stay hidden and the content empty.
    EXPECT_FALSE(show->gameObject().activeSelf());
}

}  // namespace
