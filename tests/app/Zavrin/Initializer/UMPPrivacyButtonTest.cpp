/*
 * Runs the consent button against scripted consent answers, with a new world for each case. One
 * test crosses the scripted privacy-options requirement with the stored flag and looks at whether
 * the button's object is still active after its first frame. The other calls the button's handler
 * directly and reads the log and the newest analytics event.
 */
#include "app/Zavrin/Modules/Consent/UMPPrivacyButton.h"

#include <gtest/gtest.h>

#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "sdk/consent/ConsentInformation.h"
#include "tests/app/Zavrin/Initializer/StartupFixture.h"

namespace {

using Zavrin::Modules::Consent::UMPPrivacyButton;

TEST(UMPPrivacyButton, ShowsOnlyOnceAConsentUpdateIsStoredAndPrivacyOptionsAreRequired) {
    struct Case {
        bool required;
        bool stored;
        bool shown;
    };
    const Case cases[] = {{true, false, false}, {true, true, true}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "required " << c.required << ", stored " << c.stored);
        startuptest::StartupWorld run(
            std::string(R"({"consent": {"required": true, "privacyOptionsRequired": )") +
            (c.required ? "true" : "false") + "}}");
        // The update reports through a callback, so frames run until it arrives; the assert ends
        // the test rather than judge the button on an unfinished update.
        bool updated = false;
        sdk::consent::ConsentInformation::Update({}, [&](auto) { updated = true; });
        ASSERT_TRUE(startuptest::RunUntil(run.world, [&] { return updated; }));
        if (c.stored) engine::PlayerPrefs::SetInt("IS_CONSENT_SHOWN_KEY", 1);
        auto& object = run.world.Create("Privacy");
        object.AddComponent<engine::Button>();
        auto& button = object.AddComponent<UMPPrivacyButton>();
        run.world.Frame();
        EXPECT_EQ(object.activeSelf(), c.shown);
        // The test never sets this field, so the component has to find the Button on its own
        // object, even in the cases where it hides itself.
        EXPECT_TRUE(button.privacyButton);
    }
}

TEST(UMPPrivacyButton, AClickShowsThePrivacyOptionsAndRecordsTheEvent) {
    startuptest::StartupWorld run(R"({"consent": {"required": true, "privacyOptionsRequired": true}})");
    auto& object = run.world.Create("Privacy");
    object.AddComponent<engine::Button>();
    auto& button = object.AddComponent<UMPPrivacyButton>();
    run.world.Frame();
    button.ShowPrivacyOptionsForm();
    EXPECT_TRUE(run.world.LogContains("Showing privacy options form using button."));
    // An assert, because back() on an empty queue is undefined.
    ASSERT_FALSE(Zavrin::Modules::Firebase::Analytics::AnalyticsHandler::EventQueue.empty());
    EXPECT_EQ(Zavrin::Modules::Firebase::Analytics::AnalyticsHandler::EventQueue.back().EventName,
              "settings_ump");
}

}  // namespace
