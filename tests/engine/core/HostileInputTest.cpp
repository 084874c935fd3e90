// Files built to break the readers: each must end in a clear error, with nothing loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/Format.h"
#include "engine/base/JsonDepth.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/SceneLoader.h"
#include "engine/host/ScriptPlayer.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3Int.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/Codec.h"
#include "engine/testing/World.h"

namespace {

// Ends in a slash so a file name can be appended directly. Where the folder becomes the data root,
// the tests cut that last character off.
const std::string HOSTILE = std::string(BAKERY_SOURCE_DIR) + "/tests/data/hostile/";

// Binary mode hands the bytes over unchanged. A file that can't be opened gives an empty string
// here, which the JSON parser then rejects by throwing.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The data root is static state that outlives a test. It is saved before the test body can change
// it and put back in the destructor, so one test's folder does not leak into the next.
struct HostileTest : ::testing::Test {
    engine::testing::World world;
    std::string savedRoot = engine::data::AssetLoaders::dataRoot();
    HostileTest() { engine::data::SceneLoader::Install(); }
    ~HostileTest() override { engine::data::AssetLoaders::SetDataRoot(savedRoot); }

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a loader opens it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(world.persistentPath() + "/" + name) << text;
    }
    // The text must be well-formed JSON, since a parse error throws here instead of coming back
    // through error. The roots are dropped because callers look only at the result and the
    // message.
    bool BuildScene(const std::string& text, std::string& error) {
        std::vector<engine::GameObject*> roots;
        return engine::data::SceneLoader::BuildScene(engine::SceneManager::GetActiveScene(),
                                                     nlohmann::json::parse(text), "test.scene", error, roots);
    }
};

// No fields are resolved here: the number codecs never ask.
struct NoContext : engine::reflect::ReadContext {
    engine::Object* ResolveRef(const std::string&, std::type_index, std::string&) override { return nullptr; }
    engine::Object* ResolveAsset(const std::string&, std::type_index, std::string&) override {
        return nullptr;
    }
    void UnknownField(const std::string&, const std::string&) override {}
};

}  // namespace

// Covers a cycle of one file and a cycle of two. The message must spell out the whole chain,
// ending with the name that closes it.
TEST_F(HostileTest, TemplatesThatIncludeThemselvesAreRefusedNamingTheChain) {
    std::string error;
    engine::data::AssetLoaders::SetDataRoot(HOSTILE.substr(0, HOSTILE.size() - 1));
    EXPECT_FALSE(engine::data::SceneLoader::LoadTemplate("07-template-self-include.template", error));
    EXPECT_NE(
        error.find("includes itself: 07-template-self-include.template -> 07-template-self-include.template"),
        std::string::npos)
        << error;

    // From here on the templates are written by the test itself, so the root moves to the world's
    // own folder.
    engine::data::AssetLoaders::SetDataRoot(world.persistentPath());
    Write("A.template", R"({"children": [{"template": "B.template"}]})");
    // The leading ./ spells the same file differently. The chain expected below still ends in
    // plain A.template, so the cycle has to be found on the normalised path.
    Write("B.template", R"({"children": [{"template": "./A.template"}]})");
    // Emptied so that the search below can't match the chain left by the first failure.
    error.clear();
    EXPECT_FALSE(engine::data::SceneLoader::LoadTemplate("A.template", error));
    EXPECT_NE(error.find("A.template -> B.template -> A.template"), std::string::npos) << error;

    // The same template twice side by side is no cycle.
    Write("Leaf.template", R"({"name": "leaf"})");
    Write("Pair.template", R"({"children": [{"template": "Leaf.template"}, {"template": "Leaf.template"}]})");
    // Asserted, not just expected, because the next check dereferences the result.
    auto pair = engine::data::SceneLoader::LoadTemplate("Pair.template", error);
    ASSERT_TRUE(pair) << error;
    EXPECT_EQ(pair->root().transform().childCount(), 2);
}

