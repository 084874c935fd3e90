/*
 * Tests loading assets by part of their key, first against small catalogues written to a temporary
 * folder and then against the bundled one. A load needs a fixed order: a catalogue is set, Init
 * lists the locations for each label over some frames, and only when its wait ends can LoadAsset
 * find a name. Each load returns a wait that ends after its callback, and its handle is released
 * at a later scene unload unless it was marked to be kept. The helper's state is shared and
 * static, so the tests drive it through a World and its frames. The last tests read the shipped
 * data and check that names used by menus and sequences can be found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "app/extensions/AssetCatalogHelper.h"
#include "app/extensions/AssetCatalogInitHandler.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetLoaders.h"
#include "engine/routine/Routine.h"
#include "engine/testing/World.h"

using NEL::AssetCatalogHelper::AssetCatalogHelper;
using NEL::AssetCatalogHelper::LabelTable;
using NEL::AssetCatalogHelper::WaitForAssetCatalogHelper;
namespace fs = std::filesystem;

namespace {

// Adds nothing to the base; it only gives the tests a component on which to start routines.
struct Host : engine::Behaviour {};

// The wait is taken by value, so the suspended routine keeps it alive by itself. The tests preset
// the frame number to -1, so a positive value proves that the routine went on.
engine::Routine AwaitThenMark(std::shared_ptr<WaitForAssetCatalogHelper> wait, int* resumedAtFrame) {
    co_await wait;
    *resumedAtFrame = engine::Time::frameCount;
}

// The world must be declared first, because the data path and the host are both initialised from
// it and members are built in order of declaration.
struct AssetCatalogHelperTest : ::testing::Test {
    engine::testing::World world;
    fs::path data = fs::path(world.persistentPath()) / "data";
    Host& host = world.Create("Host").AddComponent<Host>();

    // The catalogue names its files by relative path, so the loaders have to be pointed at the
    // folder that Catalogue() writes to.
    AssetCatalogHelperTest() { engine::data::AssetLoaders::SetDataRoot(data.string()); }

    // Json locations named by key, each a text file holding its key.
    void Catalogue(const std::vector<std::string>& jsonKeys) {
        nlohmann::json locations = nlohmann::json::array();
        for (const auto& key : jsonKeys) {
            std::string file = "json/" + key + ".txt";
            // A key may contain slashes: "Games/Game1" becomes json/Games/Game1.txt, whose folder
            // has to exist before the file can be opened.
            fs::create_directories((data / file).parent_path());
            // The stream is a temporary and closes at the end of this statement, so the text is
            // fully written before anything can load it.
            std::ofstream(data / file) << key;
            locations.push_back({{"key", key}, {"labels", {"Json"}}, {"type", "TextAsset"}, {"file", file}});
        }
        engine::AssetCatalog::InitializeFromText(nlohmann::json{{"locations", locations}}.dump(),
                                                 "test catalogue");
    }

    // Ten frames is the limit, so a readiness that never comes fails the assertion below and
    // doesn't hang the run.
    void InitAndWait(const LabelTable& table = {{"Json", "TextAsset"}}) {
        AssetCatalogHelper::Init(table);
        for (int i = 0; i < 10 && AssetCatalogHelper::WaitForInit()->keepWaiting(); ++i) world.Frame();
        ASSERT_FALSE(AssetCatalogHelper::WaitForInit()->keepWaiting());
    }

    // Loads by name and runs frames until the load ends; the loaded text, or "none".
    std::string LoadText(const std::string& name, bool keep = false) {
        // The text stays "none" when the load is refused or its callback hasn't run, and becomes
        // "failed" when the callback gets null. The callback writes to this local by reference, so
        // the load has to end within the five frames run here.
        std::string text = "none";
        auto wait = AssetCatalogHelper::Instance().LoadAsset<engine::TextAsset>(
            name, [&text](engine::TextAsset* asset) { text = asset ? asset->text() : "failed"; }, keep);
        if (!wait) return "none";
        for (int i = 0; i < 5 && wait->keepWaiting(); ++i) world.Frame();
        return text;
    }

    // Only the notification is raised and no scene is really unloaded. The listeners have run by
    // the time this returns, so tests can check handles straight afterwards.
    void UnloadScene() { engine::SceneManager::sceneUnloaded.Invoke(engine::SceneManager::GetActiveScene()); }
};

}  // namespace

TEST_F(AssetCatalogHelperTest, ANameTakesTheFirstLocationWhoseKeyContainsItCaseSensitively) {
    struct Case {
        std::vector<std::string> keys;
        std::string name;
        std::string loaded;
    };
    // "Game1" is contained in both "Games/Game1" and "Games/Game10", so whichever is listed first
    // wins, even when the other is the closer match. "confetti_1" differs from its key only in one
    // capital and finds nothing, while "Fx/" shows that any part of the key will do, not just its
    // end.
    const std::vector<Case> cases = {
        {{"Games/Game1", "Games/Game10"}, "Game1", "Games/Game1"},
        {{"Games/Game1", "Games/Game10"}, "Game10", "Games/Game10"},
        {{"Games/Game10", "Games/Game1"}, "Game1", "Games/Game10"},
        {{"Fx/Confetti_1"}, "confetti_1", "none"},
        {{"Fx/Confetti_1"}, "Fx/", "Fx/Confetti_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the whole catalogue, so Init has to run again to list the new
        // locations.
        Catalogue(c.keys);
        InitAndWait();
        EXPECT_EQ(LoadText(c.name), c.loaded);
    }
    EXPECT_TRUE(world.LogContains("error: No asset found matching: confetti_1"));
}

TEST_F(AssetCatalogHelperTest, LoadsCompleteOnALaterFrameAndTheWaitEndsAfterTheCallback) {
    Catalogue({"Json/Cake"});
    InitAndWait();
    bool called = false;
    auto wait =
        AssetCatalogHelper::Instance().LoadAsset<engine::TextAsset>("Cake", [&](engine::TextAsset* asset) {
            ASSERT_NE(asset, nullptr);
            EXPECT_EQ(asset->text(), "Json/Cake");
            called = true;
        });
    ASSERT_NE(wait, nullptr);
    // The handle is valid as soon as the load starts, while the callback must wait for a later
    // frame. Callers can therefore store the returned wait before their callback runs.
    EXPECT_TRUE(wait->OperationHandle.IsValid());
    EXPECT_FALSE(called) << "never inside the call that started it";
    EXPECT_TRUE(wait->keepWaiting());
    int resumed = -1;
    host.StartRoutine(AwaitThenMark(wait, &resumed));
    world.Frame(3);
    EXPECT_TRUE(called);
    EXPECT_FALSE(wait->keepWaiting());
    EXPECT_GT(resumed, 0) << "a routine waiting on the load resumes";
}

TEST_F(AssetCatalogHelperTest, AThrowingCallbackStillEndsTheWait) {
    Catalogue({"Json/Cake"});
    InitAndWait();
    // The exception must not leave the frame that completes the load. It is logged with the
    // asset's name and its own message, the wait still ends, and the load still counts as one to
    // release.
    auto wait = AssetCatalogHelper::Instance().LoadAsset<engine::TextAsset>(
        "Cake", [](engine::TextAsset*) { throw std::runtime_error("listener failed"); });
    ASSERT_NE(wait, nullptr);
    world.Frame(3);
    EXPECT_FALSE(wait->keepWaiting());
    EXPECT_TRUE(world.LogContains(
        "error: AssetCatalogHelper: the completion callback for \"Cake\" failed: listener failed"));
    EXPECT_EQ(AssetCatalogHelper::pendingReleaseCount(), 1u);
}

TEST_F(AssetCatalogHelperTest, LoadsBeforeTheLocationsAreKnownOrOfAnUnlistedTypeReturnNone) {
    Catalogue({"Json/Cake"});
    // No frame runs after Init, so the locations are still being listed when the load is tried.
    AssetCatalogHelper::Init({{"Json", "TextAsset"}});
    bool called = false;
    EXPECT_EQ(
        AssetCatalogHelper::Instance().LoadAsset<engine::TextAsset>("Cake", [&](auto*) { called = true; }),
        nullptr);
    EXPECT_TRUE(world.LogContains("error: AssetCatalogHelper is not initialised yet"));
    // These frames are enough for the listing to finish. The callback still doesn't run, so a
    // refused load is dropped and not queued for later.
    world.Frame(3);
    EXPECT_FALSE(called);
    // The locations are ready by now, but the table names only TextAsset, so the refusal is due to
    // the type and is logged with a different message.
    EXPECT_EQ(AssetCatalogHelper::Instance().LoadAsset<engine::GameObject>("Cake", [](auto*) {}), nullptr);
    EXPECT_TRUE(world.LogContains("error: No asset found of type: GameObject"));
}

TEST_F(AssetCatalogHelperTest, ALabelWithoutLocationsIsLoggedAndReadinessStillComes) {
    Catalogue({"Json/Cake"});
    // The labels without locations stand on both sides of Json, so the test covers a failure
    // before and after the one that works.
    AssetCatalogHelper::Init({{"Sprites", "Sprite"}, {"Json", "TextAsset"}, {"Audios", "AudioClip"}});
    int resumed = -1;
    host.StartRoutine(AwaitThenMark(AssetCatalogHelper::WaitForInit(), &resumed));
    world.Frame(6);
    EXPECT_GT(resumed, 0);
    EXPECT_TRUE(world.LogContains("error: No resource locations found for Sprites"));
    EXPECT_TRUE(world.LogContains("error: No resource locations found for Audios"));
    EXPECT_EQ(LoadText("Cake"), "Json/Cake") << "the other labels still load";
}

TEST_F(AssetCatalogHelperTest, ABrokenCatalogueStillEndsTheReadinessWait) {
    engine::AssetCatalog::InitializeFromText("{ not json", "broken catalogue");
    AssetCatalogHelper::Init(AssetCatalogHelper::AppLabelTable());
    int resumed = -1;
    host.StartRoutine(AwaitThenMark(AssetCatalogHelper::WaitForInit(), &resumed));
    world.Frame(8);
    EXPECT_GT(resumed, 0);
    // A catalogue that can't be parsed leaves every label empty, which gives one error for each of
    // the five labels in the app's table. Readiness still comes, so a routine waiting for it isn't
    // stuck.
    EXPECT_EQ(world.CountLog("No resource locations found for "), 5);
}

TEST_F(AssetCatalogHelperTest, LoadsAreReleasedAtTheNextSceneUnloadExceptKeptOnes) {
    Catalogue({"Json/Cake", "Json/Kept"});
    InitAndWait();
    auto cake = AssetCatalogHelper::Instance().LoadAsset<engine::TextAsset>("Cake", [](auto*) {});
    // The last argument marks the load as kept, and its handle must stay valid through every
    // unload below.
    auto kept = AssetCatalogHelper::Instance().LoadAsset<engine::TextAsset>(
        "Kept", [](auto*) {}, true);
    world.Frame(2);
    ASSERT_FALSE(cake->keepWaiting());
    UnloadScene();
    EXPECT_FALSE(cake->OperationHandle.IsValid());
    EXPECT_TRUE(kept->OperationHandle.IsValid());

    // This load is started but no frame runs before the unload, so it isn't complete yet. It joins
    // the loads to release only on completion, survives this unload and goes at the next.
    auto next = AssetCatalogHelper::Instance().LoadAsset<engine::TextAsset>("Cake", [](auto*) {});
    UnloadScene();  // before `next` completes: nothing of it to release yet
    world.Frame(2);
    EXPECT_TRUE(next->OperationHandle.IsValid())
        << "completed after the change, so released at the one after";
    UnloadScene();
    EXPECT_FALSE(next->OperationHandle.IsValid());
    EXPECT_TRUE(kept->OperationHandle.IsValid());
    UnloadScene();  // a second notification in a row releases nothing
    EXPECT_TRUE(kept->OperationHandle.IsValid());
    // The kept load is still valid here, yet the count is 0, so kept loads are not among those
    // pending.
    EXPECT_EQ(AssetCatalogHelper::pendingReleaseCount(), 0u);
}

TEST_F(AssetCatalogHelperTest, InitTwiceSubscribesOnceAndKeepsTheEarlierLoadsForRelease) {
    Catalogue({"Json/Cake"});
    InitAndWait();
    auto first = AssetCatalogHelper::Instance().LoadAsset<engine::TextAsset>("Cake", [](auto*) {});
    world.Frame(2);
    // The test runs Init three times: once in InitAndWait and twice below. This wait belongs to
    // the first and has already ended.
    auto earlierWait = AssetCatalogHelper::WaitForInit();
    AssetCatalogHelper::Init({{"Json", "TextAsset"}});
    auto replacedWhileListing = AssetCatalogHelper::WaitForInit();
    // No frame has passed since the previous Init, so this one replaces it while it is still
    // listing. A routine waiting on the replaced wait would hang if that wait didn't end too.
    AssetCatalogHelper::Init({{"Json", "TextAsset"}});
    EXPECT_NE(AssetCatalogHelper::WaitForInit(), earlierWait);
    // Three calls to Init leave a single listener, so one unload can't release the same loads more
    // than once.
    EXPECT_EQ(engine::SceneManager::sceneUnloaded.listenerCount(), 1u);
    world.Frame(3);
    EXPECT_FALSE(replacedWhileListing->keepWaiting()) << "a replaced readiness wait ends with the new one";
    EXPECT_EQ(LoadText("Cake"), "Json/Cake");
    UnloadScene();
    EXPECT_FALSE(first->OperationHandle.IsValid()) << "the earlier front's load is still released";
    EXPECT_EQ(AssetCatalogHelper::pendingReleaseCount(), 0u);
}

TEST_F(AssetCatalogHelperTest, TheInitHandlerAndTheFirstInstanceUseTheAppLabelTable) {
    const LabelTable expected = {{"GamePrefabs", "GameObject"},
                                 {"Sprites", "Sprite"},
                                 {"SpriteAtlas", "SpriteAtlas"},
                                 {"Json", "TextAsset"},
                                 {"Audios", "AudioClip"}};
    EXPECT_EQ(AssetCatalogHelper::AppLabelTable(), expected);
    Catalogue({"Json/Cake"});
    // No Init has run in this world yet, so there is no wait to hand out. That makes the non-null
    // result after adding the component proof that the handler started it at once.
    EXPECT_EQ(AssetCatalogHelper::WaitForInit(), nullptr);
    world.Create("Init").AddComponent<NEL::AssetCatalogHelper::AssetCatalogInitHandler>();
    ASSERT_NE(AssetCatalogHelper::WaitForInit(), nullptr);
    world.Frame(8);
    // Of the five labels in the app's table only Json has a location in this catalogue, which
    // leaves four errors.
    EXPECT_EQ(world.CountLog("No resource locations found for "), 4);
    EXPECT_EQ(LoadText("Cake"), "Json/Cake");
}

// The bundled catalogue, as the build joins it from the shared list and the games' fragments:
// every label has entries, every file is shipped or generated, and each key's own name finds its
// own location first (data/catalog/README.md).
TEST(BundledCatalogue, BundledCatalogueFollowsTheAuthoringRule) {
    const fs::path source = engine::testing::World::SourceDataPath();
    std::ifstream in(fs::path(engine::testing::World::BundledDataPath()) / "catalog/catalog.json");
    ASSERT_TRUE(in) << "the joined catalog/catalog.json";
    auto document = nlohmann::json::parse(in);
    // The text of all art and sound descriptions is joined into one string, and a file counts as
    // generated if its name appears there in quotes. The quotes matter: without them a name would
    // also match as the tail of a longer one.
    std::string generated;
    for (auto& entry : fs::recursive_directory_iterator(source)) {
        std::string file = entry.path().filename().string();
        if (file.ends_with(".art.json") || file.ends_with(".sound.json")) {
            std::ifstream description(entry.path());
            generated += std::string(std::istreambuf_iterator<char>(description), {});
        }
    }
    std::map<std::string, int> perLabel;
    const auto& locations = document.at("locations");
    for (const auto& location : locations) {
        const std::string key = location.at("key");
        const std::string type = location.at("type");
        const std::string file = location.at("file");
        for (const auto& label : location.at("labels")) perLabel[label]++;
        EXPECT_TRUE(fs::exists(source / file) || generated.find("\"" + file + "\"") != std::string::npos)
            << key << ": " << file << " is neither shipped nor generated";
        // With no slash in the key, rfind gives npos, and adding 1 wraps it to 0, so the whole key
        // is taken. "Games/Game10" gives "Game10".
        std::string name = key.substr(key.rfind('/') + 1);
        // Walks the locations in catalogue order and stops at the first of the same type whose key
        // contains the name. If "Games/Game10" stood before "Games/Game1", the name "Game1" would
        // stop at the former and fail. The location itself contains its own name, so the walk ends
        // there at the latest.
        for (const auto& other : locations) {
            if (other.at("type") != type) continue;
            if (other.at("key").get<std::string>().find(name) != std::string::npos) {
                EXPECT_EQ(other.at("key"), key) << "the name " << name << " finds another location first";
                break;
            }
        }
    }
    for (const auto& [label, type] : AssetCatalogHelper::AppLabelTable()) {
        // Indexing creates a 0 for a label no location carries, so a missing label fails here like
        // one with too few entries.
        EXPECT_GE(perLabel[label], 2) << label;
    }
}

TEST(BundledCatalogue, ItsTemplatesAndTextsLoadByName) {
    engine::testing::World world;
    // The first use of the instance starts the listing with the app's own table, so no call to
    // Init is needed before waiting.
    AssetCatalogHelper::Instance();
    for (int i = 0; i < 10 && AssetCatalogHelper::WaitForInit()->keepWaiting(); ++i) world.Frame();
    engine::GameObject* game = nullptr;
    std::string json;
    // "CakeGame" is also part of "CakeGameData", but the search looks only at locations of the
    // requested type, so the template and the text don't get in each other's way.
    auto first = AssetCatalogHelper::Instance().LoadAsset<engine::GameObject>(
        "CakeGame", [&](engine::GameObject* loaded) { game = loaded; });
    auto second = AssetCatalogHelper::Instance().LoadAsset<engine::TextAsset>(
        "CakeGameData", [&](engine::TextAsset* loaded) { json = loaded ? loaded->text() : ""; });
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    world.Frame(2);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->name, "CakeGame");
    EXPECT_EQ(nlohmann::json::parse(json).at("name"), "CakeGame");
    // Released while the run is alive: a template must not outlive the world's reset.
    AssetCatalogHelper::OnSceneUnloaded(engine::SceneManager::GetActiveScene());
    EXPECT_FALSE(first->OperationHandle.IsValid());
}

// Every game a menu button, a sub-selection menu, a play-next suggestion or a sequence names is
// found: a 3D game as a scene of the build, anything else as a template of the bundled catalogue,
// by the same first-key-containing-the-name rule the app loads with.
TEST(BundledCatalogue, EveryMenuButtonsAndSequencesTemplateResolves) {
    const fs::path source = engine::testing::World::SourceDataPath();
    // A file that can't be opened fails the test but doesn't stop it. The null value returned is
    // neither object nor array, so the walk below passes over it.
    auto read = [](const fs::path& path) {
        std::ifstream in(path);
        EXPECT_TRUE(in) << path;
        return in ? nlohmann::json::parse(in) : nlohmann::json();
    };
    const auto catalogue = read(fs::path(engine::testing::World::BundledDataPath()) / "catalog/catalog.json");
    std::set<std::string> buildScenes;
    const auto build = read(source / "build.json");
    for (const auto& scene : build.at("scenes"))
        buildScenes.insert(fs::path(scene.get<std::string>()).stem().string());
    auto resolves = [&](const std::string& name) {
        for (const auto& location : catalogue.at("locations")) {
            if (location.at("type") == "GameObject" &&
                location.at("key").get<std::string>().find(name) != std::string::npos)
                return true;
        }
        return false;
    };

    // Each name keeps the file it came from, so that a failure can say where to look.
    struct Named {
        std::string name;
        bool is3d;
        std::string where;
    };
    std::vector<Named> names;
    // The function calls itself for nested nodes, which a plain lambda held in auto can't do by
    // its own name, hence std::function. It adds to the list above as it goes, and a node may
    // contribute through several of the rules below.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& node,
                                                                              const std::string& where) {
        if (node.is_object()) {
            if (node.contains("TemplateName") && node.at("TemplateName").is_string())
                names.push_back({node.at("TemplateName"), node.value("Is3dGame", false), where});
            // Entries of these lists are plain names without a 3D flag, so they are looked up as
            // templates. The general descent further down visits them again but ignores strings,
            // so nothing is added twice.
            for (const char* list : {"miniGameTemplateAddresses", "miniGamesGroup"}) {
                if (node.contains(list))
                    for (const auto& address : node.at(list)) names.push_back({address, false, where});
            }
            // A sub-selection button names its game by its object's name, before " ~ ".
            if (node.contains("components") && node.contains("name")) {
                for (const auto& component : node.at("components")) {
                    if (component.value("type", "") ==
                        "MainApp.Scripts.SubSelectionScene.SubSelectionButton") {
                        // An object named "Cake ~ 2" gives "Cake". Without the separator, find
                        // returns npos and the whole name is used.
                        std::string name = node.at("name");
                        names.push_back({name.substr(0, name.find(" ~ ")), false, where});
                    }
                }
            }
            for (const auto& [key, child] : node.items()) walk(child, where);
        } else if (node.is_array()) {
            for (const auto& child : node) walk(child, where);
        }
    };
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".scene" || extension == ".template")
            walk(read(entry.path()), entry.path().filename().string());
        // These files describe one game each at the top level, so they are read directly and not
        // walked. A missing "Name" throws, while a missing "Is3dGame" counts as false.
        if (extension == ".gamedata") {
            const auto game = read(entry.path());
            names.push_back(
                {game.at("Name"), game.value("Is3dGame", false), entry.path().filename().string()});
        }
    }
    // With an empty list the loop below would pass without checking anything, for instance if the
    // file extensions or field names changed.
    EXPECT_GT(names.size(), 10u) << "the menus and sequences were found";
    for (const Named& named : names) {
        // A 3D game must match a scene name exactly, while a template needs only a key that
        // contains its name.
        if (named.is3d)
            EXPECT_TRUE(buildScenes.count(named.name)) << named.where << ": 3D game " << named.name;
        else
            EXPECT_TRUE(resolves(named.name)) << named.where << ": template " << named.name;
    }
}
