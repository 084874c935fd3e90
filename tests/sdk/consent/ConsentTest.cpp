/*
 * Exercises the consent service, from updating the consent information to showing a form and
 * deciding whether ads may be requested. Callbacks arrive on a worker while the test thread runs
 * frames, so each is collected in a small locked record that the test waits on. An update has to
 * finish before a form is asked for, because it settles whether a form is required. The user's
 * answer is stored in the world's persistent folder and outlives a reset of the run.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>

#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/SdkScript.h"
#include "sdk/consent/ConsentForm.h"
#include "sdk/consent/ConsentInformation.h"
#include "tests/sdk/SdkTestSupport.h"

namespace {

using namespace sdk::consent;
using sdk::common::AdOverlay;
using sdk::common::SdkScript;
using sdk::testing::FrameFor;
using sdk::testing::FrameUntil;
using sdk::testing::ThreadSeen;

// One consent callback's answers, as they arrive on the service's worker.
struct Answers {
    // Counts the calls and notes their thread. Tests wait on this count before they read the
    // error.
    ThreadSeen thread;
    // Guards the stored error, which a worker writes and the test thread reads.
    std::mutex mutex;
    std::optional<FormError> last;
    // The returned callback points at this object, so the record must stay alive until the
    // callback has run. The tests see to that by waiting for the call count before the record goes
    // out of scope.
    std::function<void(std::optional<FormError>)> Callback() {
        return [this](std::optional<FormError> error) {
            {
                std::lock_guard lock(mutex);
                last = error;
            }
            // Recorded after the error is stored. A test that sees the count go up can then rely
            // on the answer being there; the other way round it could read an old one.
            thread.Record();
        };
    }
    // Hands out a copy made under the lock. An empty result means success or no call so far, so
    // the call count has to be checked first.
    std::optional<FormError> Error() {
        std::lock_guard lock(mutex);
        return last;
    }
};

// Runs one update that must succeed. It waits for the callback before returning, because the
// callback writes into the local record.
void Update(engine::testing::World& world) {
    Answers updated;
    ConsentInformation::Update(ConsentRequestParameters{}, updated.Callback());
    ASSERT_TRUE(FrameUntil(world, [&] { return updated.thread.calls == 1; }));
    EXPECT_FALSE(updated.Error());
}

// Taps the named button of the consent dialog, waiting for it to show.
void TapDialog(engine::testing::World& world, const std::string& button) {
    ASSERT_TRUE(FrameUntil(world, [] { return ConsentForm::panelId() != 0; }));
    auto panel = AdOverlay::Get(ConsentForm::panelId());
    ASSERT_EQ(panel->kind, sdk::common::OverlayPanelKind::Dialog);
    ASSERT_NE(panel->FindButton("accept"), nullptr);
    ASSERT_NE(panel->FindButton("decline"), nullptr);
    AdOverlay::Tap(panel->FindButton(button)->rect.center());
}

TEST(Consent, WithoutARequiredFormTheDismissalStillComesOnceFromAWorker) {
    engine::testing::World world;
    Answers updated;
    ConsentInformation::Update(ConsentRequestParameters{}, updated.Callback());
    EXPECT_EQ(updated.thread.calls, 0);
    ASSERT_TRUE(FrameUntil(world, [&] { return updated.thread.calls == 1; }));
    EXPECT_TRUE(updated.thread.onWorker);
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::NotRequired);
    EXPECT_TRUE(ConsentInformation::CanRequestAds());

    Answers dismissed;
    ConsentForm::LoadAndShowConsentFormIfRequired(dismissed.Callback());
    ASSERT_TRUE(FrameUntil(world, [&] { return dismissed.thread.calls >= 1; }));
    // The wait above ends at the first dismissal. These extra frames give a second one time to
    // arrive, which the exact count below would catch.
    FrameFor(world, 0.05);
    EXPECT_EQ(dismissed.thread.calls, 1);
    EXPECT_TRUE(dismissed.thread.onWorker);
    EXPECT_FALSE(dismissed.Error());
    EXPECT_EQ(ConsentForm::panelId(), 0) << "no dialog was shown";
}

TEST(Consent, TheUsersAnswerInTheDialogDecidesAdRequestsAndIsRemembered) {
    for (const char* button : {"accept", "decline"}) {
        SCOPED_TRACE(button);
        // A new world for each button keeps the answer stored for "accept" from deciding the
        // "decline" round.
        engine::testing::World world;
        SdkScript::LoadFromText(R"({"consent": {"required": true}})");
        Update(world);
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
        EXPECT_FALSE(ConsentInformation::CanRequestAds());

        Answers dismissed;
        ConsentForm::LoadAndShowConsentFormIfRequired(dismissed.Callback());
        TapDialog(world, button);
        // The dialog is gone as soon as the tap returns, while the dismissal still has to reach a
        // worker.
        EXPECT_EQ(ConsentForm::panelId(), 0);
        ASSERT_TRUE(FrameUntil(world, [&] { return dismissed.thread.calls >= 1; }));
        FrameFor(world, 0.05);
        EXPECT_EQ(dismissed.thread.calls, 1);
        EXPECT_TRUE(dismissed.thread.onWorker);
        bool accepted = std::string(button) == "accept";
        // Declining is an answer too, so both rounds end as Obtained. Whether ads may be requested
        // is what tells them apart.
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
        EXPECT_EQ(ConsentInformation::CanRequestAds(), accepted);

        // The next launch needs no form.
        ConsentInformation::ResetRun();
        EXPECT_EQ(ConsentInformation::CanRequestAds(), accepted) << "known before the update";
        // The script still says a form is required, but the stored answer wins and the status
        // becomes Obtained instead of Required.
        Update(world);
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
        EXPECT_EQ(ConsentInformation::CanRequestAds(), accepted);
    }
}

TEST(Consent, TheScriptCanAnswerForTheUserAndAFormErrorComesInsteadOfTheDialog) {
    engine::testing::World world;
    // The form's results are a list, so the first request fails and the second one opens the
    // dialog. The dialog then accepts by itself after 0.25 seconds, without a tap.
    SdkScript::LoadFromText(R"({"consent": {"required": true, "answer": "accept", "answerDelay": 0.25,
                                "form": {"result": ["failure", "success"], "error": "Form unavailable."}}})");
    Update(world);
    Answers failed;
    ConsentForm::LoadAndShowConsentFormIfRequired(failed.Callback());
    ASSERT_TRUE(FrameUntil(world, [&] { return failed.thread.calls == 1; }));
    // Stops the test when there is no error, since the next line reads through the optional.
    ASSERT_TRUE(failed.Error());
    EXPECT_EQ(failed.Error()->message, "Form unavailable.");

    Answers dismissed;
    ConsentForm::LoadAndShowConsentFormIfRequired(dismissed.Callback());
    ASSERT_TRUE(FrameUntil(world, [] { return ConsentForm::panelId() != 0; }));
    // 0.2 seconds is short of the 0.25 second answer delay, so the dialog must still be open. The
    // wait below then covers the remainder.
    world.Seconds(0.2f);
    EXPECT_NE(ConsentForm::panelId(), 0) << "still reading";
    ASSERT_TRUE(FrameUntil(world, [&] { return dismissed.thread.calls == 1; }));
    EXPECT_TRUE(ConsentInformation::CanRequestAds());
}

TEST(Consent, UpdateFailuresLeaveTheStatusUnknown) {
    struct Case {
        const char* name;
        const char* script;
        bool offline;
        int code;
        std::string message;
    };
    // The first row fails because the script says so. The second has an empty script and fails
    // because the device is offline, which gives a different code and message.
    const Case cases[] = {
        {"scripted", R"({"consent": {"update": {"result": "failure", "error": "Misconfigured app."}}})",
         false, FormError::INTERNAL_ERROR, "Misconfigured app."},
        {"offline", "{}", true, FormError::NETWORK_ERROR, "Network error: no connection."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        SdkScript::LoadFromText(c.script);
        engine::Device::SetOffline(c.offline);
        Answers updated;
        ConsentInformation::Update(ConsentRequestParameters{}, updated.Callback());
        ASSERT_TRUE(FrameUntil(world, [&] { return updated.thread.calls == 1; }));
        ASSERT_TRUE(updated.Error());
        EXPECT_EQ(updated.Error()->errorCode, c.code);
        EXPECT_EQ(updated.Error()->message, c.message);
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
        EXPECT_FALSE(ConsentInformation::CanRequestAds());
    }
}

TEST(Consent, PrivacyOptionsOpenOnlyWhenRequiredAndOneFormShowsAtATime) {
    engine::testing::World world;
    // Nothing is scripted, so this update finds no need for privacy options and the request below
    // is refused with an error instead of a dialog.
    Update(world);
    Answers refused;
    ConsentForm::ShowPrivacyOptionsForm(refused.Callback());
    ASSERT_TRUE(FrameUntil(world, [&] { return refused.thread.calls == 1; }));
    ASSERT_TRUE(refused.Error());
    EXPECT_EQ(refused.Error()->errorCode, FormError::INVALID_OPERATION);

    SdkScript::LoadFromText(R"({"consent": {"privacyOptionsRequired": true}})");
    // A changed script reaches the requirement status through another update.
    Update(world);
    EXPECT_EQ(ConsentInformation::GetPrivacyOptionsRequirementStatus(),
              PrivacyOptionsRequirementStatus::Required);
    Answers first, second;
    ConsentForm::ShowPrivacyOptionsForm(first.Callback());
    // Requested with no frame after the first. It gets an error of its own, and the first request
    // keeps its dialog and is dismissed without an error once that is answered.
    ConsentForm::ShowPrivacyOptionsForm(second.Callback());
    ASSERT_TRUE(FrameUntil(world, [&] { return second.thread.calls == 1; }));
    ASSERT_TRUE(second.Error());
    EXPECT_EQ(second.Error()->message, "A consent form is already showing.");
    TapDialog(world, "decline");
    ASSERT_TRUE(FrameUntil(world, [&] { return first.thread.calls == 1; }));
    EXPECT_FALSE(first.Error());
    // Declining in the privacy form withdraws permission, although the status before it did not
    // require consent.
    EXPECT_FALSE(ConsentInformation::CanRequestAds());
}

TEST(Consent, AMalformedStoredAnswerIsLoggedAndIgnored) {
    engine::testing::World world;
    // The text is valid JSON, but its answer is a number, so this covers a wrong type and not a
    // broken file. It is written before the first consent query, which is when the stored answer
    // gets read.
    ASSERT_TRUE(engine::Files::WriteAllText(world.persistentPath() + "/consent.json", "{\"answer\": 7}"));
    EXPECT_FALSE(ConsentInformation::CanRequestAds());
    EXPECT_TRUE(world.LogContains("consent.json is malformed"));
    // With the bad answer ignored, the update ends as it would with nothing stored.
    Update(world);
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::NotRequired);
}

}  // namespace