// The depth limit counts levels along one path through the tree, whether they come from a single
// text or are added by an included template.
TEST_F(HostileTest, ChildrenNestedTooDeepAreALoaderError) {
    std::string error;
    engine::data::AssetLoaders::SetDataRoot(HOSTILE.substr(0, HOSTILE.size() - 1));
    EXPECT_FALSE(engine::data::SceneLoader::LoadTemplate("08-template-deep-children-150KB.template", error));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;

    // 256 levels load; one more does not, also when a template child brings the extra levels.
    auto nest = [](int levels, const std::string& leaf) {
        // Wraps the leaf in the given number of objects: nest(2, "{}") gives {"children":
        // [{"children": [{}]}]}, with the leaf two levels below the root.
        std::string text;
        for (int i = 0; i < levels; ++i) text += R"({"children": [)";
        text += leaf;
        for (int i = 0; i < levels; ++i) text += "]}";
        return text;
    };
    EXPECT_TRUE(engine::data::SceneLoader::LoadTemplateFromText(nest(256, "{}"), "deep.template", error))
        << error;
    EXPECT_FALSE(engine::data::SceneLoader::LoadTemplateFromText(nest(257, "{}"), "deeper.template", error));
    EXPECT_NE(error.find("children nested deeper than 256 levels"), std::string::npos) << error;

    engine::data::AssetLoaders::SetDataRoot(world.persistentPath());
    // 200 levels are fine alone, so the two results below depend on what the including text adds:
    // 56 + 200 = 256 fits, 57 + 200 = 257 does not.
    Write("Tall.template", nest(200, "{}"));
    EXPECT_TRUE(engine::data::SceneLoader::LoadTemplateFromText(nest(56, R"({"template": "Tall.template"})"),
                                                                "fits.template", error))
        << error;
    EXPECT_FALSE(engine::data::SceneLoader::LoadTemplateFromText(nest(57, R"({"template": "Tall.template"})"),
                                                                 "over.template", error));
    EXPECT_NE(error.find("nests children deeper than 256 levels"), std::string::npos) << error;
}

// Each accepted value sits on or inside a limit and each refused one lies outside it or is not
// whole, so a codec that wrapped or truncated would be caught.
TEST_F(HostileTest, OutOfRangeNumbersAreLoaderErrors) {
    std::string error;
    EXPECT_FALSE(BuildScene(ReadText(HOSTILE + "10a-scene-layer-1e10.json"), error));
    EXPECT_NE(error.find("A: field \"layer\": 10000000000.0 is not a layer name or a layer number 0 to 31"),
              std::string::npos)
        << error;
    // One past the top, one below the bottom, and a fraction inside the range, which must be
    // refused and not rounded to 2 or 3.
    for (const char* layer : {"32", "-1", "2.5"}) {
        EXPECT_FALSE(BuildScene(std::string(R"([{"name": "A", "layer": )") + layer + "}]", error)) << layer;
        EXPECT_NE(error.find("is not a layer name or a layer number"), std::string::npos) << error;
    }
    EXPECT_TRUE(BuildScene(R"([{"name": "A", "layer": 31}])", error)) << error;

    // Whole-number vectors and 8-bit colours: in range they read, out of range they are refused.
    NoContext context;
    engine::Vector2Int v2;
    engine::Vector3Int v3;
    engine::Color32 c;
    using engine::reflect::Codec;
    // 2147483647 is the largest 32-bit int and must arrive exactly, with no rounding on the way.
    Codec<engine::Vector2Int>::Read(nlohmann::json::parse("[-3, 2147483647]"), v2, context);
    EXPECT_EQ(v2, engine::Vector2Int(-3, 2147483647));
    // Three numbers are enough for a colour; alpha then reads as 255.
    Codec<engine::Color32>::Read(nlohmann::json::parse("[255, 0, 7]"), c, context);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.b, 7);
    EXPECT_EQ(c.a, 255);
    // Too large, too small, not whole, and the object form: 3e9 is a whole number but lies above
    // 2147483647.
    const char* badVectors[] = {"[1e10, 5]", "[5, -1e10]", "[0.5, 1]", "{\"x\": 3e9}"};
    for (const char* text : badVectors) {
        EXPECT_THROW(Codec<engine::Vector2Int>::Read(nlohmann::json::parse(text), v2, context),
                     engine::reflect::FieldError)
            << text;
        EXPECT_THROW(Codec<engine::Vector3Int>::Read(nlohmann::json::parse(text), v3, context),
                     engine::reflect::FieldError)
            << text;
    }
    // Puts the bad value in red, green and alpha in turn, then in the object form, so every
    // notation is range-checked.
    for (const char* text : {"[256, 0, 0]", "[0, -1, 0]", "[0, 0, 0, 1e10]", "{\"r\": 300}"}) {
        EXPECT_THROW(Codec<engine::Color32>::Read(nlohmann::json::parse(text), c, context),
                     engine::reflect::FieldError)
            << text;
    }
    int whole = 0;
    // Plain integers take the same check as vector parts: ten billion does not fit in 32 bits and
    // must not wrap.
    EXPECT_THROW(Codec<int>::Read(nlohmann::json::parse("10000000000"), whole, context),
                 engine::reflect::FieldError);
    uint8_t byte = 0;
    // 256 would become 0 if it were simply cast to a byte; 255 below is the last value that fits.
    EXPECT_THROW(Codec<uint8_t>::Read(nlohmann::json::parse("256"), byte, context),
                 engine::reflect::FieldError);
    Codec<uint8_t>::Read(nlohmann::json::parse("255"), byte, context);
    EXPECT_EQ(byte, 255);
}

