/*
 * Checks the saved key-value store through its whole life: set, save, forget, load again, and
 * recovery from damaged files and failed writes. The store keeps values in memory with a dirty
 * mark and writes them to one JSON file in the persistent data folder. The file is read on first
 * use after a Reset, so the tests simulate a new run with Reset and may place a file there before
 * the first access. Retry timing follows Time::realtimeSinceStartup, which the tests set by hand.
 */
#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "PlatformTestSupport.h"
#include "engine/base/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

using test::LogCapture;
using test::TempDir;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store takes its file location from this path, so it points at the test's own folder
        // before any value is read.
        Application::SetPersistentDataPath(dir.path());
        PlayerPrefs::Reset();
    }
    void TearDown() override {
        Time::realtimeSinceStartup = 0.0f;
        PlayerPrefs::Reset();
        Application::SetPersistentDataPath("");
        // The write failure hook is static, so one left armed would break the first write of the
        // next test.
        Files::testing::ClearFailure();
    }
    std::string prefsFile() const { return dir / "prefs.json"; }
    // Forgets memory and reads the file again, as the next run would.
    static void Restart() { PlayerPrefs::Reset(); }

    TempDir dir;
};

TEST_F(PlayerPrefsTest, ValuesSurviveASaveAndTheNextRun) {
    PlayerPrefs::SetInt("stars", -12);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetString("name", "Çörek \"quoted\"");
    EXPECT_TRUE(PlayerPrefs::IsDirty());
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::IsDirty());

    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("stars"), -12);
    // Exact equality is intended: 0.1f has no exact binary form, so the file must carry enough
    // digits to give back the same float.
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Çörek \"quoted\"");
    // Loading fills the memory but does not count as a change.
    EXPECT_FALSE(PlayerPrefs::IsDirty());

    auto json = nlohmann::json::parse(*Files::ReadAllText(prefsFile()));
    // The file groups values by type into sections, and the key sits inside its section.
    EXPECT_EQ(json["ints"]["stars"], -12);
    EXPECT_TRUE(json["strings"].contains("name"));
}

TEST_F(PlayerPrefsTest, EachKeyHoldsOneTypeAndOtherTypesReadAsTheDefault) {
    PlayerPrefs::SetFloat("k", 2.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("k", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetFloat("k"), 2.5f);

    PlayerPrefs::SetInt("k", 3);
    // SetInt has to remove the float stored under the same key, otherwise the key would exist with
    // two types at once.
    EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), -1.0f) << "setting another type replaces the value";
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 3);
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));

    PlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");

    PlayerPrefs::SetString("a", "x");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

TEST_F(PlayerPrefsTest, ACrashInTheMiddleOfASaveLeavesTheOldFileWholeAndReadable) {
    PlayerPrefs::SetInt("level", 4);
    PlayerPrefs::SetString("hat", "red");
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::SetInt("level", 5);
    LogCapture log;
    // The limit is shorter than the JSON text, so the save breaks off part way through.
    Files::testing::FailNextWriteAfter(12);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(PlayerPrefs::IsDirty()) << "unsaved values stay marked for the next save";
    EXPECT_GE(log.Count(LogType::Error), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 5);
    EXPECT_EQ(Files::ListFiles(dir.path()), (std::vector<std::string>{"prefs.json"}));

    // The unsaved 5 lives only in memory and is dropped here, so the next read shows the 4 from
    // the last complete save.
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("hat"), "red");
}

TEST_F(PlayerPrefsTest, ACorruptFileIsKeptAsideAndDefaultsAreUsed) {
    const std::vector<std::string> broken = {
        "{\"ints\": {\"level\": 3",  // cut off mid-save by an older version
        "[1, 2, 3]",                 // not an object
        "{\"ints\": 5}",             // a section that is not an object
        std::string("\0\0\0\0", 4),  // zeroed blocks after a power cut
    };
    for (const auto& content : broken) {
        SCOPED_TRACE(content);
        TempDir fresh;
        Application::SetPersistentDataPath(fresh.path());
        // Resetting before the file is written works because nothing is loaded until the first
        // access below.
        Restart();
        ASSERT_TRUE(Files::WriteAllText(fresh / "prefs.json", content));
        LogCapture log;

        // This read triggers the load, which finds the damage, logs it and moves the file aside.
        // The default of 1 comes back because no value was loaded.
        EXPECT_EQ(PlayerPrefs::GetInt("level", 1), 1);
        EXPECT_EQ(log.Count(LogType::Error, "corrupt"), 1);
        auto files = Files::ListFiles(fresh.path());
        ASSERT_EQ(files.size(), 1u);
        // Searching backwards from position 0 is a prefix test. The part after the dash is left
        // open.
        EXPECT_EQ(files[0].rfind("prefs.json.corrupt-", 0), 0u) << files[0];
        EXPECT_EQ(Files::ReadAllText(fresh / files[0]), content) << "the broken file is kept as it was";

        // The store stays usable after the damage: a new prefs.json is written beside the renamed
        // file.
        PlayerPrefs::SetInt("level", 2);
        ASSERT_TRUE(PlayerPrefs::Save());
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
    }
}

