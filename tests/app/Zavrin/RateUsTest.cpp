/*
 * Drives the rating dialogs, the review flow and the support mail link through a simulated world,
 * then checks what reached the outside: the stored "Rated" value, the opened URLs, the review
 * launches and the queued analytics events. The fixture builds both dialogs and wires them to the
 * hub and the back-key handler; the tests press buttons and advance frames or seconds. Those
 * outside records are reached through static members, so tests clear the ones they count before
 * acting. The mail tests at the end call the link builder directly, without the fixture.
 */
#include <gtest/gtest.h>

#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/FeedBack/EmailHandler.h"
#include "app/Zavrin/Modules/FeedBack/SystemInformation.h"
#include "app/Zavrin/Modules/RateUs/RateUsDialogHandler.h"
#include "app/Zavrin/Modules/RateUs/Scripts/TamselRateUsHandler.h"
#include "engine/base/Error.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Image.h"
#include "sdk/review/ReviewManager.h"
#include "tests/app/Zavrin/GateFixture.h"

using Corvalle::FeedBack::EmailHandler;
using Corvalle::FeedBack::SystemInformation;
using gatetest::YEAR;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;
using Zavrin::Modules::RateUs::Scripts::TamselRateUsHandler;
using Zavrin::Modules::SystemBack::Scripts::SystemBackHandler;

namespace {

// The gate fixture plus the rate-us controller with its default panel (five stars bound to
// UserRatingSelected, a hidden feedback row) and the star dialog as variant 0.
struct RateUsTest : gatetest::GateFixture {
    RateUsDialogHandler* rate = nullptr;
    TamselRateUsHandler* stars = nullptr;
    engine::GameObject* defaultPanel = nullptr;
    engine::GameObject* feedbackRow = nullptr;
    engine::GameObject* starPanel = nullptr;
    std::vector<engine::Button*> starButtons;
    std::vector<engine::ui::Image*> lit;
    engine::Button* rateButton = nullptr;
    engine::Button* feedbackButton = nullptr;
    engine::Button* starClose = nullptr;
    engine::AudioSource* starSound = nullptr;

    // Builds both panels hidden, fills in the references that scene data would supply, then runs a
    // frame. The star panel stays inactive while its handler's fields are set, so the handler does
    // not wake with empty lists.
    RateUsTest() {
        defaultPanel = &Ui("RateUs", nullptr);
        defaultPanel->SetActive(false);
        feedbackRow = &Ui("Feedback Row", defaultPanel);
        feedbackRow->SetActive(false);
        engine::GameObject& feedback = Ui("Feedback", feedbackRow);

        starPanel = &Ui("Stars", nullptr);
        starPanel->SetActive(false);
        for (int i = 0; i < 5; ++i) {
            engine::GameObject& star = Ui("Star", starPanel);
            starButtons.push_back(&star.AddComponent<engine::Button>());
            lit.push_back(&Ui("Lit", &star).AddComponent<engine::ui::Image>());
        }
        rateButton = &Ui("Rate", starPanel).AddComponent<engine::Button>();
        feedbackButton = &Ui("Mail", starPanel).AddComponent<engine::Button>();
        starClose = &Ui("Close", starPanel).AddComponent<engine::Button>();
        starSound = &starPanel->AddComponent<engine::AudioSource>();
        // Showing the panel must not make a sound by itself; the pitch test expects sound from
        // presses.
        starSound->playOnAwake = false;
        starSound->SetClip(&click);
        stars = &starPanel->AddComponent<TamselRateUsHandler>();
        // Buttons and lit images are matched by position: button 3 belongs to image 3, the fourth
        // star.
        for (auto* b : starButtons) stars->_starButtons.emplace_back(b);
        for (auto* image : lit) stars->_stars.emplace_back(image);
        stars->_audioSource = starSound;
        stars->_rateUsButton = rateButton;
        stars->_feedbackButton = feedbackButton;
        stars->_closeButton = starClose;

        rate = &hub->gameObject().AddComponent<RateUsDialogHandler>();
        rate->rateUsDialog = defaultPanel;
        rate->giveFeedbackBtn = &feedback;
        // One variant is registered, so 0 is the valid index and 1 is already past the end.
        rate->rateUsDialogs = {engine::Ref<engine::GameObject>(starPanel)};
        // The star dialog, the hub and the back-key handler all point to the same controller, so
        // opening from the hub and closing by button or back key act on one shared state.
        stars->_rateUsDialogHandler = rate;
        hub->_rateUsDialogHandler = rate;
        hub->gameObject().GetComponent<SystemBackHandler>()->_rateUsDialogHandler = rate;
        world.Frame();
        // No curtain has closed in this run: the star dialog's intro does not wait for one.
        Zavrin::SceneTransitionEventHandler::IsLoadAnimationComplete = false;
        // The queue is static, so events left from setup or an earlier test would otherwise show
        // up in RateActions.
        AnalyticsHandler::EventQueue.clear();
    }

