/*
 * Checks that catalogue fragments are joined in the order given, that a faulty fragment is
 * reported by file name, and that the result is written whole or not at all. Each test builds its
 * fragments as small JSON files in its own temporary folder and passes their paths to Join, which
 * fills a catalogue and a list of errors. WriteWhole is tested separately with plain text.
 */
#include "tools/catalogjoin/CatalogJoin.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

class CatalogJoinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so tests of this fixture do not share files.
        dir = fs::temp_directory_path() /
              ("catalogjoin_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an interrupted run may have left under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The temporary stream closes at the end of its statement, so Join can read the complete file
    // as soon as the path is returned.
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        std::ofstream(path) << text;
        return path;
    }
    // Builds one valid entry. The type can be varied on its own because two entries clash only
    // when key and type both match.
    static std::string Location(const std::string& key, const std::string& type = "GameObject") {
        return R"({"key": ")" + key + R"(", "labels": ["GamePrefabs"], "type": ")" + type +
               R"(", "file": "x"})";
    }

    fs::path dir;
};

TEST_F(CatalogJoinTest, SharedLocationsComeFirstThenEachFragmentInTheOrderGiven) {
    const fs::path shared =
        Write("shared.json", R"({"locations": [)" + Location("GamePrefabs/Confetti") + "]}");
    const fs::path maze = Write("maze.json", R"({"locations": [)" + Location("GamePrefabs/Maze") + "," +
                                                 Location("Sprites/Maze", "Sprite") + "]}");
    const fs::path slide = Write("slide.json", R"({"locations": [)" + Location("GamePrefabs/Slide") + "]}");
    const fs::path empty = Write("empty.json", R"({"locations": []})");

    nlohmann::json catalogue;
    std::vector<std::string> errors;
    // The empty fragment sits between two full ones to show that it adds nothing and does not
    // disturb the order.
    ASSERT_TRUE(catalogjoin::Join({shared, maze, empty, slide}, catalogue, errors));
    std::vector<std::string> keys;
    for (const auto& location : catalogue["locations"]) keys.push_back(location["key"]);
    EXPECT_EQ(keys, (std::vector<std::string>{"GamePrefabs/Confetti", "GamePrefabs/Maze", "Sprites/Maze",
                                              "GamePrefabs/Slide"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(CatalogJoinTest, EachFaultIsNamedWithItsFileAndNothingIsJoined) {
    const fs::path shared = Write("shared.json", R"({"locations": [)" + Location("GamePrefabs/Cake") + "]}");
    struct Case {
        const char* name;
        std::string text;
        std::string says;
    };
    // Each text breaks one rule: a repeated entry, cut-off JSON, a misspelt "locations", and an
    // entry without a "file".
    const Case cases[] = {
        {"twice.json", R"({"locations": [)" + Location("GamePrefabs/Cake") + "]}", "already listed in"},
        {"broken.json", R"({"locations": [)", "not valid JSON"},
        {"nolist.json", R"({"location": []})", "has no \"locations\" list"},
        {"nofile.json", R"({"locations": [{"key": "GamePrefabs/Pie", "type": "GameObject"}]})",
         "needs a \"key\", a \"type\" and a \"file\""},
    };
    for (const Case& c : cases) {
        nlohmann::json catalogue;
        std::vector<std::string> errors;
        // The shared file already lists the cake, which is what makes the first case a duplicate.
        // Catalogue and errors are new in each round, so the count of one belongs to this case
        // alone.
        EXPECT_FALSE(catalogjoin::Join({shared, Write(c.name, c.text)}, catalogue, errors)) << c.name;
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find(c.name), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    }
    nlohmann::json catalogue;
    std::vector<std::string> errors;
    EXPECT_FALSE(catalogjoin::Join({dir / "missing.json"}, catalogue, errors));
    EXPECT_NE(errors.at(0).find("cannot be read"), std::string::npos);
}

TEST_F(CatalogJoinTest, OneKeyMayNameAssetsOfDifferentTypes) {
    const fs::path a = Write("a.json", R"({"locations": [)" + Location("Cake") + "]}");
    const fs::path b = Write("b.json", R"({"locations": [)" + Location("Cake", "Sprite") + "]}");
    nlohmann::json catalogue;
    std::vector<std::string> errors;
    // "Cake" is listed once as a GameObject and once as a Sprite, and both entries are kept.
    EXPECT_TRUE(catalogjoin::Join({a, b}, catalogue, errors));
    EXPECT_EQ(catalogue["locations"].size(), 2u);
}

TEST_F(CatalogJoinTest, AWriteReplacesTheFileWholeOrLeavesItAsItWas) {
    // The "data" folder does not exist yet, so the first write has to create it.
    const fs::path out = dir / "data" / "catalog.json";
    std::string error;
    ASSERT_TRUE(catalogjoin::WriteWhole(out, "first", error)) << error;
    // The second write meets an existing file and must replace all of it, as the exact comparison
    // below shows.
    ASSERT_TRUE(catalogjoin::WriteWhole(out, "second", error)) << error;
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "second");

    // A directory in the way: the write fails, says why, and leaves no partial file behind.
    fs::create_directories(dir / "blocked.json");
    // A file cannot take the place of a directory, so the write fails at its last step and must
    // remove its ".part" file.
    EXPECT_FALSE(catalogjoin::WriteWhole(dir / "blocked.json", "text", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(dir / "blocked.json.part"));
}

}  // namespace
