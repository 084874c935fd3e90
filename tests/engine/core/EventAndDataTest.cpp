/*
 * Checks the data-driven side of the engine: events bound in scene text, cloning, templates,
 * loader errors, scene switching and project settings. Most tests build a small scene from JSON,
 * trigger something and compare the journal, a shared list of strings to which probe components
 * add their calls and lifecycle hooks. Building or cloning objects can write to that journal too,
 * so tests clear it just before the step they examine. The settings tests instead load a project
 * file and inspect the layer matrices bit by bit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Probe.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/SceneLoader.h"
#include "engine/testing/World.h"

using engine::GameObject;
using engine::Ref;
using probe::Journal;
using probe::Probe;

namespace {
struct DataTest : ::testing::Test {
    engine::testing::World world;
    // The journal outlives a single test, so entries from an earlier one have to be dropped here.
    DataTest() { Journal().clear(); }
};
}  // namespace

TEST_F(DataTest, SceneBoundListenersRunBeforeCodeListenersAndRemoveAllKeepsThem) {
    std::string error;
    // The button refers to "t" before that object appears in the text, so references must be
    // resolved after the objects have been created.
    ASSERT_TRUE(world.BuildScene(R"({"objects": [
        {"name": "Button", "id": "b", "components": [{"type": "Tests.Probe", "fields": {
            "onPoke": [{"target": {"ref": "t/Tests.Probe"}, "method": "Poke"},
                       {"target": {"ref": "t/Tests.Probe"}, "method": "SetValue", "arg": 7}]}}]},
        {"name": "Target", "id": "t", "components": [{"type": "Tests.Probe"}]}]})",
                                 error))
        << error;
    Probe* button = GameObject::Find("Button")->GetComponent<Probe>();
    Probe* target = GameObject::Find("Target")->GetComponent<Probe>();
    Journal().clear();
    button->onPoke.AddListener([] { Journal().push_back("code"); });
    button->onPoke.Invoke();
    // SetValue leaves no journal entry, so the second binding shows only through the target's
    // value below.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Target.Poke", "code"}));
    EXPECT_EQ(target->value, 7);
    button->onPoke.RemoveAllListeners();
    Journal().clear();
    button->onPoke.Invoke();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Target.Poke"})) << "scene-bound listeners stay";
    // Assigning a new event replaces the whole object, scene bindings included, which
    // RemoveAllListeners does not do.
    button->onPoke = engine::Event<>();
    Journal().clear();
    button->onPoke.Invoke();
    EXPECT_TRUE(Journal().empty()) << "a fresh event clears both kinds";
}

TEST_F(DataTest, DynamicBindingsPassTheEventArgumentAndDeadTargetsAreSkipped) {
    std::string error;
    ASSERT_TRUE(
        world.BuildScene(R"([{"name": "A", "id": "a", "components": [{"type": "Tests.Probe", "fields": {
            "onNumber": [{"target": {"ref": "b/Tests.Probe"}, "method": "SetValue"}]}}]},
        {"name": "B", "id": "b", "components": [{"type": "Tests.Probe"}]}])",
                         error))
        << error;
    Probe* a = GameObject::Find("A")->GetComponent<Probe>();
    Probe* b = GameObject::Find("B")->GetComponent<Probe>();
    // The binding gives no "arg", so the event's own number is handed to SetValue. In the test
    // above, "arg": 7 supplied the value instead.
    a->onNumber.Invoke(42);
    EXPECT_EQ(b->value, 42);
    // Only the component dies; object B stays. The binding must notice that its target component
    // is gone.
    engine::Object::DestroyImmediate(b);
    EXPECT_NO_THROW(a->onNumber.Invoke(1));
}

TEST_F(DataTest, AOneArgumentEventBoundToANoArgumentOperationCallsItWithoutTheArgument) {
    std::string error;
    ASSERT_TRUE(
        world.BuildScene(R"([{"name": "A", "id": "a", "components": [{"type": "Tests.Probe", "fields": {
            "onNumber": [{"target": {"ref": "a/Tests.Probe"}, "method": "Poke"}]}}]}])",
                         error))
        << error;
    Journal().clear();
    // Poke takes no argument, so the 5 is dropped and the binding still counts as valid.
    GameObject::Find("A")->GetComponent<Probe>()->onNumber.Invoke(5);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Poke"}));
}

TEST_F(DataTest, AnExceptionInAListenerPropagatesAndSkipsTheRest) {
    Probe& probe = world.Create("P").AddComponent<Probe>();
    int later = 0;
    probe.onPoke.AddListener([] { throw engine::Error("listener failed"); });
    probe.onPoke.AddListener([&] { ++later; });
    // Listeners run in the order they were added, so the throwing one comes first and the counter
    // is never reached.
    EXPECT_THROW(probe.onPoke.Invoke(), engine::Error);
    EXPECT_EQ(later, 0);
}

TEST_F(DataTest, AnOwnedCodeListenerIsSkippedOnceItsOwnerDies) {
    Probe& source = world.Create("S").AddComponent<Probe>();
    GameObject& owner = world.Create("O");
    int calls = 0;
    // The owner ties the listener's life to an object: the first Invoke counts, the one after the
    // owner's destruction does not.
    source.onPoke.AddListener(owner, [&] { ++calls; });
    source.onPoke.Invoke();
    engine::Object::DestroyImmediate(&owner);
    source.onPoke.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST_F(DataTest, InstantiateRemapsReferencesInsideTheTreeAndKeepsOutsideOnes) {
    std::string error;
    ASSERT_TRUE(world.BuildScene(R"([
        {"name": "Outside", "id": "out"},
        {"name": "Card", "id": "card", "components": [{"type": "Tests.Probe", "fields": {
            "other": {"ref": "out"}, "peer": {"ref": "face/Tests.Probe"},
            "onPoke": [{"target": {"ref": "face/Tests.Probe"}, "method": "Poke"}]}}],
         "children": [{"name": "Face", "id": "face", "components": [{"type": "Tests.Probe", "fields": {"value": 3}}]}]}])",
                                 error))
        << error;
    GameObject& card = *GameObject::Find("Card");
    // The clone covers Card and its child Face. Its peer and onPoke targets lie inside that tree
    // and must move to the copied Face, while other points outside and must stay as it is.
    GameObject& clone = engine::Object::Instantiate(card);
    Probe* cloneProbe = clone.GetComponent<Probe>();
    Probe* cloneFace = clone.transform().GetChild(0).gameObject().GetComponent<Probe>();
    EXPECT_EQ(cloneProbe->peer.get(), cloneFace) << "inside reference points at the clone";
    EXPECT_EQ(cloneProbe->other.get(), GameObject::Find("Outside")) << "outside reference stays";
    EXPECT_EQ(cloneFace->value, 3);
    // Instantiating ran the clone's lifecycle hooks, which would otherwise be the first journal
    // entries.
    Journal().clear();
    cloneProbe->onPoke.Invoke();
    ASSERT_EQ(Journal().size(), 1u);
    EXPECT_EQ(Journal()[0], "Face.Poke");
    // The original and the copied child are both named "Face", so the journal line alone cannot
    // tell them apart; comparing the target pointer does.
    EXPECT_EQ(cloneProbe->onPoke.bindings()[0].target.get(), cloneFace);
}

TEST_F(DataTest, TemplateChildrenWithOverridesAndDormantTemplates) {
    std::string error;
    auto templ = engine::data::SceneLoader::LoadTemplateFromText(
        R"({"name": "x", "components": [{"type": "Tests.Probe", "fields": {"value": 5}}]})",
        "cards/Card.template", error);
    ASSERT_TRUE(templ) << error;
    // The name comes from the file name in the path, not from the "x" in the text.
    EXPECT_EQ(templ->root().name, "Card");
    EXPECT_TRUE(Journal().empty()) << "template objects never run lifecycle hooks";
    EXPECT_EQ(engine::Object::FindObjectsOfType<Probe>(true).size(), 0u) << "templates are not in a scene";
    GameObject& copy = engine::Object::Instantiate(templ->root());
    EXPECT_EQ(copy.name, "Card(Clone)");
    EXPECT_EQ(copy.GetComponent<Probe>()->value, 5);
    // The hooks already log the "(Clone)" name, so the copy is renamed before Awake runs. Awake
    // comes before OnEnable.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Card(Clone).Awake", "Card(Clone).OnEnable"}));
}

TEST_F(DataTest, LoaderErrorsNameFileObjectAndFieldAndLoadNothing) {
    // The expected text is a fragment searched for in the message, so the wording around it may
    // change.
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"([{"name": "A", "components": [{"type": "No.Such"}]}])",
         "A: field \"type\": unknown component type"},
        {R"([{"name": "A", "components": [{"type": "Tests.Probe", "fields": {"value": "x"}}]}])",
         "A: Tests.Probe: field \"value\": expected a number"},
        {R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Tests.Probe", "fields": {"peer": {"ref": "zz"}}}]}]}])",
         "A/B: Tests.Probe: field \"peer\": no object with id \"zz\""},
        {R"([{"name": "A", "components": [{"type": "Tests.Probe", "fields": {"nope": 1}}]}])",
         "unknown field \"nope\""},
        {R"([{"name": "A", "layer": "No Layer"}])", "A: field \"layer\": unknown layer"},
        {R"({"no": "objects"})", "a scene file is a list"},
    };
    // The cases share one world. A case that left an object behind would also break the root count
    // of those after it.
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(world.BuildScene(c.text, error)) << c.text;
        // Scene text built through the world is reported under the file name "test.scene".
        EXPECT_NE(error.find("test.scene: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 0) << "nothing of the file is loaded";
        EXPECT_TRUE(Journal().empty());
    }
}

TEST_F(DataTest, SceneLoadSwapsScenesWithEventsAndDontDestroyOnLoadSurvives) {
    std::filesystem::path root = std::filesystem::path(world.persistentPath()) / "data";
    std::filesystem::create_directories(root / "scenes");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before a load reads it.
    std::ofstream(root / "scenes" / "SplashScene.scene") << R"([{"name": "Splash"}])";
    engine::data::AssetLoaders::SetDataRoot(root.string());
    // LoadScene(0) below is an index into this list.
    engine::SceneManager::SetBuildList({"scenes/SplashScene.scene"});
    GameObject& keeper = world.Create("Keeper");
    engine::Object::DontDestroyOnLoad(keeper);
    GameObject& doomed = world.Create("Doomed");
    // Refs turn false once their object is destroyed, so they can be tested after the load, when a
    // plain reference to the doomed object would dangle.
    Ref<GameObject> keeperRef(&keeper), doomedRef(&doomed);
    std::vector<std::string> events;
    engine::SceneManager::sceneUnloaded.AddListener(
        [&](engine::Scene& s) { events.push_back("unloaded " + s.name()); });
    engine::SceneManager::sceneLoaded.AddListener(
        [&](engine::Scene& s, engine::LoadSceneMode) { events.push_back("loaded " + s.name()); });
    engine::SceneManager::LoadScene(0);
    EXPECT_TRUE(doomedRef) << "the load happens on the next frame";
    world.Frame();
    EXPECT_FALSE(doomedRef);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "SplashScene");
    // The old scene is reported as unloaded before the new one as loaded. The scene's name is the
    // file's stem, "SplashScene", not that of its root object "Splash".
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded Untitled", "loaded SplashScene"}));
    engine::SceneManager::LoadScene("Missing");
    // The failed load also waits for a frame, so the check would prove nothing without running
    // one.
    world.Frame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "SplashScene")
        << "a missing scene leaves the current one";
}

TEST_F(DataTest, CollisionMatricesReadTheSameInAnyKeyOrder) {
    // "UI" lists "Water", "Water" lists "Default": UI-Water and Water-Default collide whichever
    // key is read first; UI, being listed, leaves out what it does not name.
    struct Pair {
        const char* a;
        const char* b;
        bool collide;
    };
    // UI and Water are listed without naming themselves, so neither collides with itself.
    // TransparentFX is not listed: it collides with Default, also unlisted, but not with UI, whose
    // list leaves it out.
    const Pair pairs[] = {{"UI", "Water", true},         {"Water", "Default", true},
                          {"UI", "Default", false},      {"UI", "UI", false},
                          {"Water", "Water", false},     {"TransparentFX", "Default", true},
                          {"TransparentFX", "UI", false}};
    const char* orders[] = {R"({"UI": ["Water"], "Water": ["Default"]})",
                            R"({"Water": ["Default"], "UI": ["Water"]})"};
    const auto path = std::filesystem::path(world.persistentPath()) / "project.json";
    for (const char* matrix : orders) {
        // Adds the key order in use to failure messages, as the pair names are the same in both
        // rounds.
        SCOPED_TRACE(matrix);
        // Both matrices get the same text, so one table of pairs serves for 2D and 3D. The file is
        // overwritten in each round and closed before it is loaded.
        std::ofstream(path) << R"({"collisionMatrix2D": )" << matrix << R"(, "collisionMatrix3D": )" << matrix
                            << "}";
        ASSERT_TRUE(engine::data::LoadProjectSettings(path.string()));
        for (const Pair& p : pairs) {
            const int a = engine::LayerMask::NameToLayer(p.a);
            const int b = engine::LayerMask::NameToLayer(p.b);
            for (auto* m : {&engine::ProjectSettings::collisionMatrix2D(),
                            &engine::ProjectSettings::collisionMatrix3D()}) {
                // A row is one layer's bit mask, and bit b of row a says whether a and b collide.
                // The pair is stored twice, so the mirrored bit is checked next.
                EXPECT_EQ(((*m)[size_t(a)] >> b) & 1u, p.collide ? 1u : 0u) << p.a << "-" << p.b;
                EXPECT_EQ(((*m)[size_t(b)] >> a) & 1u, p.collide ? 1u : 0u)
                    << "symmetric " << p.a << "-" << p.b;
            }
        }
    }
}

TEST_F(DataTest, TheBundledProjectSettingsStateBothCollisionMatrices) {
    // The JSON is parsed directly because the loaded matrices would not show which keys the file
    // states.
    std::ifstream in(engine::testing::World::SourceDataPath() + "/settings/project.json");
    nlohmann::json document = nlohmann::json::parse(in);
    EXPECT_TRUE(document.contains("collisionMatrix2D"));
    EXPECT_TRUE(document.contains("collisionMatrix3D"));
    ASSERT_TRUE(engine::data::LoadProjectSettings(engine::testing::World::SourceDataPath() +
                                                  "/settings/project.json"));
    const int interaction = engine::LayerMask::NameToLayer("Interaction Layer");
    // Stops the test on a negative result, which would become a huge index when converted to
    // size_t below.
    ASSERT_GE(interaction, 0);
    // This reads the layer's own bit in its own row, so it is about colliders that share the
    // layer.
    EXPECT_TRUE((engine::ProjectSettings::collisionMatrix2D()[size_t(interaction)] >> interaction) & 1u)
        << "interaction colliders overlap one another";
}