    static int Rated() { return engine::PlayerPrefs::GetInt("Rated", 0); }
    static std::vector<std::string> Urls() { return engine::UrlOpener::OpenedUrls(); }
    // Flattens the parameters of the rating events into "name=value" strings, such as
    // "user_action=4_star_clicked", and skips other events. std::get throws if a parameter does
    // not hold a string, which would fail the test.
    std::vector<std::string> RateActions() {
        std::vector<std::string> out;
        for (auto& event : AnalyticsHandler::EventQueue) {
            if (event.EventName != "custom_rateus_popup") continue;
            for (auto& p : event.Parameters) out.push_back(p.name() + "=" + std::get<std::string>(p.value()));
        }
        return out;
    }
    // Lets the review stand-in answer (it completes on a worker; the routine polls each frame).
    void UntilReviewLaunched(int launches) {
        // The 200-frame limit turns a launch that never comes into a failed expectation instead of
        // a hang. When the count is already reached, as with 0 launches, no frame runs.
        for (int i = 0; i < 200 && sdk::review::ReviewManager::launchCount() < launches; ++i) world.Frame();
    }
    // Types a birth year, so age 30 becomes YEAR - 30, then gives the gate 2.5 seconds to react.
    // It is also called with ages below the limit; the caller then has to close the gate itself.
    void PassGate(int age) {
        Type(std::to_string(YEAR - age));
        world.Seconds(2.5f);
    }
};

}  // namespace

TEST_F(RateUsTest, DialogsOpenOnlyWhileNotRatedAndOneAtATime) {
    for (int rated : {0, 1}) {
        SCOPED_TRACE(rated);
        engine::PlayerPrefs::SetInt("Rated", rated);
        // With "Rated" at 0 this opens the default panel; at 1 it must leave the index and the
        // current pop-up untouched.
        rate->OpenRateUsDialog();
        EXPECT_EQ(defaultPanel->activeSelf(), rated == 0);
        // In the unrated pass the default panel is still open here. The index must stay
        // DefaultDialog, which shows that the refused call did not overwrite it.
        rate->OpenRateUsDialog(0);
        EXPECT_FALSE(starPanel->activeSelf()) << "never a second dialog, never after rating";
        EXPECT_EQ(rate->rateUsIndex,
                  rated == 0 ? RateUsDialogHandler::DefaultDialog : RateUsDialogHandler::NoDialog);
        EXPECT_EQ(SystemBackHandler::_currentPopUp,
                  rated == 0 ? SystemBackHandler::PopUps::CustomRateUs : SystemBackHandler::PopUps::None);
        // In the rated pass nothing is open, so this also checks that closing without a dialog
        // leaves the state at None.
        rate->CloseRateUsDialog();
        EXPECT_FALSE(defaultPanel->activeSelf());
        EXPECT_EQ(SystemBackHandler::_currentPopUp, SystemBackHandler::PopUps::None);
    }
}

