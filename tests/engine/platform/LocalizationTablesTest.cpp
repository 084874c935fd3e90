/*
 * Checks translated text lookup over a small tree of JSON files, laid out as one folder per table
 * with one file per locale. Load picks the starting locale from the device language, SetLocale
 * switches it and tells the listeners, and lookups go from the current locale to English and then
 * to the key itself. Asynchronous lookups pass through the main thread dispatcher, so the fixture
 * resets that along with the tables and the device.
 */
#include "engine/platform/LocalizationTables.h"

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/routine/MainThreadDispatcher.h"

namespace engine {
namespace {

using test::LogCapture;
using test::TempDir;

class LocalizationTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizationTables::Reset();
        Device::Reset();
        MainThreadDispatcher::SetMainThread();
        MainThreadDispatcher::Clear();
        // The gaps in these files are what the tests rely on: "only_en" exists in English alone,
        // "count" is a number, Icons has no Turkish file, and the Broken table is cut off after
        // its first key.
        Write("UI/en.json", R"({"play": "Play", "settings": "Settings", "only_en": "English only"})");
        Write("UI/tr.json", R"({"play": "Oyna", "settings": "Ayarlar"})");
        Write("UI/de.json", R"({"play": "Spielen", "count": 3})");
        Write("Icons/en.json", R"({"flag": "Sprites/flag_en.png"})");
        Write("Icons/fr.json", R"({"flag": "Sprites/flag_fr.png"})");
        Write("Broken/en.json", R"({"play": )");
    }
    void TearDown() override {
        LocalizationTables::Reset();
        Device::Reset();
        MainThreadDispatcher::Clear();
    }
    void Write(const std::string& relative, const std::string& text) {
        std::string path = dir / ("localization/" + relative);
        // The parent folder has to exist before the write. A failed assertion here leaves only
        // this helper, not the SetUp that called it.
        ASSERT_TRUE(Files::CreateDirectory(path.substr(0, path.rfind('/'))));
        ASSERT_TRUE(Files::WriteAllText(path, text));
    }
    // The language must be set before Load, because Load chooses the current locale from it. A
    // second call loads again and chooses anew.
    void LoadIn(const char* language) {
        Device::SetLanguage(language);
        LocalizationTables::Load(dir.path());
    }
    TempDir dir;
};

TEST_F(LocalizationTablesTest, LocalesAreFoundAcrossTablesAndTheDeviceLanguageIsPickedFirst) {
    LoadIn("tr");
    // The list is the sorted union over the tables: "fr" comes only from Icons, "de" and "tr" only
    // from UI.
    EXPECT_EQ(LocalizationTables::AvailableLocales(), (std::vector<std::string>{"de", "en", "fr", "tr"}));
    EXPECT_EQ(LocalizationTables::TableNames(), (std::vector<std::string>{"Broken", "Icons", "UI"}));
    EXPECT_EQ(LocalizationTables::CurrentLocale(), "tr");

    LoadIn("ja");
    EXPECT_EQ(LocalizationTables::CurrentLocale(), "en") << "an unsupported device language starts in en";
}

TEST_F(LocalizationTablesTest, ALookupFallsBackToEnglishThenToTheKeyLoggingEachMissingKeyOnce) {
    LoadIn("tr");
    LogCapture log;
    EXPECT_EQ(LocalizationTables::GetString("UI", "play"), "Oyna");
    EXPECT_EQ(LocalizationTables::GetString("UI", "only_en"), "English only");
    EXPECT_EQ(LocalizationTables::GetString("UI", "nowhere"), "nowhere");
    EXPECT_EQ(LocalizationTables::GetString("UI", "nowhere"), "nowhere");
    EXPECT_EQ(LocalizationTables::GetString("NoSuchTable", "play"), "play");
    EXPECT_EQ(log.Count(LogType::Warning, "\"only_en\""), 1);
    EXPECT_EQ(log.Count(LogType::Warning, "\"nowhere\""), 1);
    // One warning for "only_en", one for "nowhere" although it was asked for twice, and one for
    // the table that doesn't exist.
    EXPECT_EQ(log.Count(LogType::Warning), 3);

    // A non-string entry is skipped; a broken file is logged and reads as empty.
    ASSERT_TRUE(LocalizationTables::SetLocale("de"));
    EXPECT_EQ(LocalizationTables::GetString("UI", "count"), "count");
    EXPECT_EQ(LocalizationTables::GetString("Broken", "play"), "play");
    // The capture began after Load had returned, so this error comes from a later read of the
    // file, not from Load itself.
    EXPECT_EQ(log.Count(LogType::Error, "Broken"), 1);
}

TEST_F(LocalizationTablesTest, AssetTablesGiveAPathOrNothing) {
    LoadIn("fr");
    EXPECT_EQ(LocalizationTables::TryGetString("Icons", "flag"), "Sprites/flag_fr.png");
    ASSERT_TRUE(LocalizationTables::SetLocale("tr"));
    // Icons has no Turkish file, so the English path is used. When English lacks the key too,
    // TryGetString gives nothing, where GetString would give the key.
    EXPECT_EQ(LocalizationTables::TryGetString("Icons", "flag"), "Sprites/flag_en.png");
    EXPECT_EQ(LocalizationTables::TryGetString("Icons", "missing"), std::nullopt);
}

TEST_F(LocalizationTablesTest, SetLocaleRaisesListenersOnlyOnARealChange) {
    LoadIn("en");
    int calls = 0, removedCalls = 0;
    LocalizationTables::AddLocaleChangedListener([&] {
        ++calls;
        // The new locale must be in place before the listeners run, so that they can refresh their
        // texts from inside the callback.
        EXPECT_EQ(LocalizationTables::CurrentLocale(), "tr");
    });
    int removed = LocalizationTables::AddLocaleChangedListener([&] { ++removedCalls; });
    LocalizationTables::RemoveLocaleChangedListener(removed);

    LogCapture log;
    // Choosing the locale that is already current counts as success but calls no listener.
    EXPECT_TRUE(LocalizationTables::SetLocale("en"));
    EXPECT_FALSE(LocalizationTables::SetLocale("xx"));
    EXPECT_FALSE(LocalizationTables::SetLocale("../UI/en"));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.Count(LogType::Warning, "not available"), 2);

    EXPECT_TRUE(LocalizationTables::SetLocale("tr"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(removedCalls, 0);
    EXPECT_EQ(LocalizationTables::GetString("UI", "settings"), "Ayarlar");
}

TEST_F(LocalizationTablesTest, AnAsyncLookupCompletesOnALaterFrameInTheLocaleCurrentThen) {
    LoadIn("en");
    std::string received;
    auto operation =
        LocalizationTables::GetStringAsync("UI", "play", [&](const std::string& text) { received = text; });
    EXPECT_FALSE(operation.IsDone());
    EXPECT_TRUE(operation.keepWaiting());
    // The switch happens between the request and its delivery. The text is looked up when the
    // queued work runs, so the result is "Oyna" and not "Play".
    ASSERT_TRUE(LocalizationTables::SetLocale("tr"));

    MainThreadDispatcher::RunPending();
    EXPECT_TRUE(operation.IsDone());
    EXPECT_EQ(operation.Result(), "Oyna");
    EXPECT_EQ(received, "Oyna");
}

}  // namespace
}  // namespace engine
