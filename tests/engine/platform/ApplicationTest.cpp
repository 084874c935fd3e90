/*
 * Checks the static application state: settings read from a data folder, the folder for persistent
 * files, and the values taken from the device. Tests write a settings file into a temporary folder
 * or set environment variables, call the static functions and compare the results. Since this
 * state is shared by the whole process, the fixture resets it around each test, and the loop over
 * broken files resets it again for every case.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "engine/base/Statics.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

using test::LogCapture;
using test::ScopedEnv;
using test::TempDir;

class ApplicationTest : public ::testing::Test {
protected:
    // Resetting on both sides protects these tests from state left by earlier ones, and later ones
    // from theirs.
    void SetUp() override { Statics::ResetAll(); }
    void TearDown() override { Statics::ResetAll(); }

    // A failed ASSERT returns from this helper only, not from the test that called it. The folder
    // is made first because the file goes inside it.
    void WriteSettings(const std::string& text) {
        ASSERT_TRUE(Files::CreateDirectory(dir / "settings"));
        ASSERT_TRUE(Files::WriteAllText(dir / "settings/app.json", text));
    }
    TempDir dir;
};

TEST_F(ApplicationTest, LoadReadsTheAppSettingsAndSetsTheDataPaths) {
    WriteSettings(
        R"({"productName": "Tiny Bakery", "identifier": "com.example.tinybakery", "version": "2.3.1",
                      "companyName": "Example", "platform": "IPhonePlayer"})");
    // The capture has to exist before Load runs, or errors logged during loading would not be
    // counted.
    LogCapture log;
    EXPECT_TRUE(Application::Load(dir.path()));
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(Application::productName, "Tiny Bakery");
    EXPECT_EQ(Application::identifier, "com.example.tinybakery");
    EXPECT_EQ(Application::version, "2.3.1");
    EXPECT_EQ(Application::companyName, "Example");
    EXPECT_EQ(Application::platform, RuntimePlatform::IPhonePlayer);
    // The data path is the loaded folder itself and the other two are subfolders of it. The test
    // creates neither, so the paths are built without needing the folders to exist.
    EXPECT_EQ(Application::dataPath(), dir.path());
    EXPECT_EQ(Application::streamingAssetsPath(), dir / "streaming");
    EXPECT_EQ(Application::resourcesPath(), dir / "resources");
}

TEST_F(ApplicationTest, BrokenSettingsAreLoggedAndLeaveTheDefaults) {
    struct Case {
        const char* name;
        const char* content;  // null: no file at all
    };
    // The cases fail at different stages: finding the file, parsing it, finding an object at the
    // top, and accepting single values. The identifier matters because it becomes a folder name in
    // the persistent path, where ".." would climb out of the data directory.
    const Case cases[] = {
        {"missing file", nullptr},
        {"bad JSON", "{\"productName\": "},
        {"not an object", "\"Bakery\""},
        {"wrong types", R"({"productName": 5, "version": [1]})"},
        {"identifier leaving its folder", R"({"identifier": "../../etc"})"},
        {"unknown platform", R"({"platform": "Toaster"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a reset per case, values taken over by one case could make the checks for
        // defaults fail in the next.
        Statics::ResetAll();
        TempDir data;
        if (c.content) {
            ASSERT_TRUE(Files::CreateDirectory(data / "settings"));
            ASSERT_TRUE(Files::WriteAllText(data / "settings/app.json", c.content));
        }
        LogCapture log;
        EXPECT_FALSE(Application::Load(data.path()));
        // At least one error, not exactly one, because a file such as the one with two wrong types
        // may log more than once.
        EXPECT_GE(log.Count(LogType::Error), 1);
        EXPECT_EQ(Application::productName, "Bakery");
        EXPECT_EQ(Application::version, "1.0");
        EXPECT_EQ(Application::identifier, "bakery");
        EXPECT_EQ(Application::platform, RuntimePlatform::Android);
    }
}

TEST_F(ApplicationTest, ThePersistentPathFollowsXdgThenHomeUnlessOverridden) {
    Application::identifier = "bakery.test";
    {
        // An absolute XDG_DATA_HOME is used directly, with the identifier added as the last
        // folder.
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(Application::persistentDataPath(), "/xdg/data/bakery.test");
    }
    {
        // The XDG rules call for absolute paths, so a relative value is passed over and HOME
        // decides. The answer changes with the environment within one test, so it must not be
        // cached from the first call.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", "/home/kid");
        EXPECT_EQ(Application::persistentDataPath(), "/home/kid/.local/share/bakery.test");
        Application::SetPersistentDataPath("/tmp/override");
        // An override is returned as given, without the identifier appended.
        EXPECT_EQ(Application::persistentDataPath(), "/tmp/override");
        Application::SetPersistentDataPath("");
        EXPECT_EQ(Application::persistentDataPath(), "/home/kid/.local/share/bakery.test");
    }
}

TEST_F(ApplicationTest, LanguageReachabilityAndQuitComeFromTheDeviceAndTheHost) {
    Device::SetLanguage("tr");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Turkish);
    // A malformed code leaves the previous language in place, while the well-formed but unmatched
    // "qq" below replaces it with Unknown.
    Device::SetLanguage("t1");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Turkish) << "a bad code is ignored";
    Device::SetLanguage("qq");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Unknown);

    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Device::SetOffline(true);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);

    EXPECT_FALSE(Application::quitRequested());
    // Quit only raises a flag for the host to read; the process carries on, which is why the test
    // can check it afterwards.
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Statics::ResetAll();
    EXPECT_FALSE(Application::quitRequested());
}

TEST(SystemLanguageTest, CodesMapToLanguagesInAnyCase) {
    // "RU" covers upper case, "nb" and "iw" are codes that differ from the more usual "no" and
    // "he", and "eng" shows that a longer code is not matched by its first two letters.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"en", SystemLanguage::English},  {"RU", SystemLanguage::Russian},   {"tr", SystemLanguage::Turkish},
        {"de", SystemLanguage::German},   {"fr", SystemLanguage::French},    {"es", SystemLanguage::Spanish},
        {"ar", SystemLanguage::Arabic},   {"nb", SystemLanguage::Norwegian}, {"iw", SystemLanguage::Hebrew},
        {"eng", SystemLanguage::Unknown}, {"", SystemLanguage::Unknown},
    };
    for (auto& [code, language] : cases) EXPECT_EQ(SystemLanguageFromCode(code), language) << code;
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Turkish), "Turkish");
}

}  // namespace
}  // namespace engine