TEST_F(RateUsTest, TheHubsEntryOpensTheStarDialogOrTheReviewFlowOnceRated) {
    // The launch count is static and is compared with an exact number below.
    sdk::review::ReviewManager::Reset();
    hub->ShowRateUsDialog();
    EXPECT_TRUE(world.LogContains("Plugin Manager: Custom Rateus Called"));
    EXPECT_TRUE(starPanel->activeSelf());
    EXPECT_EQ(rate->rateUsIndex, 0);
    // The back key finds the dialog through the current pop-up, and closing must also reset the
    // index, or the controller would still believe a dialog is open.
    PressBack();
    EXPECT_FALSE(starPanel->activeSelf()) << "the back key closes a custom dialog";
    EXPECT_EQ(rate->rateUsIndex, RateUsDialogHandler::NoDialog);

    engine::PlayerPrefs::SetInt("Rated", 1);
    hub->ShowRateUsDialog();
    EXPECT_TRUE(world.LogContains("Plugin Manager: Native Rateus Called"));
    // The review answer arrives from a worker, so the count cannot be checked right after the
    // call.
    UntilReviewLaunched(1);
    EXPECT_EQ(sdk::review::ReviewManager::launchCount(), 1);
    EXPECT_FALSE(starPanel->activeSelf());
}

TEST_F(RateUsTest, AnIndexWithoutAVariantRaisesAndOpensNothing) {
    // These are one below the range, the first index past the single variant, and one far outside.
    for (int index : {-1, 1, 7}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(hub->OpenRateUsDialog(index), engine::Error);
        // The index has to be rejected before any state changes; otherwise the back key would act
        // on a dialog that was never shown.
        EXPECT_EQ(rate->rateUsIndex, RateUsDialogHandler::NoDialog);
        EXPECT_EQ(SystemBackHandler::_currentPopUp, SystemBackHandler::PopUps::None);
        EXPECT_FALSE(defaultPanel->activeSelf());
    }
}