TEST_F(HostileTest, ScriptsNestedTooDeepOrWithABadTimeoutAreScriptErrors) {
    struct Case {
        const char* file;
        const char* expected;
    };
    const Case cases[] = {
        {"09a-script-deep-nesting-dump.json", "JSON nested deeper than 1024 levels"},
        {"09b-script-deep-nesting-copy.json", "JSON nested deeper than 1024 levels"},
        {"10c-script-negative-timeout.json", "step 1: \"timeout\" -10000000000.0 is not a number of seconds"},
    };
    for (const Case& c : cases) {
        // A new player for each file, so nothing from one failed load can affect the next.
        engine::ScriptPlayer player;
        std::string error;
        EXPECT_FALSE(player.LoadFile(HOSTILE + c.file, error)) << c.file;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    engine::ScriptPlayer player;
    std::string error;
    // A positive timeout can be refused too, when it is too large. Zero is the lower edge and is
    // accepted.
    EXPECT_FALSE(player.Load(nlohmann::json::parse(R"([{"until_log": "x", "timeout": 1e10}])"), error));
    EXPECT_TRUE(player.Load(nlohmann::json::parse(R"([{"until_log": "x", "timeout": 0}])"), error)) << error;
}

TEST_F(HostileTest, JsonDepthIsCheckedOnTheTextBeforeParsing) {
    // nested(3) gives [[[]]], so the argument is exactly the deepest level reached.
    auto nested = [](int levels) {
        return std::string(size_t(levels), '[') + std::string(size_t(levels), ']');
    };
    // An empty result means the depth is acceptable. With no second argument the limit is 1024,
    // and that level itself is still allowed.
    EXPECT_EQ(engine::JsonDepthError(nested(1024)), "");
    EXPECT_EQ(engine::JsonDepthError(nested(1025)), "JSON nested deeper than 1024 levels");
    // Brackets inside strings, escaped quotes included, are text, not nesting.
    EXPECT_EQ(engine::JsonDepthError(R"(["[[[\"[[[", {"a": "{{{"}])", 2), "");
    // The string holds one escaped backslash, so the quote after it closes the string. The three
    // brackets before it already exceed the limit of 2.
    EXPECT_NE(engine::JsonDepthError(R"([[["\\"]]])", 2), "");

    // A preferences file nested too deep is corrupt: kept aside, defaults used.
    const std::string prefs = engine::PlayerPrefs::FilePath();
    // The outer object adds one level to the 5000 arrays, far beyond 1024. The stream closes at
    // the end of the statement, so Load sees the whole file.
    std::ofstream(prefs) << "{\"ints\": " << nested(5000) << "}";
    engine::PlayerPrefs::Load();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("a", 7), 7);
    EXPECT_TRUE(world.LogContains("nested deeper than 1024 levels")) << "the reason is logged";
    // The file has left its usual path, so the next load won't meet it again.
    EXPECT_FALSE(std::filesystem::exists(prefs));
}

// Both const and non-const null pointers are passed, since they are different argument types to a
// template. The second check shows that ordinary C strings still print as text.
TEST(FormatTest, NullCStringsPrintInsteadOfCrashing) {
    const char* none = nullptr;
    char* alsoNone = nullptr;
    EXPECT_EQ(engine::Format("reason: {0}, {1}", none, alsoNone), "reason: (null), (null)");
    EXPECT_EQ(engine::Format("{0} {1}", "text", static_cast<const char*>("ptr")), "text ptr");
}
