/*
 * Exercises the file helpers against a real temporary folder: whole-file reads and writes,
 * listings, deletion and the joining of a file name to a root folder. Failures come back as false
 * or an empty optional, and the tests pair that result with the number of log lines it produced.
 * One static hook makes a write fail on purpose.
 */
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "PlatformTestSupport.h"

namespace engine {
namespace {

using test::LogCapture;
using test::TempDir;

TEST(FilesTest, AnAtomicWriteReplacesTheWholeFileAndLeavesNoTemporaryFileBehind) {
    TempDir dir;
    std::string path = dir / "save.json";
    ASSERT_TRUE(Files::WriteAllText(path, "a much longer first version"));
    // The second text is shorter, so a leftover tail of the first one would show in the read
    // below.
    ASSERT_TRUE(Files::WriteAllText(path, "second"));
    std::vector<std::uint8_t> bytes = {0, 1, 2, 255};
    ASSERT_TRUE(Files::WriteAllBytes(dir / "blob.bin", bytes));

    EXPECT_EQ(Files::ReadAllText(path), "second");
    EXPECT_EQ(Files::ReadAllBytes(dir / "blob.bin"), bytes);
    std::vector<std::string> all;
    // The folder is walked directly instead of through ListFiles, so the check doesn't depend on
    // the code being tested. The iteration order is unspecified, hence the sort.
    for (auto& entry : std::filesystem::directory_iterator(dir.path()))
        all.push_back(entry.path().filename());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"blob.bin", "save.json"}));
}

TEST(FilesTest, AWriteThatFailsMidwayKeepsTheOldFileWholeAndSaysSo) {
    TempDir dir;
    std::string path = dir / "save.json";
    ASSERT_TRUE(Files::WriteAllText(path, "old content"));
    LogCapture log;
    Files::testing::FailNextWriteAfter(3);
    EXPECT_FALSE(Files::WriteAllText(path, "new content that never lands"));
    EXPECT_EQ(Files::ReadAllText(path), "old content");
    EXPECT_EQ(Files::ListFiles(dir.path()), (std::vector<std::string>{"save.json"}));
    EXPECT_EQ(log.Count(LogType::Error, path), 1);
    // The hook fires once.
    EXPECT_TRUE(Files::WriteAllText(path, "next"));
}

TEST(FilesTest, ReadsOfMissingFilesAreQuietButOtherFailuresAreLogged) {
    TempDir dir;
    LogCapture log;
    EXPECT_EQ(Files::ReadAllText(dir / "missing.txt"), std::nullopt);
    EXPECT_EQ(Files::ReadAllBytes(dir / "missing.bin"), std::nullopt);
    EXPECT_EQ(log.Count(LogType::Error), 0);

    // Reading a folder as a file and writing below a missing folder log one error apiece.
    // WriteAllText does not create parent folders.
    EXPECT_EQ(Files::ReadAllText(dir.path()), std::nullopt);
    EXPECT_FALSE(Files::WriteAllText(dir / "no/such/folder/x.txt", "x"));
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

TEST(FilesTest, DirectoriesAreCreatedListedAndDeletedRecursively) {
    TempDir dir;
    std::string root = dir / "a";
    // Neither "a" nor "b" exists yet, so one call has to create the whole chain.
    ASSERT_TRUE(Files::CreateDirectory(root + "/b/c"));
    ASSERT_TRUE(Files::WriteAllText(root + "/z.txt", "z"));
    ASSERT_TRUE(Files::WriteAllText(root + "/y.txt", "y"));
    ASSERT_TRUE(Files::WriteAllText(root + "/b/c/deep.txt", "d"));
    ASSERT_TRUE(Files::CreateDirectory(root + "/a2"));

    // Listings hold bare names in sorted order and do not descend: z.txt was written first but
    // comes last, and deep.txt is absent.
    EXPECT_EQ(Files::ListFiles(root), (std::vector<std::string>{"y.txt", "z.txt"}));
    EXPECT_EQ(Files::ListDirectories(root), (std::vector<std::string>{"a2", "b"}));
    EXPECT_TRUE(Files::Exists(root + "/z.txt"));
    EXPECT_FALSE(Files::Exists(root + "/b"));
    EXPECT_TRUE(Files::DirectoryExists(root + "/b"));

    EXPECT_TRUE(Files::Delete(root + "/z.txt"));
    EXPECT_FALSE(Files::Delete(root + "/z.txt"));
    EXPECT_FALSE(Files::Delete(root + "/b")) << "Delete is for files";
    EXPECT_TRUE(Files::DeleteDirectory(root));
    EXPECT_FALSE(Files::DirectoryExists(root));
    EXPECT_TRUE(Files::ListFiles(root).empty());
}

TEST(FilesTest, AConfinedPathRefusesNamesThatCouldLeaveTheRoot) {
    using namespace std::string_literals;
    LogCapture log;
    // The s suffix keeps the embedded zero character. As a plain literal the string would end
    // after "x", which is an acceptable name.
    const std::vector<std::string> refused = {"../x",        "..",   ".",     "",  "a/b",
                                              "/etc/passwd", "a\\b", "x\0y"s, "x/"};
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Files::ConfinedPath("/data/saves", name), std::nullopt);
    }
    EXPECT_EQ(log.Count(LogType::Warning), static_cast<int>(refused.size()));

    EXPECT_EQ(Files::ConfinedPath("/data/saves", "slot1.json"), "/data/saves/slot1.json");
    // A root that ends in a slash gets no second one, and a name that merely starts with two dots
    // is an ordinary file name.
    EXPECT_EQ(Files::ConfinedPath("/data/saves/", "..hidden"), "/data/saves/..hidden");
}

}  // namespace
}  // namespace engine
