/*
 * Tests a file store that writes under one folder, reads shipped files from a second one and falls
 * back to built-in resources. The fixture points all of these into a temporary world folder, then
 * reads the two root paths back so that tests can build full paths from them. Calls take either a
 * path relative to the storage or a full path under a root, and the tests compare their return
 * values with what is really on disk. Paths that leave the roots or are not in plain form must be
 * refused by each operation tried on them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/extensions/StorageManager.h"
#include "engine/data/AssetLoaders.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/testing/World.h"

using Library::Extensions::StorageManager;
namespace fs = std::filesystem;

namespace {

struct StorageManagerTest : ::testing::Test {
    engine::testing::World world;
    // Lies inside the persistent folder, so shipped files and written files share one tree. The
    // name "bundled" is what FileCount uses to tell them apart.
    fs::path data = fs::path(world.persistentPath()) / "bundled";
    std::string external;
    std::string internal;

    StorageManagerTest() {
        // The read-only data folder and the built-in resources live in a bundled data folder.
        engine::Application::SetDataPath(data.string());
        engine::data::AssetLoaders::SetDataRoot(data.string());
        // Reset comes after the data folders are set and before the roots are read, so that both
        // locations belong to this test's world and not to an earlier one.
        StorageManager::Reset();
        external = StorageManager::ExternalLocation();
        internal = StorageManager::InternalLocation();
    }

    void Bundle(const fs::path& relative, const std::string& text) {
        // An output stream does not create missing folders, so they are made first. The temporary
        // stream is closed at the end of its statement, which puts the text on disk before the
        // test goes on.
        fs::create_directories((data / relative).parent_path());
        std::ofstream(data / relative) << text;
    }

    // Every file under the persistent folder, to prove a refused call wrote nothing.
    int FileCount() const {
        int count = 0;
        for (auto& entry : fs::recursive_directory_iterator(world.persistentPath())) {
            // Any path containing "bundled" is skipped, so files placed by Bundle do not count,
            // while files next to the storage folder do.
            if (entry.is_regular_file() && entry.path().string().find("bundled") == std::string::npos)
                ++count;
        }
        return count;
    }
};

}  // namespace

TEST_F(StorageManagerTest, RootsFollowTheApplicationFolders) {
    EXPECT_EQ(external, world.persistentPath() + "/Storage/");
    // Both roots end in a slash, and the tests rely on this when they append a relative path by
    // plain string concatenation.
    EXPECT_EQ(internal, (data / "streaming").string() + "/Storage/");
}

TEST_F(StorageManagerTest, AWrittenFileIsReadBackAndFoundByItsRelativeAndFullPath) {
    // Neither A nor A/B exists beforehand, so the write has to create the folders as well.
    ASSERT_TRUE(StorageManager::Write("A/B/c.txt", "x"));
    EXPECT_TRUE(fs::is_directory(external + "A/B"));
    EXPECT_EQ(StorageManager::ReadNow("A/B/c.txt", "d"), "x");
    EXPECT_TRUE(StorageManager::IsFileExist("A/B/c.txt"));
    EXPECT_TRUE(StorageManager::IsFileExist(external + "A/B/c.txt"));
    EXPECT_EQ(StorageManager::GetFullPath("A/B/c.txt"), external + "A/B/c.txt");

    ASSERT_TRUE(StorageManager::Write("A/B/c.txt", "second"));
    EXPECT_EQ(StorageManager::ReadNow("A/B/c.txt", "d"), "second") << "a write replaces the whole file";

    // The bytes include a zero and 255, which would be lost or altered if binary data were handled
    // as a C string or as text.
    const std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0, 255};
    ASSERT_TRUE(StorageManager::Write("Icons/a.png", bytes));
    // Read through the engine's file layer and not the storage class, so a matching mistake in its
    // own read and write could not hide.
    EXPECT_EQ(engine::Files::ReadAllBytes(external + "Icons/a.png"), bytes);
}

TEST_F(StorageManagerTest, ReadNowFallsBackToTheBuiltInResourceThenTheDefault) {
    // The resource sits under resources/Storage, yet the storage is asked for "MoreApps/list.json"
    // alone, so the prefix is added during the lookup.
    Bundle("resources/Storage/MoreApps/list.json", R"({"moreApps": []})");
    EXPECT_EQ(StorageManager::ReadNow("MoreApps/list.json", "d"), R"({"moreApps": []})");
    EXPECT_EQ(StorageManager::ReadNow("Nowhere/list.json", "d"), "d");
    // The read-only folder takes part in look-ups only, never in ReadNow.
    Bundle("streaming/Storage/Shipped/a.txt", "shipped");
    // The same relative path gives the default here and is found by the two look-ups below. A
    // caller therefore cannot take IsFileExist as proof that ReadNow will return the file's
    // content.
    EXPECT_EQ(StorageManager::ReadNow("Shipped/a.txt", "d"), "d");
    EXPECT_TRUE(StorageManager::IsFileExist("Shipped/a.txt"));
    EXPECT_TRUE(StorageManager::IsFileExist(internal + "Shipped/a.txt"));
    EXPECT_EQ(StorageManager::GetFullPath("Shipped/a.txt"), internal + "Shipped/a.txt");
}

TEST_F(StorageManagerTest, AMissingFileIsReportedAndDeletingItChangesNothing) {
    EXPECT_EQ(StorageManager::GetFullPath("MoreApps/none.png"), std::nullopt);
    // The logged path is the one under the read-only root, although the file is absent from both
    // roots.
    EXPECT_TRUE(world.LogContains(internal + "MoreApps/none.png Doesn't exist"));
    EXPECT_FALSE(StorageManager::Delete("MoreApps/none.png"));
    EXPECT_FALSE(StorageManager::DeleteDirectory("MoreApps"));
    // Even a failed look-up or delete must not leave a file behind, and the fixture itself writes
    // none.
    EXPECT_EQ(FileCount(), 0);
}

TEST_F(StorageManagerTest, DeleteTakesRelativeAndFullPathsUnderTheWritableRoot) {
    StorageManager::Write("a.txt", "1");
    StorageManager::Write("b.txt", "2");
    StorageManager::Write("MoreApps/icon.png", "3");
    EXPECT_TRUE(StorageManager::Delete("a.txt"));
    // A relative and a full path to the writable root are interchangeable for deletion.
    EXPECT_TRUE(StorageManager::Delete(external + "b.txt"));
    EXPECT_FALSE(StorageManager::IsFileExist("a.txt"));
    // A trailing slash is accepted for a folder, while the refused-path test shows it rejected for
    // a file.
    EXPECT_TRUE(StorageManager::DeleteDirectory("MoreApps/"));
    EXPECT_FALSE(fs::exists(external + "MoreApps"));
}

TEST_F(StorageManagerTest, EraseEverythingKeepsTheCacheFolders) {
    // Two of the cache folders are filled one level down, so whole subtrees have to survive, not
    // just files directly inside.
    for (const char* folder : {"LurraStore/3", "MoreApps", "VideoMoreApp/2"}) {
        StorageManager::Write(std::string(folder) + "/file.png", "img");
    }
    StorageManager::Write("stray.json", "{}");
    StorageManager::Write("other.txt", "x");
    // Files lying directly in the storage root go, whatever their extension, and the three cache
    // folders stay with their content.
    StorageManager::EraseEverything();
    EXPECT_FALSE(StorageManager::IsFileExist("stray.json"));
    EXPECT_FALSE(StorageManager::IsFileExist("other.txt"));
    for (const char* file : {"LurraStore/3/file.png", "MoreApps/file.png", "VideoMoreApp/2/file.png"}) {
        EXPECT_TRUE(StorageManager::IsFileExist(file)) << file;
    }
}

TEST_F(StorageManagerTest, TouchPathMakesTheFoldersButNotTheFile) {
    // The last part has no slash after it and is taken as a file name, so only LurraStore/7 is
    // created.
    EXPECT_TRUE(StorageManager::TouchPath(external + "LurraStore/7/tile.png"));
    EXPECT_TRUE(fs::is_directory(external + "LurraStore/7"));
    EXPECT_FALSE(fs::exists(external + "LurraStore/7/tile.png"));
    // Here the trailing slash marks the last part as a folder too, so VideoMoreApp itself is made.
    EXPECT_TRUE(StorageManager::TouchPath("VideoMoreApp/"));
    EXPECT_TRUE(fs::is_directory(external + "VideoMoreApp"));
}

TEST_F(StorageManagerTest, RefusedPathsLogWriteNothingReadAsMissingAndDeleteNothing) {
    // A file outside the storage that a refused path could reach.
    std::ofstream(fs::path(world.persistentPath()) / "victim.txt") << "keep";
    // Counted after the outside file is written, so the baseline includes it and a deletion would
    // show as well as an unwanted write.
    const int before = FileCount();
    // Covers an empty path, an absolute path outside the roots, parent steps, doubled slashes,
    // single-dot parts, a backslash and a file path ending in a slash. "A/../../victim.txt" starts
    // inside the storage and still climbs out: A is entered, left again, and then the root is
    // left.
    const std::vector<std::string> refused = {
        "",         "/etc/hostname", "../victim.txt", "A/../../victim.txt",
        "A//b.txt", "./a.txt",       "A/./b.txt",     "A\\b.txt",
        "..",       "A/b.txt/"};
    for (const auto& path : refused) {
        SCOPED_TRACE("path \"" + path + "\"");
        // Clearing per round ties the log checks to this path, since a message from an earlier one
        // would otherwise satisfy them.
        world.ClearLog();
        EXPECT_FALSE(StorageManager::Write(path, "x"));
        EXPECT_EQ(StorageManager::ReadNow(path, "d"), "d");
        EXPECT_FALSE(StorageManager::IsFileExist(path));
        EXPECT_EQ(StorageManager::GetFullPath(path), std::nullopt);
        EXPECT_FALSE(StorageManager::Delete(path));
        EXPECT_TRUE(world.LogContains("error: StorageManager.Write: refused path"));
        EXPECT_TRUE(world.LogContains("error: StorageManager.Delete: refused path"));
    }
    // The persistent folder is the parent of the storage root, so deleting it would take the
    // storage along with everything beside it.
    EXPECT_FALSE(StorageManager::DeleteDirectory(world.persistentPath()));
    // One step up cancels MoreApps and the second leaves the storage root, which would again reach
    // the persistent folder.
    EXPECT_FALSE(StorageManager::DeleteDirectory("MoreApps/../.."));
    EXPECT_FALSE(StorageManager::TouchPath("/tmp/elsewhere/x.txt"));
    EXPECT_EQ(FileCount(), before);
    EXPECT_TRUE(fs::exists(fs::path(world.persistentPath()) / "victim.txt"));
}

TEST_F(StorageManagerTest, FullPathsOnlyCountUnderTheStorageRoots) {
    // The file lies next to the Storage folder, not in it, so sharing the persistent folder is not
    // enough to be accepted.
    std::string outside = world.persistentPath() + "/outside.txt";
    std::ofstream(outside) << "x";
    EXPECT_FALSE(StorageManager::IsFileExist(outside));
    EXPECT_FALSE(StorageManager::Delete(outside));
    EXPECT_TRUE(fs::exists(outside));
    // The shipped folder can be looked at but never changed.
    Bundle("streaming/Storage/Shipped/a.txt", "shipped");
    EXPECT_TRUE(StorageManager::IsFileExist(internal + "Shipped/a.txt"));
    // The same full path is accepted by the look-up above, so permission depends on the operation
    // as well as on the root.
    EXPECT_FALSE(StorageManager::Delete(internal + "Shipped/a.txt"));
    EXPECT_TRUE(fs::exists(internal + "Shipped/a.txt"));
}