// Crosses the rating with the age. Four stars at age 30 open the store and store "Rated"; three
// stars at 30 open a mail and leave it at 0. At age 6 neither five stars nor one star opens
// anything or changes "Rated".
TEST_F(RateUsTest, HighRatingsOpenTheStorePageAndLowOnesTheMailBothBehindTheGate) {
    struct Case {
        int stars;
        int age;
        int rated;
        std::string urlStart;
    } cases[] = {
        {4, 30, 1, "market://details?id="},
        {5, 6, 0, ""},
        {3, 30, 0, "mailto:"},
        {1, 6, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        engine::PlayerPrefs::SetInt("Rated", 0);
        engine::UrlOpener::Reset();
        AnalyticsHandler::EventQueue.clear();
        rate->OpenRateUsDialog();
        rate->UserRatingSelected(c.stars);
        // The click is reported at once, before the gate has been answered, so it is logged for
        // the underage cases too.
        EXPECT_EQ(RateActions(),
                  std::vector<std::string>{"user_action=" + std::to_string(c.stars) + "_star_clicked"});
        EXPECT_FALSE(defaultPanel->activeSelf());
        EXPECT_TRUE(Urls().empty()) << "nothing leaves the app before the gate";
        // The two waits bracket the half-second delay: at 0.4 s the gate must still be hidden, at
        // 0.6 s it must be showing.
        world.Seconds(0.4f);
        EXPECT_FALSE(panel->activeSelf());
        world.Seconds(0.2f);
        EXPECT_TRUE(panel->activeSelf()) << "the gate opens half a second after the dialog closes";
        PassGate(c.age);
        // Below MinAge the test dismisses the gate by hand, so the next case starts without it.
        if (c.age < gatetest::ParentalGateHandler::MinAge) close->Press();
        EXPECT_EQ(Rated(), c.rated);
        auto urls = Urls();
        if (c.urlStart.empty()) {
            EXPECT_TRUE(urls.empty());
        } else {
            ASSERT_EQ(urls.size(), 1u);
            // rfind with position 0 can match only at the start, which makes this a prefix test;
            // the rest of the URL is left open.
            EXPECT_EQ(urls[0].rfind(c.urlStart, 0), 0u) << urls[0];
        }
        // Gives the gate time to finish closing before the next case opens a dialog.
        world.Seconds(0.6f);
    }
}

TEST_F(RateUsTest, TheFeedbackRowAppearsOnRequest) {
    rate->OpenRateUsDialog();
    // activeSelf reads the row's own flag, so showing its parent panel does not change the answer.
    EXPECT_FALSE(feedbackRow->activeSelf());
    rate->OnClick_ShowFeedbackButton();
    EXPECT_TRUE(feedbackRow->activeSelf());
}

TEST_F(RateUsTest, TheStarDialogRatesOnlyWithFourOrFiveStars) {
    sdk::review::ReviewManager::Reset();
    struct Case {
        int star;  // index of the star pressed, -1 for none
        int rated;
        // The count runs on from the reset above. It works as a per-case value because the
        // launching case comes last.
        int launches;
    } cases[] = {{-1, 0, 0}, {2, 0, 0}, {3, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        engine::PlayerPrefs::SetInt("Rated", 0);
        rate->OpenRateUsDialog(0);
        // Stars cannot be pressed during the intro, and two seconds take the dialog past it.
        world.Seconds(2.0f);
        if (c.star >= 0) starButtons[size_t(c.star)]->Press();
        // The button closes the dialog even when no star was chosen.
        rateButton->Press();
        EXPECT_FALSE(starPanel->activeSelf());
        EXPECT_EQ(Rated(), c.rated);
        UntilReviewLaunched(c.launches);
        EXPECT_EQ(sdk::review::ReviewManager::launchCount(), c.launches);
    }
}

TEST_F(RateUsTest, EachShowingForgetsTheStarsAndPlaysTheIntroBeforeStarsCanBePressed) {
    rate->OpenRateUsDialog(0);
    EXPECT_FALSE(starButtons[0]->interactable());
    EXPECT_TRUE(world.LogContains("no loading curtain is showing"));
    // Partway through the intro the first star is lit and the fifth is still dark. After 2.0
    // seconds in total the stars are off again and can be pressed.
    world.Seconds(0.75f);
    EXPECT_TRUE(lit[0]->enabled());
    EXPECT_FALSE(lit[4]->enabled()) << "the stars light one by one";
    world.Seconds(1.25f);
    EXPECT_TRUE(starButtons[0]->interactable());
    for (auto* image : lit) EXPECT_FALSE(image->enabled());
    starButtons[4]->Press();
    // The stored value is the star's index, so the fifth star gives 4.
    EXPECT_EQ(stars->_starValue, 4);
    for (auto* image : lit) EXPECT_TRUE(image->enabled());
    starClose->Press();
    world.Frame();
    for (auto* image : lit) EXPECT_FALSE(image->enabled()) << "a hidden dialog turns its stars off";

    // The fifth star was pressed in the last showing. Had its value survived, the rate button
    // below would store "Rated" as 1.
    rate->OpenRateUsDialog(0);
    EXPECT_EQ(stars->_starValue, 0);
    world.Seconds(2.0f);
    rateButton->Press();
    EXPECT_EQ(Rated(), 0) << "a star pressed in an earlier showing does not count";
}

TEST_F(RateUsTest, AnIntroShownBehindAClosingCurtainWaitsForIt) {
    curtain->SetActive(true);
    auto* loading = Zavrin::Modules::SceneLoadingHandler::LoadingSceneHandler::Instance();
    ASSERT_NE(loading, nullptr);
    loading->StartLoading(Zavrin::Modules::SceneLoadingHandler::LoadingTransitionType::DefaultTransition);
    // Cleared after loading starts, so the intro has to wait for this curtain's own completion and
    // not for a flag left set earlier.
    Zavrin::SceneTransitionEventHandler::IsLoadAnimationComplete = false;
    rate->OpenRateUsDialog(0);
    world.Frame(5);
    // This message marks the path where the intro starts without a curtain; here its absence shows
    // that the waiting path was taken.
    EXPECT_FALSE(world.LogContains("no loading curtain is showing"));
    EXPECT_FALSE(starButtons[0]->interactable());
    // Other tests give the intro alone 2 seconds, so this leaves a further second for the curtain
    // to close.
    world.Seconds(3.0f);
    EXPECT_TRUE(starButtons[0]->interactable()) << "the curtain closed, then the intro ran";
}

TEST_F(RateUsTest, TheStarSoundRisesWithTheStarsWhileSoundsAreOn) {
    rate->OpenRateUsDialog(0);
    world.Seconds(2.0f);
    // The pitch is 0.5 plus 0.1 per star index, so the fifth star gives 0.5 + 0.4 = 0.9.
    const float pitches[] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
    for (int i = 0; i < 5; ++i) {
        starButtons[size_t(i)]->Press();
        EXPECT_NEAR(starSound->pitch(), pitches[i], 1e-5f);
    }
    Zavrin::PreferencesHandler::SetPrefValue(Zavrin::PrefsAttribute::SoundsStatus, false);
    // The sound of the last press may still be playing, and its voice would be counted below.
    starSound->Stop();
    starButtons[0]->Press();
    EXPECT_EQ(engine::AudioDevice::mixer().VoiceCount(), 0);
}

TEST(SupportMail, EscapingLeavesNoCharacterThatCouldAddToTheLink) {
    // An unescaped "&" or "=" would start a new field in the link, such as a cc. Spaces become %20
    // and not "+", a literal "+" becomes %2B, and a UTF-8 character is escaped byte by byte, so a
    // two-byte letter gives two escapes. The hyphen is left as it is.
    const std::pair<std::string, std::string> cases[] = {
        {"FeedBack - Lurra Games", "FeedBack%20-%20Lurra%20Games"},
        {"a+b", "a%2Bb"},
        {"x&cc=evil@example.com", "x%26cc%3Devil%40example.com"},
        {"\r\n", "%0D%0A"},
        {"?#/", "%3F%23%2F"},
        {"\xC3\xBC", "%C3%BC"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(EmailHandler::MyEscapeUrl(text), escaped) << text;
}

TEST(SupportMail, TheLinkCarriesTheSubjectAndABodyEndingInTheDeviceBlock) {
    engine::testing::World world;
    const std::string info = SystemInformation::GetSystemInfo();
    EXPECT_EQ(
        info.rfind("~~~~~ SUPPORT INFORMATION ~~~~~\r\nApplication: " + engine::Application::productName +
                       "\r\nApp Version: " + engine::Application::version + "\r\nDevice Model: ",
                   0),
        0u);
    for (const char* line : {"\r\nArchitecture: ", "\r\nOS: ", "\r\nMemory: "})
        EXPECT_NE(info.find(line), std::string::npos) << line;
    // The closing rule has 31 tildes, the same width as the heading line, followed by an empty
    // line.
    const std::string tail = "\r\n" + std::string(31, '~') + "\r\n\r\n";
    EXPECT_EQ(info.substr(info.size() - tail.size()), tail);
    // Skips the 8 characters of "Memory: "; the value then runs up to the next carriage return.
    const std::string memory = info.substr(info.find("Memory: ") + 8);
    EXPECT_EQ(memory.substr(0, memory.find('\r')), std::to_string(engine::Device::systemMemorySize()));

    std::string breaks;
    // Eleven escaped line breaks separate the user's text from the device block. With an empty
    // message the body starts with them.
    for (int i = 0; i < 11; ++i) breaks += "%0D%0A";
    EXPECT_EQ(EmailHandler::MailLink(""), "mailto:" + EmailHandler::supportAddress +
                                              "?subject=FeedBack%20-%20Lurra%20Games&body=" + breaks +
                                              EmailHandler::MyEscapeUrl(info));
    EmailHandler::SendEmail("Hi & bye");
    auto urls = engine::UrlOpener::OpenedUrls();
    ASSERT_EQ(urls.size(), 1u);
    // The message is escaped before it joins the link: its "&" becomes %26 and cannot end the body
    // field, and the line breaks follow straight after the text.
    EXPECT_NE(urls[0].find("&body=Hi%20%26%20bye%0D%0A"), std::string::npos) << urls[0];
}
