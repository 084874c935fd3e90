/*
 * Tests the panel that proposes the next game after a sequence ends, from choosing the suggestions
 * to opening the selected scene. The fixture builds the panel by hand and raises the static
 * sequence-complete event in place of a real sequence. From there a tap, the auto-play button or
 * the timer makes the choice, which the tests read back from the static selection records and,
 * some seconds later, from the active scene. Those records are shared state, so Build resets the
 * category and tests set the game index before checking it.
 */
#include "tests/app/main_app/MenuFixture.h"

#include <set>

#include "app/YolBase/Core/Scripts/GameSuggestion/CookingEnums.h"
#include "app/YolBase/Core/Scripts/GameSuggestion/GameSuggestionMenuHandler.h"
#include "app/main_app/SelectionRecords.h"
#include "app/main_app/SelectionSceneHandler.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/data/AssetLoaders.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using MainApp::Scripts::SelectionSceneHandler;
using menutest::AnalyticsHandler;
using YolBase::Core::Scripts::GameSequenceHandler;
using YolBase::MainApp::SelectionScenePreference;
using YolBase::MainApp::SubSelectionScenePreference;

namespace {

struct SuggestionTest : menutest::MenuFixture {
    GameSuggestionMenuHandler* menu = nullptr;
    engine::ui::Image* backdrop = nullptr;
    engine::ui::Image* timer = nullptr;
    engine::Button* autoPlay = nullptr;
    std::vector<engine::Button*> buttons;
    int timerEnds = 0;

    static GameDataAsset& Game(const std::string& name, bool threeD = false) {
        auto& asset = engine::NewObject<GameDataAsset>();
        asset.Name = name;
        asset.Is3dGame = threeD;
        return asset;
    }
    engine::ui::Image& ImageObject(const std::string& name) {
        engine::GameObject& object = world.Create(name);
        object.AddComponent<engine::RectTransform>();
        return object.AddComponent<engine::ui::Image>();
    }

    // The just-played game is recorded and all references are filled in while the object is
    // inactive, because the suggestions are worked out once it wakes and tests read them right
    // after this returns. Calling it again builds a further panel and appends to the buttons list,
    // so a test that does so must clear that list first.
    void Build(std::vector<GameDataAsset*> games, const std::string& justPlayed = "CakeGame") {
        SelectionScenePreference::CategoryData.emplace();
        SelectionScenePreference::CategoryData->categoryName = justPlayed;
        engine::GameObject& object = world.Create("Suggestions");
        object.SetActive(false);
        menu = &object.AddComponent<GameSuggestionMenuHandler>();
        backdrop = &ImageObject("Panel");
        timer = &ImageObject("Timer");
        timer->SetFillAmount(0.0f);
        autoPlay = &MakeButton("AutoPlay");
        menu->_panel = backdrop;
        menu->_autoPlayTimer = timer;
        menu->_autoPlayButton = autoPlay;
        for (int i = 0; i < 3; ++i) {
            engine::ui::Image& face = ImageObject("Button" + std::to_string(i));
            auto& button = face.gameObject().AddComponent<engine::Button>();
            // Buttons start at zero size, so a scale of 1 later on can only come from the pop-in
            // animation.
            face.transform().SetLocalScale({0.0f, 0.0f, 0.0f});
            engine::ui::Image& icon = ImageObject("Icon" + std::to_string(i));
            icon.transform().SetParent(&face.transform());
            buttons.push_back(&button);
            menu->_buttonData.push_back({&button, &icon});
        }
        for (GameDataAsset* game : games) menu->_gameDataAssets.emplace_back(game);
        menu->OnAutoPlayTimerEnd.AddListener([this] { ++timerEnds; });
        object.SetActive(true);
        world.Frame();
    }

    // The event is static and reaches whatever is subscribed, so no sequence handler has to exist
    // in the world. It also outlives the panel, which matters once a panel is destroyed.
    void EndSequence() { GameSequenceHandler::OnSequenceCompleteEvent.Invoke(); }
    std::string Chosen() const { return SelectionScenePreference::CategoryData->categoryName; }
};

}  // namespace

