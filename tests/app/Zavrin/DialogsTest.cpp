/*
 * Runs the pop-up dialog, the settings panel and the sliding canvas in a simulated world, and
 * checks what a player would notice: texts, active objects, positions, touch blocking, back-key
 * actions, stored switches and reported events. The DialogsTest constructor builds the interface
 * by hand, wires it into the handlers and runs one frame, so a test begins with both panels
 * parked. Tests then call the hub, the canvas or a handler, let time pass with world.Seconds, and
 * read the state back. Slides take half a second, so a wait of 0.6 s stands for a finished slide.
 * Which back action is registered is static state on SystemBackHandler, read through
 * _currentPopUp.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"
#include "app/Zavrin/Modules/CommonCanvas/CommonCanvasHandler.h"
#include "app/Zavrin/Modules/Platform/Platform.h"
#include "app/Zavrin/Modules/Platform/PlatformSpecificObject.h"
#include "app/Zavrin/Modules/PopUpDialog/PopUpDialogHandler.h"
#include "app/Zavrin/Modules/Settings/SettingsHandler.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/LocalizationTables.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/app/Zavrin/ShellFixture.h"

using Zavrin::CommonCanvasHandler;
using Zavrin::PanelVisibility;
using Zavrin::Modules::Firebase::Analytics::AnalyticsHandler;
using Zavrin::Modules::SystemBack::Scripts::SystemBackHandler;

namespace {

// The hub with the overlay canvas, the pop-up dialog and the settings panel on it.
struct DialogsTest : shelltest::ShellFixture {
    CommonCanvasHandler* canvas = nullptr;
    Zavrin::PopUpDialogHandler* popUp = nullptr;
    Zavrin::SettingsHandler* settings = nullptr;
    engine::GameObject* background = nullptr;
    engine::GameObject* dialog = nullptr;
    engine::GameObject* settingsPanel = nullptr;
    engine::Text* title = nullptr;
    engine::Text* message = nullptr;
    engine::Button* positive = nullptr;
    engine::Button* negative = nullptr;
    engine::Toggle* music = nullptr;
    engine::Toggle* sounds = nullptr;
    engine::Text* version = nullptr;

    // The step is the frame length handed to ShellFixture, and a derived fixture can pick another
    // one. Each handler gets its references right after it is added, before the frame that ends
    // the constructor, so whatever it does in that frame finds them set.
    explicit DialogsTest(float step = 1.0f / 50.0f) : ShellFixture(step) {
        engine::GameObject& canvasObject = world.Create("Common Canvas");
        canvasObject.AddComponent<engine::RectTransform>();
        auto& overlay = canvasObject.AddComponent<engine::Canvas>();
        canvas = &canvasObject.AddComponent<CommonCanvasHandler>();
        canvas->commonCanvas = &overlay;
        background = &Ui("Background", canvasObject);
        background->AddComponent<engine::ui::Image>();
        canvas->backgroundPanel = background;

        dialog = &Ui("PopUp", canvasObject);
        dialog->AddComponent<engine::ui::Image>();
        title = &Ui("Title", *dialog).AddComponent<engine::Text>();
        message = &Ui("Message", *dialog).AddComponent<engine::Text>();
        positive = &MakeButton("Positive", *dialog);
        negative = &MakeButton("Negative", *dialog);

        settingsPanel = &Ui("Settings", canvasObject);
        settingsPanel->AddComponent<engine::ui::Image>();
        music = &Ui("Music", *settingsPanel).AddComponent<engine::Toggle>();
        sounds = &Ui("Sounds", *settingsPanel).AddComponent<engine::Toggle>();
        version = &Ui("Version", *settingsPanel).AddComponent<engine::Text>();

        engine::GameObject& hubObject = hub->gameObject();
        popUp = &hubObject.AddComponent<Zavrin::PopUpDialogHandler>();
        popUp->popUpDailog = dialog;
        popUp->titleField = title;
        popUp->messageField = message;
        popUp->positiveBtn = positive;
        popUp->negativeBtn = negative;
        settings = &hubObject.AddComponent<Zavrin::SettingsHandler>();
        settings->settings = settingsPanel;
        settings->musicToggleBtn = music;
        settings->soundsToggleBtn = sounds;
        settings->closeButton = &MakeButton("Close", *settingsPanel);
        settings->versionInfoTMP = version;
        // The hub started a frame ago; hand it and the back key the new modules.
        hub->_popUpDialogHandler = popUp;
        hub->_settingsHandler = settings;
        // This relies on ShellFixture having put a back-key handler on the hub object already. It
        // needs the same two handlers as the hub, because a back press has to reach the panel that
        // the hub opened.
        auto* back = hubObject.GetComponent<SystemBackHandler>();
        back->_popUpDialogHandler = popUp;
        back->_settingsHandler = settings;
        // Tests read the parked positions and the version text without running a frame first, so
        // the new components must have done their startup work by the end of this one.
        world.Frame();
    }

    // Anchored dereferences the RectTransform of a panel without a check, so the panels have to be
    // made here or be given that component some other way.
    engine::GameObject& Ui(const std::string& name, engine::GameObject& parent) {
        engine::GameObject& object = world.Create(name);
        object.AddComponent<engine::RectTransform>();
        object.transform().SetParent(&parent.transform(), false);
        return object;
    }
    // The text goes on a child object, named "Positive Label" for the button "Positive", and
    // LabelOf finds it there.
    engine::Button& MakeButton(const std::string& name, engine::GameObject& parent) {
        engine::GameObject& object = Ui(name, parent);
        Ui(name + " Label", object).AddComponent<engine::Text>();
        return object.AddComponent<engine::Button>();
    }
    // The label of the negative button is also read while that button is switched off, so the
    // search has to reach text under inactive objects.
    engine::Text& LabelOf(engine::Button& button) {
        return *button.GetComponentInChildren<engine::Text>(true);
    }
    engine::Vector2 Anchored(engine::GameObject& panel) {
        return panel.GetComponent<engine::RectTransform>()->anchoredPosition();
    }
    // Reads the file from disk instead of asking PlayerPrefs, so an expectation on the result
    // proves that the value was written out and not just held in memory. The file is parsed anew
    // on each call, and a missing or broken one throws and fails the test. The section is returned
    // by value because the parsed document is a temporary.
    nlohmann::json SavedPrefs() {
        std::ifstream file(engine::PlayerPrefs::FilePath());
        return nlohmann::json::parse(file)["ints"];
    }
    // Flattens the parameters of the matching events into one list, in queue order. The size
    // therefore counts parameters, not events: two events with one parameter each give 2, and an
    // event without parameters leaves no trace.
    std::vector<std::pair<std::string, std::string>> SentEvents(const std::string& name) {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& event : AnalyticsHandler::EventQueue) {
            if (event.EventName != name) continue;
            for (auto& parameter : event.Parameters) {
                // std::get throws if the value does not hold a string, so this helper suits events
                // whose parameters are all strings.
                out.emplace_back(parameter.name(), std::get<std::string>(parameter.value()));
            }
        }
        return out;
    }
};

TEST_F(DialogsTest, PanelsWaitParkedBelowTheScreenUntilShown) {
    for (engine::GameObject* panel : {dialog, settingsPanel}) {
        // Parked panels sit at -1500, while a show starts from +1500, so the two positions tell a
        // waiting panel from one that has just begun to slide in.
        EXPECT_EQ(Anchored(*panel), engine::Vector2(0, -1500));
        EXPECT_FLOAT_EQ(panel->GetComponent<engine::ui::Image>()->color().a, 0.0f);
    }
    EXPECT_FALSE(background->activeSelf()) << "the dimming background is off until a slide";
}

TEST_F(DialogsTest, ASlideBlocksTouchForHalfASecondAndDimsTheBackground) {
    canvas->SetVisibility(PanelVisibility::Show, *dialog);
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_TRUE(background->activeSelf());
    EXPECT_FALSE(hub->IsTouchEnabled());
    // No frame has run since the call, so SetVisibility itself must place the panel, switch the
    // objects on and block touch. The exact comparison works because the slide has not moved
    // anything yet.
    EXPECT_EQ(Anchored(*dialog), engine::Vector2(0, 1500)) << "a show starts above the screen";
    // The first 0.3 s end inside the half second and the next 0.3 s end past it, at 0.6 s. The two
    // checks thus bracket the moment when touch comes back.
    world.Seconds(0.3f);
    EXPECT_FALSE(hub->IsTouchEnabled());
    world.Seconds(0.3f);
    EXPECT_TRUE(hub->IsTouchEnabled());
    // The slide's end values are compared with a small tolerance, as they are reached through
    // float arithmetic.
    EXPECT_NEAR(Anchored(*dialog).y, 0.0f, 1e-3f);
    EXPECT_NEAR(background->GetComponent<engine::ui::Image>()->color().a, 0.75f, 1e-3f);

    canvas->SetVisibility(PanelVisibility::Hide, *dialog);
    EXPECT_FALSE(hub->IsTouchEnabled());
    // The panel and the background have to stay on while they slide out, so their being off is
    // checked after the wait.
    world.Seconds(0.6f);
    EXPECT_TRUE(hub->IsTouchEnabled());
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_FALSE(background->activeSelf());
}

TEST_F(DialogsTest, ANewSlideKillsThePendingHideAndTouchIsStillReleased) {
    canvas->SetVisibility(PanelVisibility::Show, *dialog);
    world.Seconds(0.6f);
    canvas->SetVisibility(PanelVisibility::Hide, *dialog);
    world.Seconds(0.2f);
    // The hide is 0.2 s old here and would finish 0.3 s into the new show. Waiting 0.6 s goes past
    // that moment, so a hide that was still alive would have switched the dialog off by the time
    // of the checks. Touch is checked too, because the killed hide had blocked it and can no
    // longer release it.
    canvas->SetVisibility(PanelVisibility::Show, *dialog);
    world.Seconds(0.6f);
    EXPECT_TRUE(dialog->activeSelf()) << "the killed hide never switched the new show off";
    EXPECT_TRUE(background->activeSelf());
    EXPECT_NEAR(Anchored(*dialog).y, 0.0f, 1e-3f);
    EXPECT_TRUE(hub->IsTouchEnabled());
}

TEST_F(DialogsTest, HidingOneDialogKeepsTheBackgroundOfAnotherShownOne) {
    canvas->SetVisibility(PanelVisibility::Show, *settingsPanel);
    // Both shows start in the same frame, so two slides overlap. One must not cancel the other,
    // and touch has to be free again once both are done.
    canvas->SetVisibility(PanelVisibility::Show, *dialog);
    world.Seconds(0.6f);
    canvas->SetVisibility(PanelVisibility::Hide, *dialog);
    world.Seconds(0.6f);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_TRUE(settingsPanel->activeSelf());
    EXPECT_TRUE(background->activeSelf());
    EXPECT_TRUE(hub->IsTouchEnabled());
}

TEST_F(DialogsTest, TheThreeFormsShowTheirButtonsAndRegisterTheirBackActions) {
    // The actions capture these counters by reference, so they must outlive each pop-up that may
    // still run an action.
    int yes = 0, no = 0;
    hub->ShowPopUpWithNoButton("Hello", "No buttons here");
    EXPECT_EQ(title->text, "Hello");
    EXPECT_EQ(message->text, "No buttons here");
    EXPECT_TRUE(title->gameObject().activeSelf());
    EXPECT_FALSE(positive->gameObject().activeSelf());
    EXPECT_FALSE(negative->gameObject().activeSelf());
    // The back action is registered by the show call itself, before the slide has finished.
    EXPECT_EQ(SystemBackHandler::_currentPopUp, SystemBackHandler::PopUps::ClassicPopUp);
    world.Seconds(0.6f);

    // The button-less pop-up is still open here, so this show replaces it without a hide in
    // between.
    hub->ShowPopUpWithDoubleButton(
        "Sure?", "Two ways", "Yes", [&] { ++yes; }, "No", [&] { ++no; });
    EXPECT_EQ(LabelOf(*positive).text, "Yes");
    EXPECT_EQ(LabelOf(*negative).text, "No");
    EXPECT_TRUE(negative->gameObject().activeSelf());
    world.Seconds(0.6f);
    PressBack();
    EXPECT_EQ(no, 1) << "the back key takes the negative way";
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(SystemBackHandler::_currentPopUp, SystemBackHandler::PopUps::None);
    world.Seconds(0.6f);
    EXPECT_FALSE(dialog->activeSelf());

    // A second show replaces texts, buttons and actions at once; the title may stay hidden.
    hub->ShowPopUpWithDoubleButton(
        "A", "B", "Yes", [&] { ++yes; }, "No", [&] { ++no; });
    // No frame runs between the two shows, so the second has to overwrite whatever the first one
    // set. The last argument hides the title object, though its text is still filled in.
    hub->ShowPopUpWithSingleButton(
        "Only one", "Tap it", "OK", [&] { yes += 10; }, true);
    EXPECT_FALSE(negative->gameObject().activeSelf());
    EXPECT_FALSE(title->gameObject().activeSelf());
    EXPECT_EQ(title->text, "Only one");
    // The unused button's label is cleared, so the "No" of the replaced pop-up does not linger on
    // it.
    EXPECT_EQ(LabelOf(*negative).text, "");
    // The replaced "Yes" action would add 1 and the new one adds 10, so 10 proves that just the
    // new one ran, while 11 would mean both did. The 1 in the other counter is left from the back
    // press above.
    positive->Press();
    EXPECT_EQ(yes, 10);
    EXPECT_EQ(no, 1);
}

TEST_F(DialogsTest, ASingleButtonPopUpClosedWithTheBackKeyRunsItsActionOnce) {
    int runs = 0;
    hub->ShowPopUpWithSingleButton("Oops", "Try again", "OK", [&] { ++runs; });
    world.Seconds(0.6f);
    PressBack();
    world.Seconds(0.6f);
    // By now the pop-up is closed and its back action is gone, so this press must not run the
    // action a second time.
    PressBack();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(DialogsTest, AnActionThatOpensAFollowUpPopUpSeesItShown) {
    struct Case {
        const char* how;
        bool byBackKey;
    };
    for (Case each : {Case{"button", false}, Case{"back key", true}}) {
        SCOPED_TRACE(each.how);
        // The action opens the second pop-up while the first is closing. If the close hid the
        // dialog or cleared the back action after running the action, it would undo the new show.
        // The checks below would then find an inactive dialog or no registered pop-up.
        hub->ShowPopUpWithSingleButton("First", "One", "Next", [&] {
            hub->ShowPopUpWithDoubleButton("Second", "Two", "Yes", nullptr, "No", nullptr);
        });
        world.Seconds(0.6f);
        if (each.byBackKey)
            PressBack();
        else
            positive->Press();
        world.Seconds(0.6f);
        EXPECT_TRUE(dialog->activeSelf());
        EXPECT_EQ(title->text, "Second");
        EXPECT_TRUE(negative->gameObject().activeSelf());
        EXPECT_EQ(SystemBackHandler::_currentPopUp, SystemBackHandler::PopUps::ClassicPopUp);
        EXPECT_TRUE(hub->IsTouchEnabled());
        negative->Press();  // an empty action only closes
        world.Seconds(0.6f);
        // The dialog is hidden again here, so the back-key pass starts from the same state as the
        // button pass.
        EXPECT_FALSE(dialog->activeSelf());
    }
}

TEST_F(DialogsTest, SettingsShowTheStoredSwitchesAndTogglesStoreThemAndReportRealChanges) {
    // The version is already filled in before the panel is first shown.
    EXPECT_EQ(version->text, "Version: " + engine::Application::version);
    hub->ShowSettings();
    EXPECT_TRUE(music->isOn()) << "the switches default to on";
    EXPECT_TRUE(sounds->isOn());
    // The fallback of -1 would come back if nothing were stored, so reading 1 shows that the
    // default really was saved.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("music", -1), 1) << "the default is written on first read";
    EXPECT_EQ(SystemBackHandler::_currentPopUp, SystemBackHandler::PopUps::Settings);
    world.Seconds(0.6f);

    // Changing a toggle goes through its listener, which stores the switch, updates what the hub
    // reports and sends one event.
    music->SetIsOn(false);
    sounds->SetIsOn(false);
    auto saved = SavedPrefs();
    EXPECT_EQ(saved["music"], 0);
    EXPECT_EQ(saved["sounds"], 0);
    EXPECT_FALSE(hub->IsBgmEnabled());
    EXPECT_FALSE(hub->IsSfxEnabled());
    using Sent = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(SentEvents("music_turn_on_off"), (Sent{{"status", "off"}}));
    EXPECT_EQ(SentEvents("SFX_Turn_on_off"), (Sent{{"status", "off"}}));

    // Showing again refreshes the toggles without raising them; a value already stored is no change.
    hub->HideSettings();
    world.Seconds(0.6f);
    hub->ShowSettings();
    // The stored value is already off, so this direct call must send nothing. The count of 1 below
    // also shows that refreshing the toggles in ShowSettings did not report a change.
    settings->OnMusicToggled(false);
    EXPECT_EQ(SentEvents("music_turn_on_off").size(), 1u);
    // This is a real change from off to on, so a second event joins the first in the queue.
    music->SetIsOn(true);
    EXPECT_EQ(SentEvents("music_turn_on_off"), (Sent{{"status", "off"}, {"status", "on"}}));
    EXPECT_EQ(SavedPrefs()["music"], 1);

    world.Seconds(0.6f);
    PressBack();
    EXPECT_EQ(SystemBackHandler::_currentPopUp, SystemBackHandler::PopUps::None);
    world.Seconds(0.6f);
    EXPECT_FALSE(settingsPanel->activeSelf());
}

TEST_F(DialogsTest, SupportOpensTheMailAndRateTheStorePage) {
    settings->OnSupportClicked();
    // The list keeps growing over the test: the mail link is entry 0 and the store link becomes
    // entry 1. The counts are asserted before indexing, so a link that did not open ends the test
    // instead of reading past the end.
    auto urls = engine::UrlOpener::OpenedUrls();
    ASSERT_EQ(urls.size(), 1u);
    // With a start position of 0, rfind can match at index 0 or not at all, which makes this a
    // starts-with check.
    EXPECT_EQ(urls[0].rfind("mailto:", 0), 0u) << urls[0];
    settings->OnRateUsClicked();
    urls = engine::UrlOpener::OpenedUrls();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[1], "market://details?id=" + engine::Application::identifier);
    using Sent = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(SentEvents("Rate_button_tap"), (Sent{{"Rate_button_tap", "Rate_button_tap"}}));
}

// The bundled main table's texts, at the app's 1/60 s frames.
struct ErrorPopUpTest : DialogsTest {
    ErrorPopUpTest() : DialogsTest(1.0f / 60.0f) {}
    // The tables are shared static state, so they are reset here to keep a test's locale out of
    // the tests after it. A destructor also runs when an assertion ends the test early.
    ~ErrorPopUpTest() override { engine::LocalizationTables::Reset(); }
};

TEST_F(ErrorPopUpTest, TheNoInternetAndInternalErrorPopUpsShowLocalizedTextsAndTheirButtonOnlyCloses) {
    struct Case {
        const char* locale;  // nullptr: no tables, the built-in fallbacks
        void (PluginManager::*show)();
        const char* title;
        const char* message;
        const char* button;
    };
    // The "en" rows and the rows without tables expect the same texts, so the built-in fallbacks
    // have to match the English table word for word. The Turkish rows prove that the table is
    // really used.
    const Case cases[] = {
        {"en", &PluginManager::ShowNoInternetPopUp, "Error", "No internet connection. Please try again.",
         "OK"},
        {"en", &PluginManager::ShowInternalIssuePopUp, "Error",
         "Oops! An internal error has occurred. Please try again.", "OK"},
        {"tr", &PluginManager::ShowNoInternetPopUp, "Hata", "İnternet bağlantısı yok. Lütfen tekrar deneyin.",
         "Tamam"},
        {"tr", &PluginManager::ShowInternalIssuePopUp, "Hata",
         "Eyvah! Bir iç hata oluştu. Lütfen tekrar deneyin.", "Tamam"},
        {nullptr, &PluginManager::ShowNoInternetPopUp, "Error", "No internet connection. Please try again.",
         "OK"},
        {nullptr, &PluginManager::ShowInternalIssuePopUp, "Error",
         "Oops! An internal error has occurred. Please try again.", "OK"},
    };
    for (const Case& c : cases) {
        // A std::string must not be built from a null pointer, so the rows without a locale get a
        // name of their own.
        SCOPED_TRACE(std::string(c.locale ? c.locale : "no tables") + " " + c.message);
        // Without a reset on each pass, the rows with no tables would still see the Turkish texts
        // loaded for the rows before them.
        engine::LocalizationTables::Reset();
        if (c.locale) {
            engine::LocalizationTables::Load(engine::testing::World::SourceDataPath());
            ASSERT_TRUE(engine::LocalizationTables::SetLocale(c.locale));
        }
        // Clearing the log ties the check below to this call alone and not to messages from setup
        // or an earlier row.
        world.ClearLog();
        (hub->*c.show)();
        EXPECT_FALSE(world.LogContains("not on the hub yet"));
        EXPECT_EQ(title->text, c.title);
        EXPECT_TRUE(title->gameObject().activeSelf()) << "the title is shown";
        EXPECT_EQ(message->text, c.message);
        EXPECT_TRUE(positive->gameObject().activeSelf());
        EXPECT_EQ(LabelOf(*positive).text, c.button);
        EXPECT_FALSE(negative->gameObject().activeSelf());
        EXPECT_EQ(SystemBackHandler::_currentPopUp, SystemBackHandler::PopUps::ClassicPopUp);
        world.Seconds(0.6f);
        // Closing the pop-up also brings the dialog back to hidden for the next row.
        positive->Press();
        world.Seconds(0.6f);
        EXPECT_FALSE(dialog->activeSelf()) << "the button closes the pop-up";
        EXPECT_EQ(SystemBackHandler::_currentPopUp, SystemBackHandler::PopUps::None);
    }
}

TEST(PlatformRecords, OnlyTheGoogleStoreIsBuilt) {
    engine::testing::World world;
    EXPECT_EQ(Zavrin::Modules::Platform::CurrentPlatform, Zavrin::Modules::PlatformType::Google);
    // The three links differ, so the result shows which store was picked.
    Zavrin::Modules::PlatformSpecificURL url{"play", "apple", "amazon"};
    EXPECT_EQ(url.GetPlatformSpecificURL(), "play");
    for (bool android : {true, false}) {
        engine::GameObject& object = world.Create("Badge");
        // The component is added while the object is off, so its two flags are set before
        // activation makes it act on them.
        object.SetActive(false);
        auto& specific = object.AddComponent<Zavrin::Modules::Utils::PlatformSpecificObject>();
        specific.showOnAndroid = android;
        specific.showOnIOS = !android;
        // With showOnAndroid false and showOnIOS true, the component has to switch the object off
        // again during this very call, since no frame runs before the check.
        object.SetActive(true);
        EXPECT_EQ(object.activeSelf(), android);
    }
}

}  // namespace
