/*
 * Checks how device facts are parsed, overridden and passed on to the screen: locale strings,
 * screen size, safe area, clock and system info. Device and Screen hold process-wide state, so the
 * fixture resets both before and after a test. The parsers are plain functions that answer with an
 * empty optional for input they reject, while the setters change shared state that the tests then
 * read back through Device or Screen.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

using test::LogCapture;
using test::ScopedEnv;

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::Reset();
        Screen::Reset();
    }
    void TearDown() override {
        Device::Reset();
        Screen::Reset();
    }
};

TEST_F(DeviceTest, LocalesSplitIntoLanguageAndRegion) {
    struct Case {
        const char* locale;
        std::optional<std::pair<std::string, std::string>> parts;
    };
    // The language comes out in lower case and the region in upper case, and whatever follows the
    // dot or the @ is dropped: "EN_gb.ISO-8859-1" gives "en" and "GB". A numeric region such as
    // 419 keeps the language but leaves the region empty.
    const Case cases[] = {
        {"tr_TR.UTF-8", std::pair{"tr", "TR"}},
        {"de_DE@euro", std::pair{"de", "DE"}},
        {"pt-br", std::pair{"pt", "BR"}},
        {"EN_gb.ISO-8859-1", std::pair{"en", "GB"}},
        {"fr", std::pair{"fr", ""}},
        {"sr_RS@latin", std::pair{"sr", "RS"}},
        {"es_419", std::pair{"es", ""}},
        {"C", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},
        {"english", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        auto parts = Device::ParseLocale(c.locale);
        // An assertion that stops the test, because the block below dereferences c.parts whenever
        // parts has a value.
        ASSERT_EQ(parts.has_value(), c.parts.has_value());
        if (parts) {
            EXPECT_EQ(parts->language, c.parts->first);
            EXPECT_EQ(parts->region, c.parts->second);
        }
    }
}

TEST_F(DeviceTest, RegionAndLanguageComeFromTheLocaleUnlessSetExplicitly) {
    // Both variables are unset so that the locale of the machine running the test cannot override
    // LANG.
    ScopedEnv lcAll("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    ScopedEnv lang("LANG", "tr_TR.UTF-8");
    EXPECT_EQ(Device::language(), "tr");
    EXPECT_EQ(Device::region(), "TR");
    {
        // The new value shows up without a Reset, so the environment is read again on later calls.
        ScopedEnv overriding("LC_ALL", "de_AT.UTF-8");
        EXPECT_EQ(Device::language(), "de") << "LC_ALL wins over LANG";
        EXPECT_EQ(Device::region(), "AT");
    }
    {
        // LC_ALL is unset again by now, and "C" names no language, so the defaults en and US
        // apply.
        ScopedEnv plain("LANG", "C.UTF-8");
        EXPECT_EQ(Device::language(), "en");
        EXPECT_EQ(Device::region(), "US");
    }
    EXPECT_TRUE(Device::SetRegion("gb"));
    EXPECT_TRUE(Device::SetLanguage("RU"));
    LogCapture log;
    EXPECT_FALSE(Device::SetRegion("GBR"));
    EXPECT_FALSE(Device::SetLanguage("1x"));
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_EQ(Device::region(), "GB");
    EXPECT_EQ(Device::language(), "ru");
}

TEST_F(DeviceTest, ScreenSizeAndSafeAreaParseAndUpdateTheScreen) {
    LogCapture log;
    EXPECT_EQ(Device::ParseScreenSize("1080x1920"), (std::pair{1080, 1920}));
    for (const char* bad : {"1080", "0x100", "-5x10", "axb", "10x10x10", ""})
        EXPECT_EQ(Device::ParseScreenSize(bad), std::nullopt) << bad;

    auto area = Device::ParseSafeArea("0,80,1080,1760");
    ASSERT_TRUE(area);
    EXPECT_EQ(area->y, 80.0f);
    EXPECT_EQ(area->height, 1760.0f);
    for (const char* bad : {"0,80,1080", "0,80,1080,1760,5", "0,-1,10,10", "a,b,c,d", "1,,2,3"})
        EXPECT_EQ(Device::ParseSafeArea(bad), std::nullopt) << bad;

    Device::SetScreen(1080, 1920);
    EXPECT_EQ(Screen::width, 1080);
    EXPECT_EQ(Screen::height, 1920);
    EXPECT_EQ(Screen::safeArea.width, 1080.0f) << "without a safe area the whole screen is safe";
    Device::SetSafeArea(*area);
    EXPECT_EQ(Screen::safeArea.y, 80.0f);
    // The kept area would end at 80 + 1760 = 1840, past the new height of 1800, so its height is
    // cut to 1800 - 80 = 1720.
    Device::SetScreen(1080, 1800);
    EXPECT_EQ(Screen::safeArea.y, 80.0f) << "an explicit safe area is kept";
    EXPECT_EQ(Screen::safeArea.height, 1720.0f) << "and clamped to the new screen";
}

TEST_F(DeviceTest, APinnedClockIsWhatNowReturns) {
    auto leapDay = DeviceDateTime::FromCivil(2024, 2, 29, 23, 59, 58);
    EXPECT_EQ(leapDay.dayOfWeek, DayOfWeek::Thursday);
    EXPECT_EQ(DeviceDateTime::FromCivil(2023, 1, 1).dayOfWeek, DayOfWeek::Sunday);
    Device::testing::PinClock(leapDay);
    EXPECT_EQ(Device::Now(), leapDay);
    Device::testing::UnpinClock();
    auto now = Device::Now();
    // The real clock can only be checked against a lower bound.
    EXPECT_GE(now.year, 2024);
}

TEST_F(DeviceTest, SystemInfoIsReadFromTheMachine) {
    EXPECT_GT(Device::systemMemorySize(), 0);
    EXPECT_FALSE(Device::operatingSystem().empty());
    EXPECT_FALSE(Device::deviceModel().empty());
    EXPECT_FALSE(Device::processorType().empty());
    EXPECT_GE(Device::systemInfo().processorCount, 1);
}

}  // namespace
}  // namespace engine