TEST_F(SuggestionTest, TheGameJustPlayedComesFirstThenTwoOtherDistinctGames) {
    // CakeGame is listed twice and is not first in the list. Its place at the front must come from
    // the category record, and the duplicate must not return as a second suggestion. That leaves
    // three other games for the two remaining places.
    Build({&Game("CookieGame"), &Game("CakeGame"), &Game("DonutGame"), &Game("PieGame"), &Game("CakeGame")});
    EXPECT_FALSE(backdrop->gameObject().activeSelf()) << "hidden until a sequence ends";
    std::set<std::string> seconds;
    // Repeated because the picks are random. If the three other games are equally likely in second
    // place, the chance that one of them is missing after 40 rounds is about 3 x (2/3)^40, less
    // than one in a million.
    for (int round = 0; round < 40; ++round) {
        auto picks = menu->GetGameDataSuggestions();
        ASSERT_EQ(picks.size(), 3u);
        EXPECT_EQ(picks[0]->Name, "CakeGame");
        EXPECT_NE(picks[1]->Name, picks[2]->Name);
        EXPECT_NE(picks[1]->Name, "CakeGame");
        EXPECT_NE(picks[2]->Name, "CakeGame");
        seconds.insert(picks[1]->Name);
        auto colors = GameSuggestionMenuHandler::GetRandomColors();
        ASSERT_EQ(colors.size(), 3u);
        EXPECT_NE(colors[0], colors[1]);
        EXPECT_NE(colors[1], colors[2]);
        EXPECT_NE(colors[0], colors[2]);
    }
    EXPECT_EQ(seconds.size(), 3u) << "every other game gets its turn";
    EXPECT_EQ(CookingEnums::ButtonColorValue(CookingEnums::ButtonColor::hex_FFD166),
              (engine::Color{1.0f, 0xD1 / 255.0f, 0x66 / 255.0f, 1.0f}));
}

TEST_F(SuggestionTest, FewerThanThreeDistinctGamesEndWithAShortList) {
    // Three entries but only two different names. The search for a third must give up with a
    // logged message and not loop forever looking for one.
    Build({&Game("CakeGame"), &Game("CakeGame"), &Game("CookieGame")});
    ASSERT_EQ(menu->_gameDataSuggestions.size(), 2u);
    EXPECT_TRUE(world.LogContains("only 2 distinct games can be suggested"));
    EndSequence();
    EXPECT_FALSE(buttons[2]->gameObject().activeSelf()) << "the unused button is hidden";
    // The third suggestion that auto-play normally takes does not exist here, so it has to fall
    // back to index 1, the last one in the list, without reading past its end.
    autoPlay->Press();
    EXPECT_EQ(Chosen(), "CookieGame") << "auto-play takes the last suggestion there is";
}

TEST_F(SuggestionTest, ATapAtSevenSecondsOpensThatGameAndStopsTheTimer) {
    Build({&Game("CakeGame"), &Game("CookieGame"), &Game("DonutGame")});
    // Set to a value other than -1 so that the check after the tap shows it was really reset.
    SubSelectionScenePreference::GameIndex = 2;
    EndSequence();
    EXPECT_TRUE(backdrop->gameObject().activeSelf());
    // Stops shortly before the timer runs out at about 7.25 s. The tap therefore comes at the last
    // moment, when a timer that was not cancelled would soon make its own choice.
    world.Seconds(7.0f);
    EXPECT_NEAR(backdrop->color().a, 0.8f, 1e-3f);
    EXPECT_FLOAT_EQ(buttons[2]->transform().localScale().x, 1.0f) << "the buttons popped in";
    EXPECT_TRUE(menu->timerRunning());
    // Emptied so that the tap's event is the one found when its parameter is read below.
    AnalyticsHandler::EventQueue.clear();
    buttons[0]->Press();
    EXPECT_FALSE(menu->timerRunning());
    EXPECT_EQ(Chosen(), "CakeGame");
    EXPECT_EQ(SubSelectionScenePreference::GameIndex, -1);
    EXPECT_EQ(OnlyParameter("sub_category_selected"), "sub_category_name=CakeGame");
    // Takes the clock to about 8 s, past the point where the timer would have fired and replaced
    // the choice.
    world.Seconds(1.0f);
    EXPECT_EQ(timerEnds, 0) << "the timer's end never comes";
    EXPECT_EQ(Chosen(), "CakeGame");
    world.Seconds(2.0f);
    EXPECT_EQ(ActiveScene(), "GameScene");
}

TEST_F(SuggestionTest, TheTimerOrTheAutoPlayButtonStartsTheThirdSuggestion) {
    for (bool byButton : {false, true}) {
        SCOPED_TRACE(byButton);
        buttons.clear();
        Build({&Game("CakeGame"), &Game("CookieGame"), &Game("DonutGame")});
        EndSequence();
        // Which game comes third is random, so its name is read from the panel and not assumed.
        std::string third = menu->_gameDataSuggestions[2]->Name;
        float shownAt = engine::Time::time;
        if (byButton) {
            world.Seconds(1.0f);
            autoPlay->Press();
            EXPECT_FALSE(menu->timerRunning());
        }
        while (Chosen() != third && engine::Time::time - shownAt < 10.0f) world.Frame();
        EXPECT_EQ(Chosen(), third);
        if (!byButton) {
            // Measured from the end of the sequence, so it includes whatever the panel does before
            // or after the countdown proper. The margin of 0.05 s allows for a few frames.
            EXPECT_NEAR(engine::Time::time - shownAt, 7.25f, 0.05f);
        }
        EXPECT_EQ(timerEnds, byButton ? 0 : 1);
        world.Seconds(3.0f);
        EXPECT_EQ(ActiveScene(), "GameScene");
        // The timer round leaves this at 1, while the button round expects 0.
        timerEnds = 0;
    }
}