TEST_F(PlayerPrefsTest, AWrongTypedEntryIsSkippedAndTheRestIsKept) {
    // The three skipped entries are a string among the ints, 99999999999, which is above the
    // 32-bit limit of 2147483647, and a number among the strings. The whole number 1 is accepted
    // as a float. A bad entry doesn't make the file corrupt, so it stays in place.
    ASSERT_TRUE(Files::WriteAllText(
        prefsFile(), R"({"ints":{"ok":1,"bad":"x","huge":99999999999},"floats":{"f":1},"strings":{"s":2}})"));
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("ok"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("bad"));
    EXPECT_FALSE(PlayerPrefs::HasKey("huge"));
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));
    EXPECT_EQ(log.Count(LogType::Warning), 3);
    EXPECT_TRUE(Files::Exists(prefsFile()));
}

TEST_F(PlayerPrefsTest, AnUnwritableFolderIsLoggedOnceRetriedWithBackOffAndItsRecoveryReported) {
    // A folder that cannot be created (its parent is a file) fails even for root.
    ASSERT_TRUE(Files::WriteAllText(dir / "blocker", "file"));
    Application::SetPersistentDataPath(dir / "blocker/persistent");
    Restart();
    // The clock moves only by hand here. The failure at 100 sets a wait of 1 s, the retry at 101
    // fails and sets 2 s, and so the next attempt is due at 103.
    Time::realtimeSinceStartup = 100.0f;
    PlayerPrefs::SetInt("coins", 30);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    // The frame-end save runs every frame; inside the back-off it neither writes nor logs.
    for (int frame = 0; frame < 600; ++frame) EXPECT_FALSE(PlayerPrefs::SaveIfDirty());
    Time::realtimeSinceStartup = 101.0f;
    EXPECT_FALSE(PlayerPrefs::SaveIfDirty());  // the retry, which fails again: the next waits 2 s
    // Two attempts have failed by now, yet each message appears once, because repeated failures
    // stay quiet until a save succeeds.
    EXPECT_EQ(log.Count(LogType::Error, "PlayerPrefs could not be saved"), 1);
    EXPECT_EQ(log.Count(LogType::Error, "Cannot create folder"), 1);
    EXPECT_TRUE(PlayerPrefs::IsDirty());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 30);

    ASSERT_TRUE(Files::Delete(dir / "blocker"));
    // The folder could be created from here on, but 102.5 is still before 103, so the call returns
    // false without trying.
    Time::realtimeSinceStartup = 102.5f;
    EXPECT_FALSE(PlayerPrefs::SaveIfDirty());
    EXPECT_FALSE(Files::Exists(dir / "blocker/persistent/prefs.json"));
    Time::realtimeSinceStartup = 103.0f;
    EXPECT_TRUE(PlayerPrefs::SaveIfDirty());
    EXPECT_TRUE(Files::Exists(dir / "blocker/persistent/prefs.json"));
    // Only the real attempts at 100 and 101 count as failures; the calls skipped during the wait
    // do not.
    EXPECT_EQ(log.Count(LogType::Info,
                        "saved to " + (dir / "blocker/persistent/prefs.json") + " after 2 failed attempts"),
              1);
    EXPECT_FALSE(PlayerPrefs::IsDirty());
}

TEST_F(PlayerPrefsTest, AnExplicitSaveTriesAtOnceEvenDuringTheBackOff) {
    ASSERT_TRUE(Files::WriteAllText(dir / "blocker", "file"));
    Application::SetPersistentDataPath(dir / "blocker/persistent");
    Restart();
    PlayerPrefs::SetInt("coins", 30);
    EXPECT_FALSE(PlayerPrefs::Save());
    ASSERT_TRUE(Files::Delete(dir / "blocker"));
    // The clock stands still in this test, so the wait never runs out and only the explicit Save
    // can get through.
    EXPECT_FALSE(PlayerPrefs::SaveIfDirty());
    EXPECT_TRUE(PlayerPrefs::Save());  // pause and quit save now, whatever the back-off
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 30);
}

TEST_F(PlayerPrefsTest, SaveIfDirtyWritesOnlyAfterAChange) {
    // With nothing to write the call reports success and creates no file.
    EXPECT_TRUE(PlayerPrefs::SaveIfDirty());
    EXPECT_FALSE(Files::Exists(prefsFile()));
    // Deleting a key that isn't there changes nothing, so it must not cause a write.
    PlayerPrefs::DeleteKey("never-set");
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    PlayerPrefs::SetInt("x", 1);
    EXPECT_TRUE(PlayerPrefs::SaveIfDirty());
    EXPECT_TRUE(Files::Exists(prefsFile()));
    EXPECT_FALSE(PlayerPrefs::IsDirty());
}

TEST_F(PlayerPrefsTest, ANonFiniteFloatIsRefusedBecauseTheFileCouldNotHoldIt) {
    LogCapture log;
    // JSON has no notation for NaN or infinity, so the value is refused when it is set instead of
    // being lost at the save.
    PlayerPrefs::SetFloat("bad", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("inf", std::numeric_limits<float>::infinity());
    EXPECT_FALSE(PlayerPrefs::HasKey("bad"));
    EXPECT_FALSE(PlayerPrefs::HasKey("inf"));
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

}  // namespace
}  // namespace engine
