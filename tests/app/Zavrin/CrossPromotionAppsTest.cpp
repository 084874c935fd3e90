/*
 * Runs the app-promotion features against a scripted host and a small engine world, then checks
 * the cache folder, preferences, log, scene objects and opened addresses. The fixtures publish a
 * version file, a catalogue and media; a handler refreshes its cache from them, and strips or a
 * video panel then draw from that handler. Tests run frames by hand, so the order of starting a
 * handler, waiting for its refresh and creating a panel decides what each case proves. Later cases
 * cover file addresses, store links behind the gate, and the older tile serializer, which rebuilds
 * a layout from JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/InterstitialVideoMoreApp/Scripts/InterstitialMoreAppsHandler.h"
#include "app/Zavrin/Modules/LurraStore/NEW/LurraStoreItem.h"
#include "app/Zavrin/Modules/LurraStore/OLD/LurraStoreAppDataOLD.h"
#include "app/Zavrin/Modules/LurraStore/OLD/LurraStoreSerializerOLD.h"
#include "app/Zavrin/Modules/MoreApps/MoreAppsHandler.h"
#include "app/Zavrin/Modules/MoreApps/Scripts/FloatingMoreAppsHandler.h"
#include "app/Zavrin/Modules/MoreApps/Scripts/MoreAppsScreenHandler.h"
#include "app/Zavrin/Modules/MoreApps/Scripts/MoreAppsScrollHandler.h"
#include "engine/anim/AnimatorController.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "tests/app/Zavrin/GateFixture.h"
#include "tests/app/Zavrin/PromoFixture.h"

namespace {

using namespace promotest;
using YolBase::MainApp::Modules::MoreApps::Scripts::FloatingMoreAppsHandler;
using YolBase::MainApp::Modules::MoreApps::Scripts::MoreAppsScreenHandler;
using YolBase::MainApp::Modules::MoreApps::Scripts::MoreAppsScrollHandler;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;
using Zavrin::Modules::InterstitialVideoMoreApp::Scripts::InterstitialMoreAppsHandler;
using Zavrin::Modules::MoreApps::MoreAppsHandler;

// Builds a bare UI object; a null parent leaves it at the root of the world. The RectTransform is
// added before parenting, and callers later fetch it with GetComponent to size or place the
// object.
engine::GameObject& Ui(engine::testing::World& world, const std::string& name, engine::GameObject* parent) {
    engine::GameObject& object = world.Create(name);
    object.AddComponent<engine::RectTransform>();
    if (parent) object.transform().SetParent(&parent->transform(), false);
    return object;
}

struct MoreAppsTest : PromoFixture {
    // Publishes three entries under one version. The icons are 300 x 200, so the 256 x 256 files
    // expected in the cache prove a resize to a square and not a plain copy. The entries carry no
    // appleAppId, which lets a test check that a missing key reads as an empty string. Calling it
    // again replaces what the host serves.
    void Serve(const std::string& version = "1") {
        nlohmann::json apps = nlohmann::json::array();
        for (const char* name : {"one", "two", "three"}) {
            host.Put(std::string("/icons/") + name + ".png", PromoHost::Png(300, 200));
            apps.push_back(
                {{"imageLink", host.base() + "/icons/" + name + ".png"},
                 {"storeLink", std::string("https://play.google.com/store/apps/details?id=") + name}});
        }
        host.Put("/versionInfo/Lurra-Bakery_Andriod.txt", version);
        host.Put("/Json/Lurra-Bakery_Andriod.json", nlohmann::json({{"moreApps", apps}}).dump());
    }
    // Plain pointers to objects that belong to the world, so a Strip must not be used after its
    // world or those objects are gone.
    struct Strip {
        engine::GameObject* panel;
        engine::GameObject* iconTemplate;
        engine::Transform* content;
    };
    // The icon template stays inactive at the root and not under the content. The content's child
    // count is therefore 0 until a handler fills it, and afterwards it equals the number of icons
    // made.
    Strip MakeStrip() {
        engine::GameObject& panel = Ui(world, "Strip", nullptr);
        engine::GameObject& content = Ui(world, "Content", &panel);
        engine::GameObject& icon = Ui(world, "Icon", nullptr);
        icon.AddComponent<engine::ui::Image>();
        icon.AddComponent<engine::Button>();
        icon.SetActive(false);
        return {&panel, &icon, &content.transform()};
    }
    // Puts the strip handler on an object of its own, so it can keep running while the panel it
    // controls is inactive. The three references are set after AddComponent, which means callers
    // must not run a frame before this returns.
    template <class T>
    T& AddStrip(const Strip& strip) {
        T& handler = world.Create("Strip Handler").AddComponent<T>();
        handler.moreAppPanel = strip.panel;
        handler.moreAppTemplate = strip.iconTemplate;
        handler.contentTransform = strip.content;
        return handler;
    }
};

TEST_F(MoreAppsTest, ThreeEntriesGiveThreeSquareIconsAndAFloatingStripInCatalogueOrder) {
    Serve();
    MoreAppsHandler& handler = StartHandler<MoreAppsHandler>();
    ASSERT_TRUE(handler.CanShowMoreApps);
    EXPECT_EQ(engine::PlayerPrefs::GetString("MoreAppsVersion"), "1");
    // The list matches the entry names in Serve. The pair is the stored width and height, so a
    // scaled icon that kept its 3:2 ratio would fail here.
    for (const char* name : {"one", "two", "three"})
        EXPECT_EQ(PngSize(std::string("MoreApps/") + name + ".png"), std::pair(256, 256)) << name;
    ASSERT_NE(handler.GetMoreApps(), nullptr);
    ASSERT_EQ(handler.GetMoreApps()->size(), 3u);
    EXPECT_EQ((*handler.GetMoreApps())[1].spriteName, "two.png");
    EXPECT_TRUE((*handler.GetMoreApps())[1].appleAppId.empty());

    Strip strip = MakeStrip();
    AddStrip<FloatingMoreAppsHandler>(strip);
    world.Frame(2);
    EXPECT_TRUE(strip.panel->activeSelf());
    ASSERT_EQ(strip.content->childCount(), 3);
    // Child 2 belongs to the third entry, \"three\", when the strip keeps catalogue order. The tap
    // below relies on the same index to find the id=three link in the log.
    auto* icon = strip.content->GetChild(2).gameObject().GetComponent<engine::ui::Image>();
    ASSERT_NE(icon->GetSprite(), nullptr);
    EXPECT_EQ(icon->GetSprite()->texture()->width(), 256);

    // A tap: the link is logged; without a gate on the hub nothing opens.
    engine::UrlOpener::Reset();
    strip.content->GetChild(2).gameObject().GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(world.LogContains("https://play.google.com/store/apps/details?id=three"));
    EXPECT_TRUE(engine::UrlOpener::OpenedUrls().empty());

    // A second start with the same version asks for nothing but the version file.
    Stop(handler);
    // The hits of the first download are dropped here, so the comparison below sees the second
    // start alone. It compares the whole list, so a repeated request for the catalogue or an icon
    // would fail it too.
    host.ClearHits();
    MoreAppsHandler& again = StartHandler<MoreAppsHandler>();
    EXPECT_TRUE(again.CanShowMoreApps);
    EXPECT_EQ(host.hits(), std::vector<std::string>{"/versionInfo/Lurra-Bakery_Andriod.txt"});
}

// Both strips exist before the download ends, which separates their behaviour: the scroll strip
// fills later, while the floating one finds no catalogue at its start and stays empty. In the
// previous test the floating strip is added after the refresh and does fill, so creation order is
// what matters.
TEST_F(MoreAppsTest, TheScrollStripWaitsForTheDownloadAndTheFloatingStripDoesNot) {
    Serve();
    Strip scroll = MakeStrip();
    Strip floating = MakeStrip();
    AddStrip<MoreAppsScrollHandler>(scroll);
    AddStrip<FloatingMoreAppsHandler>(floating);
    // The handler is added directly, and a single frame follows, so the checks below see the
    // strips while the refresh is still under way. Waiting for the refresh first would hide the
    // difference between the two strips.
    MoreAppsHandler& handler = world.Create("Promo").AddComponent<MoreAppsHandler>();
    world.Frame();
    EXPECT_TRUE(world.LogContains("More apps not ready!"));
    EXPECT_FALSE(scroll.panel->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return handler.refresh().finished(); }));
    world.Frame(2);
    EXPECT_TRUE(scroll.panel->activeSelf()) << "the home strip fills once the download completes";
    EXPECT_EQ(scroll.content->childCount(), 3);
    EXPECT_FALSE(floating.panel->activeSelf());
    EXPECT_EQ(floating.content->childCount(), 0);

    // The queue is static and keeps events from earlier work, so it is emptied before the tap; the
    // size check below then counts this tap's event alone.
    AnalyticsHandler::EventQueue.clear();
    scroll.content->GetChild(0).gameObject().GetComponent<engine::Button>()->Press();
    ASSERT_EQ(AnalyticsHandler::EventQueue.size(), 1u);
    EXPECT_EQ(AnalyticsHandler::EventQueue[0].EventName, "more_apps");

    // The strip's sprites and textures go with its screen.
    engine::Ref<engine::Sprite> held(
        scroll.content->GetChild(0).gameObject().GetComponent<engine::ui::Image>()->GetSprite());
    ASSERT_TRUE(held);
    // Destroys the handler's own object, not the panel or its icons. The sprite must go because
    // its handler goes. The frames that follow let the destruction take effect before the
    // reference is tested.
    engine::Object::Destroy(engine::Object::FindObjectOfType<MoreAppsScrollHandler>()->gameObject());
    world.Frame(2);
    EXPECT_FALSE(held);
}

// Version 1 is downloaded first so that there is a cache to lose. Version 2 then brings an empty
// list, which counts as invalid: the whole MoreApps folder goes, since its icons lie directly in
// it without a folder per version, while the stored version remains \"1\".
TEST_F(MoreAppsTest, AnInvalidCatalogueDeletesTheFlatCacheFolderAndAStripWithoutAHandlerStaysHidden) {
    Serve();
    Stop(StartHandler<MoreAppsHandler>());
    host.Put("/versionInfo/Lurra-Bakery_Andriod.txt", "2");
    host.Put("/Json/Lurra-Bakery_Andriod.json", R"({"moreApps": []})");
    MoreAppsHandler& handler = StartHandler<MoreAppsHandler>();
    EXPECT_FALSE(handler.CanShowMoreApps);
    EXPECT_FALSE(Exists("MoreApps"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("MoreAppsVersion"), "1") << "the preference is left untouched";
    // The handler must be gone before the strips are made, because the rest of the test checks
    // strips that find no handler. Both kinds share one panel, so either of them showing it would
    // fail the check.
    Stop(handler);

    Strip strip = MakeStrip();
    AddStrip<FloatingMoreAppsHandler>(strip);
    AddStrip<MoreAppsScrollHandler>(strip);
    world.Frame(3);
    EXPECT_FALSE(strip.panel->activeSelf());
    EXPECT_TRUE(world.LogContains("More apps not ready!"));
}

TEST(MoreAppsScreenLayout, ThePlayButtonFillsTheFreeWidthBesideTheIconPanel) {
    // Row one: 2000 - 100 - 1200 leaves 700 free, and two thirds of that is 466.67. The free span
    // runs from 1300 to 2000, so its middle, 1650, lies 650 right of the canvas centre. Row two:
    // 1400 is free, two thirds would be 933, but the expected side is 300, half the height of 600;
    // the middle is 1700 - 1200 = 500.
    struct Case {
        float W, H, X, P, side, x;
    } cases[] = {
        {2000, 1000, 100, 1200, 466.67f, 650},
        {2400, 600, 0, 1000, 300, 500},
    };
    for (const Case& c : cases) {
        auto layout = MoreAppsScreenHandler::ComputeLayout(c.W, c.H, c.X, c.P);
        EXPECT_NEAR(layout.side, c.side, 0.01f);
        EXPECT_NEAR(layout.x, c.x, 0.01f);
    }
    // The same numbers as the first row now go through live objects: canvas 2000 x 1000, panel
    // 1200 wide at x = 100. This checks that the component reads those rectangles and writes the
    // result to the play button, which the pure calculation above cannot show.
    engine::testing::World world;
    engine::GameObject& canvas = Ui(world, "Canvas", nullptr);
    canvas.GetComponent<engine::RectTransform>()->SetSizeDelta({2000, 1000});
    engine::GameObject& panel = Ui(world, "Icons", &canvas);
    panel.GetComponent<engine::RectTransform>()->SetSizeDelta({1200, 500});
    panel.GetComponent<engine::RectTransform>()->SetAnchoredPosition({100, 0});
    engine::GameObject& play = Ui(world, "Play", &canvas);
    auto& screen = world.Create("Screen").AddComponent<MoreAppsScreenHandler>();
    screen.canvas = canvas.GetComponent<engine::RectTransform>();
    screen.moreAppsPanel = panel.GetComponent<engine::RectTransform>();
    screen.playButton = play.GetComponent<engine::RectTransform>();
    world.Frame();
    EXPECT_NEAR(play.GetComponent<engine::RectTransform>()->rect().width, 466.67f, 0.01f);
    EXPECT_NEAR(play.GetComponent<engine::RectTransform>()->rect().height, 466.67f, 0.01f);
    EXPECT_NEAR(play.GetComponent<engine::RectTransform>()->anchoredPosition().x, 650, 0.01f);
    EXPECT_TRUE(world.LogContains("screen width: 2000, position: 100, width: 1200"));
}

// The video panel: a player, an icon, a name, a download button and an animator whose states
// the test reads back.
struct VideoTest : PromoFixture {
    engine::VideoPlayer* player = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::Text* name = nullptr;
    engine::Button* download = nullptr;
    engine::Animator* animator = nullptr;
    // Keeps the controller alive for the whole test. The animator is given a reference built from
    // the raw pointer, so ownership stays here and a local shared_ptr in Make would end too early.
    std::shared_ptr<engine::AnimatorController> panelController;

    // The clips are stored on the host with a space in their path, while the catalogue links spell
    // it \"%20\". That separates the name asked of the host from the name kept in the cache. The
    // clip bytes are plain text, so tests can check addresses and playback speed but not decoded
    // pictures.
    void Serve(const std::string& version = "1") {
        nlohmann::json apps = nlohmann::json::array();
        for (const char* app : {"cake", "pie"}) {
            host.Put(std::string("/v/") + app + ".png", PromoHost::Png(128, 128));
            host.Put(std::string("/v/") + app + " clip.mp4", std::string("not really a video ") + app);
            apps.push_back(
                {{"appName", app},
                 {"videoLink", host.base() + "/v/" + app + "%20clip.mp4"},
                 {"iconLink", host.base() + "/v/" + app + ".png"},
                 {"storeLink", std::string("https://play.google.com/store/apps/details?id=") + app},
                 {"appleAppId", "42"}});
        }
        host.Put("/versionInfo/Video_Bakery.txt", version);
        host.Put("/Json/Video_Bakery.json", nlohmann::json({{"moreApps", apps}}).dump());
    }
    // The object is inactive while its parts are added and connected, and is activated last, so
    // the handler first runs with its references in place. The animator states have no
    // transitions; a state is reached only when the handler asks for it by name.
    InterstitialMoreAppsHandler& Make(bool keepLoaded) {
        engine::GameObject& object = world.Create("Video Panel");
        object.SetActive(false);
        player = &object.AddComponent<engine::VideoPlayer>();
        player->playOnAwake = false;
        icon = &Ui(world, "Icon", &object).AddComponent<engine::ui::Image>();
        name = &Ui(world, "Name", &object).AddComponent<engine::Text>();
        download = &Ui(world, "Download", &object).AddComponent<engine::Button>();
        animator = &object.AddComponent<engine::Animator>();
        std::string error;
        panelController = engine::AnimatorController::FromJson(
            nlohmann::json::parse(
                R"({"layers": [{"states": [{"name": "Hidden"}, {"name": "Show"}, {"name": "Hide"}]}]})"),
            "Panel", error);
        animator->SetRuntimeAnimatorController(
            engine::Ref<engine::RuntimeAnimatorController>(panelController.get()));
        auto& handler = object.AddComponent<InterstitialMoreAppsHandler>();
        handler.videoPlayer = player;
        handler.iconImage = engine::Ref<engine::ui::Image>(icon);
        handler.appNameText = name;
        handler.downloadButton = download;
        handler.moreAppsPanelAnimator = animator;
        handler.keepAdsLoadedAlways = keepLoaded;
        object.SetActive(true);
        return handler;
    }
};

TEST_F(VideoTest, IconsThenVideosAreCachedAndTheInterstitialCyclesThroughItsStates) {
    Serve();
    InterstitialMoreAppsHandler& handler = Make(true);
    world.Frame();
    ASSERT_TRUE(RunUntil([&] { return handler.refresh().finished(); }));
    EXPECT_EQ(handler._jsonLocalPath, "VideoMoreApp/Video_Bakery.txt");
    EXPECT_EQ(engine::PlayerPrefs::GetString("VideoMoreAppVersion"), "1");
    EXPECT_EQ(PngSize("VideoMoreApp/1/pie.png"), std::pair(256, 256));
    EXPECT_TRUE(Exists("VideoMoreApp/1/pie%20clip.mp4")) << "a video keeps its link's name";
    // Six requests are expected: the version, the catalogue, two icons and two clips. Positions 2
    // and 3 hold the icons and position 4 the first clip, so downloading entry by entry would put
    // a clip at position 3 and fail.
    std::vector<std::string> hits = host.hits();
    ASSERT_EQ(hits.size(), 6u);
    EXPECT_EQ(hits[2], "/v/cake.png");
    EXPECT_EQ(hits[3], "/v/pie.png");
    EXPECT_EQ(hits[4], "/v/cake clip.mp4") << "every icon first, then every video";

    world.Frame(2);
    ASSERT_TRUE(handler._canShowMoreApps) << "kept loaded: prepared as soon as the catalogue is ready";
    // The test does not assume which of the two entries is picked. It reads the name shown on the
    // panel and builds the expected clip address from it.
    const std::string chosen = name->text;
    EXPECT_EQ(player->url(),
              InterstitialMoreAppsHandler::FileUrl(Storage() + "VideoMoreApp/1/" + chosen + "%20clip.mp4"));
    EXPECT_NE(player->url().find(chosen + "%2520clip.mp4"), std::string::npos);
    // A prepared clip is held at speed 0; ShowMoreApps raises it to 1 and HideMoreApps puts it
    // back to 0. The speed is thus how the test tells waiting from showing.
    EXPECT_EQ(player->playbackSpeed(), 0.0f);
    ASSERT_NE(icon->GetSprite(), nullptr);

    handler.ShowMoreApps();
    EXPECT_EQ(player->playbackSpeed(), 1.0f);
    world.Frame();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Show"));

    // The download button: the analytics event at once, the store only behind the gate.
    AnalyticsHandler::EventQueue.clear();
    engine::UrlOpener::Reset();
    download->Press();
    ASSERT_EQ(AnalyticsHandler::EventQueue.size(), 1u);
    EXPECT_EQ(AnalyticsHandler::EventQueue[0].EventName, "more_apps");
    EXPECT_TRUE(engine::UrlOpener::OpenedUrls().empty());

    handler.HideMoreApps();
    EXPECT_EQ(player->playbackSpeed(), 0.0f);
    EXPECT_FALSE(handler._canShowMoreApps);
    world.ClearLog();
    // The waits add up from the moment of hiding. After 1 s a show request is still refused with a
    // log line; after 1 + 2.5 = 3.5 s the 3 s delay has passed and a new entry is prepared without
    // a further call, because keepAdsLoadedAlways is set.
    world.Seconds(1.0f);
    handler.ShowMoreApps();
    EXPECT_TRUE(world.LogContains("Please Load More Apps first")) << "closed less than 3 s ago";
    world.Seconds(2.5f);
    EXPECT_TRUE(handler._canShowMoreApps) << "a new entry 3 s after closing";
}

TEST_F(VideoTest, OfflineOnAFreshInstallNothingIsPreparedAndShowingOnlyLogs) {
    // Set before the handler exists, so even its first version check fails. With no stored version
    // or cache to fall back on, the refresh still has to finish, leaving _canLoadMoreApps false
    // even though the handler is asked to stay loaded.
    engine::WebRequest::SetOffline(true);
    InterstitialMoreAppsHandler& handler = Make(true);
    world.Frame();
    ASSERT_TRUE(RunUntil([&] { return handler.refresh().finished(); }));
    world.Frame(3);
    EXPECT_TRUE(world.LogContains("Version check failed"));
    EXPECT_FALSE(handler._canLoadMoreApps);
    handler.ShowMoreApps();
    EXPECT_TRUE(world.LogContains("Please Load More Apps first"));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Show"));
}

// A cached name may itself contain \"%20\", so the percent sign is encoded once more:
// \"cake%20clip\" becomes \"cake%2520clip\", and decoding gives back the name on disk. An
// unencoded \"?\" or \"#\" would end the path early. Slashes stay as they are, and an empty path
// gives the bare scheme.
TEST(VideoFileUrl, ThePathIsPercentEncodedSoEveryNameOpensItsOwnFile) {
    struct Case {
        std::string path, url;
    } cases[] = {
        {"/data/VideoMoreApp/1/cake%20clip.mp4", "file:///data/VideoMoreApp/1/cake%2520clip.mp4"},
        {"/data/VideoMoreApp/1/pie.mp4?v=2", "file:///data/VideoMoreApp/1/pie.mp4%3Fv%3D2"},
        {"/data/a b#c.mp4", "file:///data/a%20b%23c.mp4"},
        {"", "file://"},
    };
    for (const Case& c : cases) EXPECT_EQ(InterstitialMoreAppsHandler::FileUrl(c.path), c.url);
}

TEST(VideoFileUrl, AnEncodedNameOpensTheFileItNames) {
    engine::testing::World world;
    const std::string folder = world.persistentPath() + "/v";
    fs::create_directories(folder);
    // The name on disk really contains the characters \"%20\" and \"?\". If the player looked for
    // \"a b\" or cut the name at the question mark, it would log a missing file. The single byte
    // is no video, so the test looks for that message alone and not for playback.
    std::ofstream(folder + "/a%20b?.mp4") << "x";
    engine::VideoPlayer& player = world.Create("Player").AddComponent<engine::VideoPlayer>();
    player.SetUrl(InterstitialMoreAppsHandler::FileUrl(folder + "/a%20b?.mp4"));
    player.Prepare();
    world.Frame(5);
    EXPECT_FALSE(world.LogContains("No such file")) << "the broken file is read, not a decoded name";
}

using GateLinks = gatetest::GateFixture;

TEST_F(GateLinks, ACatalogueLinkOpensOnlyAfterTheGateAndOnlyForStoreHosts) {
    engine::UrlOpener::Reset();
    engine::GameObject& tile = world.Create("Tile");
    auto& item = tile.AddComponent<Zavrin::Modules::LurraStore::NEW::LurraStoreItem>();
    item.button = &tile.AddComponent<engine::Button>();
    item.SetAppLink("https://play.google.com/store/apps/details?id=cake");
    item.button->Press();
    world.Frame();
    EXPECT_TRUE(panel->activeSelf()) << "the gate opens first";
    EXPECT_TRUE(engine::UrlOpener::OpenedUrls().empty());
    // The tap opened the gate, not the link. After a year 35 below the fixture's YEAR is typed and
    // 2.5 s pass, the link opens; comparing the whole list also proves it opens once.
    Type(std::to_string(gatetest::YEAR - 35));
    world.Seconds(2.5f);
    EXPECT_EQ(engine::UrlOpener::OpenedUrls(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=cake"});

    engine::UrlOpener::Reset();
    // For these links the refusal comes before the gate: the panel stays closed and the log names
    // the link. A gate that opened first would ask the user for nothing.
    for (const char* link : {"javascript:alert(1)", "https://evil.example/app", "file:///etc/passwd"}) {
        item.SetAppLink(link);
        item.button->Press();
        world.Frame();
        EXPECT_FALSE(panel->activeSelf()) << link;
        EXPECT_TRUE(world.LogContains(std::string("Store link refused: ") + link));
    }
    EXPECT_TRUE(engine::UrlOpener::OpenedUrls().empty());
}

TEST_F(MoreAppsTest, TheOlderSerializerRoundTripsItsLayoutAndRebuildsTiles) {
    using Zavrin::Modules::LurraStore::LurraStoreAppDataOLD;
    using Zavrin::Modules::LurraStore::LurraStoreSerializerOLD;
    engine::GameObject& content = Ui(world, "Content", nullptr);
    content.GetComponent<engine::RectTransform>()->SetSizeDelta({900, 300});
    auto& serializer = world.Create("Serializer").AddComponent<LurraStoreSerializerOLD>();
    serializer.content = content.GetComponent<engine::RectTransform>();
    world.Frame();
    nlohmann::json empty = nlohmann::json::parse(serializer.Serialize());
    EXPECT_TRUE(empty["items"].empty());
    EXPECT_EQ(empty["contentWidth"], 900);

    // Five old tiles against three in the new layout: the count of 3 read straight after
    // Deserialize, with no frame between, shows that the old ones leave the content at once and
    // are not merely added to.
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& old = Ui(world, "Old " + std::to_string(i), &content);
        old.AddComponent<LurraStoreAppDataOLD>().imageURL = host.base() + "/missing.png";
    }
    host.Put("/tile.png", PromoHost::Png(10, 10));
    nlohmann::json layout = {{"contentWidth", 1200}, {"items", nlohmann::json::array()}};
    for (const char* tile : {"A", "B", "C"}) {
        layout["items"].push_back(
            {{"anchoredPosition", {{"x", 10}, {"y", 20}}},
             {"size", {{"x", 100}, {"y", 50}}},
             {"scale", {{"x", 1}, {"y", 1}}},
             {"name", tile},
             {"imageURL", host.base() + (tile[0] == 'C' ? "/missing.png" : "/tile.png")},
             {"googlePlayURL", "https://play.google.com/x"}});
    }
    serializer.Deserialize(layout.dump());
    ASSERT_EQ(content.transform().childCount(), 3);
    EXPECT_EQ(content.transform().GetChild(0).gameObject().name, "A Deserialized");
    EXPECT_NEAR(content.GetComponent<engine::RectTransform>()->rect().width, 1200, 0.01f);
    auto sprite = [&](int i) {
        return content.transform().GetChild(i).gameObject().GetComponent<engine::ui::Image>()->GetSprite();
    };
    ASSERT_TRUE(RunUntil([&] { return sprite(0) && sprite(1); }));
    // The condition is never true, so this runs for its full 0.3 and the result is ignored. It
    // gives the third tile's request time to fail before its empty sprite is checked; the first
    // two have already been waited for.
    RunUntil([] { return false; }, 0.3);
    auto* loaded = sprite(0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->normalizedPivot(), engine::Vector2(0, 0));
    EXPECT_EQ(sprite(2), nullptr) << "an image that cannot be fetched stays empty";

    // The rebuilt tiles are collected again before writing. Their names now carry the suffix added
    // on reading, so \"B\" comes back as \"B Deserialized\", while the link and position return
    // unchanged.
    serializer.PopulateItems();
    nlohmann::json back = nlohmann::json::parse(serializer.Serialize());
    ASSERT_EQ(back["items"].size(), 3u);
    EXPECT_EQ(back["items"][1]["name"], "B Deserialized");
    EXPECT_EQ(back["items"][1]["googlePlayURL"], "https://play.google.com/x");
    EXPECT_EQ(back["items"][1]["anchoredPosition"]["y"], 20);
}

}  // namespace