TEST_F(SuggestionTest, A3dSuggestionUsesItsSceneAndAnUnknownOneLeavesThePanelUsable) {
    Build({&Game("CakeGame"), &Game("Cake3DScene", true), &Game("Lost3DScene", true)});
    EndSequence();
    // Index 0 is the game just played, so the two 3D games share places 1 and 2 in random order.
    // Their indexes add up to 3, which gives the other one: 3 - 1 = 2 and 3 - 2 = 1.
    int lost = menu->_gameDataSuggestions[1]->Name == "Lost3DScene" ? 1 : 2;
    int found = 3 - lost;
    // The failed tap must leave this at 4. Together with the unchanged category and the clear 3D
    // flag, that shows the scene is looked up before any selection state is written.
    SubSelectionScenePreference::GameIndex = 4;
    buttons[size_t(lost)]->Press();
    EXPECT_TRUE(world.LogContains("the 3D game \"Lost3DScene\" is not a scene of the build"));
    EXPECT_EQ(Chosen(), "CakeGame");
    EXPECT_EQ(SubSelectionScenePreference::GameIndex, 4);
    EXPECT_FALSE(SelectionSceneHandler::_3dGameLoaded);
    // Pressing the other button on the same panel shows that the failed attempt did not lock it.
    buttons[size_t(found)]->Press();
    EXPECT_TRUE(SelectionSceneHandler::_3dGameLoaded);
    EXPECT_EQ(SelectionSceneHandler::_3dGameName, "Cake3DScene");
    // No frame runs between the press and this check, so the recorded start has to equal the
    // current time.
    EXPECT_FLOAT_EQ(SelectionSceneHandler::_3dGameStartTime, engine::Time::time);
    world.Seconds(3.0f);
    EXPECT_EQ(ActiveScene(), "Cake3DScene");
}

TEST_F(SuggestionTest, GameDataFilesLoadThroughAssetReferences) {
    WriteScene("catalog/gamedata/Cake.gamedata",
               R"({"Name": "CakeGame", "HasFullIcon": true, "Is3dGame": false})");
    // This is valid JSON with an array at the top, so it gets past the parser and must be refused
    // by the loader's own check for an object, with a null result and a message.
    WriteScene("catalog/gamedata/Broken.gamedata", R"([1, 2])");
    std::string error;
    auto asset =
        engine::data::AssetLoaders::Load("catalog/gamedata/Cake.gamedata", typeid(GameDataAsset), error);
    // The loader returns a general asset; the cast gives null both when loading failed and when
    // the type is wrong, and the assertion then prints the loader's error. The raw pointer is
    // valid only while asset holds the object, and asset stays in scope until the test ends.
    auto* game = dynamic_cast<GameDataAsset*>(asset.get());
    ASSERT_NE(game, nullptr) << error;
    EXPECT_EQ(game->Name, "CakeGame");
    EXPECT_TRUE(game->HasFullIcon);
    EXPECT_EQ(
        engine::data::AssetLoaders::Load("catalog/gamedata/Broken.gamedata", typeid(GameDataAsset), error),
        nullptr);
    EXPECT_NE(error.find("not a JSON object"), std::string::npos);

    Build({game, &Game("CookieGame"), &Game("DonutGame")});
    EndSequence();
    // Slot 0 belongs to CakeGame, the default just-played game, and that is the asset loaded with
    // HasFullIcon set. The smaller scale and the shift of 7 therefore show that the flag from the
    // file reaches the button.
    auto* icon = menu->_buttonData[0].Icon.get();
    EXPECT_FLOAT_EQ(icon->transform().localScale().x, 0.85f) << "a full icon is shown smaller";
    EXPECT_EQ(icon->GetComponent<engine::RectTransform>()->anchoredPosition().y, 7.0f);
}

TEST_F(SuggestionTest, ASequenceEndAfterThePanelIsGoneTouchesNothing) {
    Build({&Game("CakeGame"), &Game("CookieGame"), &Game("DonutGame")});
    const std::string scene = ActiveScene();
    engine::Object::Destroy(&menu->gameObject());
    // A frame is run so that the destruction takes effect before the event is raised. A panel that
    // stayed subscribed would then be called after its end.
    world.Frame();
    EndSequence();
    // Longer than the 7.25 s countdown, so a timer started by mistake would have had time to
    // finish and change the scene.
    world.Seconds(8.0f);
    EXPECT_EQ(timerEnds, 0) << "no listener of a destroyed panel runs";
    EXPECT_EQ(ActiveScene(), scene);
}
