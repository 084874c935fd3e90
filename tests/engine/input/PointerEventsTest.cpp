/*
 * Drives simulated pointer input through whole frames and checks which handlers hear which event,
 * in what order. A test places objects in a fake raycaster, queues a press, move or release on
 * Input, and runs a frame so that the event system and its input module deliver it. The probe
 * components write lines such as A.Down to one shared journal, which the tests compare with an
 * expected list. Other tests check the hit ordering directly, event triggers built from scene
 * data, and taps and drags played by a script.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FakeRaycaster.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/data/SceneLoader.h"
#include "engine/host/ScriptPlayer.h"
#include "engine/input/EventInterfaces.h"
#include "engine/input/EventSystem.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerInputModule.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/testing/World.h"

using engine::GameObject;
using engine::Input;
using engine::PointerEventData;
using engine::Rect;
using engine::Vector2;
using Lines = std::vector<std::string>;

namespace {
// One list serves the whole program, which keeps calls on different objects in a single order. It
// outlives each test, so the fixture and the table loops clear it before they record.
Lines& Journal() {
    static Lines lines;
    return lines;
}
void Note(const engine::Component& who, const std::string& what) {
    Journal().push_back(who.gameObject().name + "." + what);
}

// Press target: down, up and click.
struct Presser : engine::Behaviour,
                 engine::IPointerDownHandler,
                 engine::IPointerUpHandler,
                 engine::IPointerClickHandler {
    // Tells several Pressers on one object apart: a label of 1 turns Item.Down into Item.Down1.
    std::string label;
    void OnPointerDown(PointerEventData&) override { Note(*this, "Down" + label); }
    void OnPointerUp(PointerEventData&) override { Note(*this, "Up" + label); }
    void OnPointerClick(PointerEventData&) override { Note(*this, "Click" + label); }
};
// Handles the click without a down handler, so a test can separate the search for a click receiver
// from the search for a down receiver.
struct Clicker : engine::Behaviour, engine::IPointerClickHandler {
    void OnPointerClick(PointerEventData&) override { Note(*this, "Click"); }
};
// Records the four drag stages. It has no down or up handler, so an object with just this
// component leaves no Down or Up line in the journal.
struct Dragger : engine::Behaviour,
                 engine::IInitializePotentialDragHandler,
                 engine::IBeginDragHandler,
                 engine::IDragHandler,
                 engine::IEndDragHandler {
    // Holds one entry per OnDrag call, copied during the call, so a test can check the position
    // each event carried and not merely the number of events.
    std::vector<Vector2> dragPositions;
    void OnInitializePotentialDrag(PointerEventData&) override { Note(*this, "InitDrag"); }
    void OnBeginDrag(PointerEventData&) override { Note(*this, "BeginDrag"); }
    void OnDrag(PointerEventData& data) override {
        Note(*this, "Drag");
        dragPositions.push_back(data.position);
    }
    void OnEndDrag(PointerEventData&) override { Note(*this, "EndDrag"); }
};
struct Dropper : engine::Behaviour, engine::IDropHandler {
    void OnDrop(PointerEventData&) override { Note(*this, "Drop"); }
};
// Enter and exit share one component so that the journal shows how they interleave between a
// parent and its child.
struct Hoverer : engine::Behaviour, engine::IPointerEnterHandler, engine::IPointerExitHandler {
    void OnPointerEnter(PointerEventData&) override { Note(*this, "Enter"); }
    void OnPointerExit(PointerEventData&) override { Note(*this, "Exit"); }
};

// A target for data-bound EventTrigger entries.
struct TriggerProbe : engine::Behaviour {
    int hits = 0;
    Vector2 seenAt;
    void Hit() { ++hits; }
    // Takes the event data as a parameter, which the dynamic binding mode needs; Hit has no
    // parameter and suits the void mode.
    void Seen(PointerEventData& data) { seenAt = data.position; }
};
}  // namespace

// Scene data refers to the component by this registered type name and to its methods by these
// strings, so they must match the JSON in the event trigger test.
ENGINE_REFLECT(TriggerProbe, "Tests.TriggerProbe") {
    type.Base<engine::Behaviour>();
    type.Method("Hit", &TriggerProbe::Hit);
    type.Method("Seen", &TriggerProbe::Seen);
}

namespace {
// Gives each test a world with one event system, one input module and one raycaster. The two
// pointers are borrowed from components that live in the world, so they are of use only as long as
// their objects exist.
struct PointerTest : ::testing::Test {
    engine::testing::World world;
    fake::FakeRaycaster* raycaster = nullptr;
    engine::EventSystem* system = nullptr;

    PointerTest() {
        Journal().clear();
        GameObject& hub = world.Create("EventSystem");
        system = &hub.AddComponent<engine::EventSystem>();
        hub.AddComponent<engine::PointerInputModule>();
        raycaster = &world.Create("Raycaster").AddComponent<fake::FakeRaycaster>();
    }
    // An object the fake raycaster hits inside `rect`, under `parent` when given.
    GameObject& Target(const std::string& name, Rect rect, GameObject* parent = nullptr) {
        GameObject& object = world.Create(name);
        // Parenting affects who receives an event, not where the hit lands: the rectangle stays in
        // screen pixels and is not moved by the parent.
        if (parent) object.transform().SetParent(&parent->transform());
        // Targets added later get a greater depth, so a test creates the object that should lie on
        // top last.
        raycaster->Add(object, rect);
        return object;
    }
    // Input calls queue the event and the frame delivers it. Press, Move and Release each spend
    // one frame, so a test that needs two events in the same frame must call Input itself.
    void Press(Vector2 p) {
        Input::PointerDown(p);
        world.Frame();
    }
    void Move(Vector2 p) {
        Input::PointerMove(p);
        world.Frame();
    }
    void Release(Vector2 p) {
        Input::PointerUp(p);
        world.Frame();
    }
};
}  // namespace

TEST_F(PointerTest, UpGoesToThePressTargetAfterSlidingOffAndNoClickFollows) {
    Target("A", Rect(0, 0, 100, 100)).AddComponent<Presser>();
    Target("B", Rect(100, 0, 100, 100)).AddComponent<Presser>();
    // The press lands on A, the pointer slides to x 150 inside B, and the release happens there. A
    // still gets its Up, B hears nothing, and the click is dropped because the release is not over
    // A.
    Press({50, 50});
    Move({150, 50});
    Release({150, 50});
    EXPECT_EQ(Journal(), (Lines{"A.Down", "A.Up"}));

    Journal().clear();
    Press({50, 50});
    Release({60, 50});
    EXPECT_EQ(Journal(), (Lines{"A.Down", "A.Up", "A.Click"})) << "released over the press target";
}

TEST_F(PointerTest, DragBeginsAtTenPixelsAndCancelsTheClick) {
    struct Case {
        float move;
        bool drags;
    };
    // The press is at x 50, so the moves end at 55, 59.9, 60 and 90. The pair 9.9 and 10.0 pins
    // the threshold as inclusive: exactly ten pixels already starts a drag.
    for (Case c : {Case{5.0f, false}, Case{9.9f, false}, Case{10.0f, true}, Case{40.0f, true}}) {
        SCOPED_TRACE(c.move);
        // Each case gets its own world, so a press or drag state from the previous case cannot
        // leak into the next one.
        engine::testing::World fresh;
        Journal().clear();
        GameObject& hub = fresh.Create("EventSystem");
        hub.AddComponent<engine::EventSystem>();
        hub.AddComponent<engine::PointerInputModule>();
        auto& rays = fresh.Create("Raycaster").AddComponent<fake::FakeRaycaster>();
        GameObject& item = fresh.Create("Item");
        rays.Add(item, Rect(0, 0, 200, 200));
        item.AddComponent<Presser>();
        item.AddComponent<Dragger>();

        Input::PointerDown({50, 50});
        fresh.Frame();
        Input::PointerMove({50 + c.move, 50});
        fresh.Frame();
        Input::PointerUp({50 + c.move, 50});
        fresh.Frame();
        // InitDrag comes with the press in both outcomes, before it is known whether a drag will
        // follow. With a drag, EndDrag takes the place that Click has without one.
        Lines expected = c.drags ? Lines{"Item.Down", "Item.InitDrag", "Item.BeginDrag",
                                         "Item.Drag", "Item.Up",       "Item.EndDrag"}
                                 : Lines{"Item.Down", "Item.InitDrag", "Item.Up", "Item.Click"};
        EXPECT_EQ(Journal(), expected);
    }
}

TEST_F(PointerTest, APressAndAMoveInOneFrameKeepThePressPoint) {
    // Each case queues its first events before one frame, then one move before the next.
    struct Event {
        enum Kind { Down, Move } kind;
        Vector2 at;
    };
    struct Case {
        const char* name;
        std::vector<Event> firstFrame;
        Vector2 secondMove;
        bool drags;
    };
    // Distance counts from the landing point, not from the last position. In the second case 105
    // to 111 is just 6 pixels, but 100 to 111 is 11, so it drags. In the third, 95 to 108 is 13
    // pixels, but 100 to 108 is 8, so it does not.
    const Case cases[] = {
        {"moved far in the press frame",
         {{Event::Down, {100, 100}}, {Event::Move, {130, 100}}},
         {130, 100},
         true},
        {"threshold from the landing point",
         {{Event::Down, {100, 100}}, {Event::Move, {105, 100}}},
         {111, 100},
         true},
        {"short of it from the landing point",
         {{Event::Down, {100, 100}}, {Event::Move, {95, 100}}},
         {108, 100},
         false},
        {"a move before the press", {{Event::Move, {60, 100}}, {Event::Down, {100, 100}}}, {100, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World fresh;
        Journal().clear();
        GameObject& hub = fresh.Create("EventSystem");
        hub.AddComponent<engine::EventSystem>();
        hub.AddComponent<engine::PointerInputModule>();
        auto& rays = fresh.Create("Raycaster").AddComponent<fake::FakeRaycaster>();
        GameObject& item = fresh.Create("Item");
        rays.Add(item, Rect(0, 0, 400, 400));
        // Copies the press position out of the event data. The start value of -1 differs from the
        // expected 100, so a handler that was not called shows up as a failure.
        struct PressSpot : engine::Behaviour, engine::IPointerDownHandler {
            Vector2 at{-1, -1};
            void OnPointerDown(PointerEventData& data) override { at = data.pressPosition; }
        };
        auto& spot = item.AddComponent<PressSpot>();
        auto& dragger = item.AddComponent<Dragger>();

        for (const Event& e : c.firstFrame) {
            if (e.kind == Event::Down)
                Input::PointerDown(e.at);
            else
                Input::PointerMove(e.at);
        }
        fresh.Frame();
        // The first frame must report the landing point even when a move to 130 was queued behind
        // the press; that move shows up as movement in the next frame.
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
        EXPECT_EQ(Input::GetTouch(0).position.x, 100.0f) << "the touch begins where the finger landed";
        EXPECT_EQ(spot.at.x, 100.0f);
        Input::PointerMove(c.secondMove);
        fresh.Frame();
        // The last case repeats x 100, so the touch is Stationary with a delta of 0. The first
        // case repeats its queued 130, yet counts as Moved with a delta of 30, since the previous
        // frame reported 100.
        EXPECT_EQ(Input::GetTouch(0).phase,
                  c.secondMove.x == 100.0f ? engine::TouchPhase::Stationary : engine::TouchPhase::Moved);
        EXPECT_EQ(Input::GetTouch(0).position.x, c.secondMove.x);
        EXPECT_EQ(Input::GetTouch(0).deltaPosition.x, c.secondMove.x - 100.0f);
        EXPECT_EQ(!dragger.dragPositions.empty(), c.drags);
    }
}

TEST_F(PointerTest, DragEventsFireOnlyOnFramesThePointerMovedWithTheLivePosition) {
    GameObject& item = Target("Item", Rect(0, 0, 400, 400));
    auto& dragger = item.AddComponent<Dragger>();
    Press({50, 50});
    // Thirty pixels pass the threshold in one step, so this single frame yields both BeginDrag and
    // the first Drag.
    Move({80, 50});
    world.Frame(3);  // held still
    Move({90, 60});
    // The release repeats the position of the last move, so it adds no third Drag, just EndDrag.
    Release({90, 60});
    EXPECT_EQ(Journal(),
              (Lines{"Item.InitDrag", "Item.BeginDrag", "Item.Drag", "Item.Drag", "Item.EndDrag"}));
    ASSERT_EQ(dragger.dragPositions.size(), 2u);
    EXPECT_EQ(dragger.dragPositions[1].x, 90.0f);
    EXPECT_EQ(dragger.dragPositions[1].y, 60.0f);
}

TEST_F(PointerTest, ADragTargetOtherThanThePressTargetTakesOverThePress) {
    GameObject& panel = Target("Panel", Rect(0, 0, 400, 400));
    panel.AddComponent<Dragger>();
    // Button is a child of Panel and lies above it. The press finds its down handler on Button,
    // while the search for a drag handler climbs to Panel, which makes the two targets different
    // objects.
    Target("Button", Rect(0, 0, 100, 100), &panel).AddComponent<Presser>();
    Press({50, 50});
    Move({80, 50});
    Move({90, 50});
    // The pointer is back over Button at release. Its Up was already sent when the drag began, so
    // neither a second Up nor a Click may appear.
    Release({50, 50});
    EXPECT_EQ(Journal(), (Lines{"Button.Down", "Panel.InitDrag", "Panel.BeginDrag", "Button.Up", "Panel.Drag",
                                "Panel.Drag", "Panel.EndDrag"}))
        << "the press target's up comes at drag start, once, and no click follows even back over it";
}

TEST_F(PointerTest, ReleaseOrderIsUpThenDropThenEndDrag) {
    GameObject& item = Target("Item", Rect(0, 0, 100, 100));
    item.AddComponent<Presser>();
    item.AddComponent<Dragger>();
    GameObject& bowl = Target("Bowl", Rect(200, 0, 100, 100));
    bowl.AddComponent<Dropper>();
    bowl.AddComponent<Presser>();
    Press({50, 50});
    // The move crosses the gap and starts the drag over Bowl. Clearing the journal afterwards
    // leaves just the release events to compare.
    Move({250, 50});
    Journal().clear();
    Release({250, 50});
    // Item is both press and drag target, so its Up waits for the release. Bowl has a Presser too,
    // but was not pressed and gets no Up, only the Drop.
    EXPECT_EQ(Journal(), (Lines{"Item.Up", "Bowl.Drop", "Item.EndDrag"}));
}

TEST_F(PointerTest, TheNearestAncestorWithAHandlerOfTheKindReceives) {
    // Art (no handler) under Card under Root; the press lands on Art each time.
    struct Case {
        const char* what;
        bool rootPresses, cardPresses, cardClicks;
        Lines expected;
    };
    // Down and click receivers are searched for separately. In the last case the down goes to
    // Root, but the nearest click handler is on Card; the two differ, so no click is sent. In the
    // third case no down handler exists, and Card becomes the press target through its click
    // handler.
    const std::vector<Case> cases = {
        {"the nearest down handler takes it all", true, true, false, {"Card.Down", "Card.Up", "Card.Click"}},
        {"a handler further up is found", true, false, false, {"Root.Down", "Root.Up", "Root.Click"}},
        {"without down handlers the nearest click handler is the press target",
         false,
         false,
         true,
         {"Card.Click"}},
        {"a nearer click handler is not the down handler's, so no click",
         true,
         false,
         true,
         {"Root.Down", "Root.Up"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& root = Target("Root", Rect(0, 0, 400, 400));
        GameObject& card = Target("Card", Rect(0, 0, 200, 200), &root);
        // Art is added last and lies on top, so the raycast hits it and each handler has to be
        // found by climbing from there.
        Target("Art", Rect(0, 0, 100, 100), &card);
        if (c.rootPresses) root.AddComponent<Presser>();
        if (c.cardPresses) card.AddComponent<Presser>();
        if (c.cardClicks) card.AddComponent<Clicker>();
        Journal().clear();
        Press({50, 50});
        Release({50, 50});
        EXPECT_EQ(Journal(), c.expected);
        // The raycaster keeps its targets from earlier cases. Deactivating the root takes its
        // whole tree out of the hits, since targets inactive in the hierarchy are skipped.
        root.SetActive(false);
    }
}

TEST_F(PointerTest, EveryEnabledHandlerOnTheObjectReceivesInComponentOrder) {
    GameObject& item = Target("Item", Rect(0, 0, 100, 100));
    item.AddComponent<Presser>().label = "1";
    item.AddComponent<Presser>().label = "2";
    item.AddComponent<Presser>().label = "3";
    // Index 1 is the component labelled 2. It stays attached but disabled, so the expected lines
    // go from 1 to 3 for each event.
    item.GetComponents<Presser>()[1]->SetEnabled(false);
    Press({50, 50});
    Release({50, 50});
    EXPECT_EQ(Journal(),
              (Lines{"Item.Down1", "Item.Down3", "Item.Up1", "Item.Up3", "Item.Click1", "Item.Click3"}));
}

TEST_F(PointerTest, EnterAndExitFireAsThePointerCrossesObjectsPressedOrNot) {
    GameObject& a = Target("A", Rect(0, 0, 200, 100));
    a.AddComponent<Hoverer>();
    // Inner covers the right half of A, x 100 to 200, and is its child. A pointer at 150 is
    // therefore inside both, while one at 50 is inside A alone.
    Target("Inner", Rect(100, 0, 100, 100), &a).AddComponent<Hoverer>();
    Target("B", Rect(300, 0, 100, 100)).AddComponent<Hoverer>();

    // The pointer visits A, then Inner, then B, then empty space. The step from Inner to B leaves
    // two objects and enters one, and both exits come before the new enter.
    Move({50, 50});
    Move({150, 50});
    Move({350, 50});
    Move({500, 50});
    EXPECT_EQ(Journal(), (Lines{"A.Enter", "Inner.Enter", "Inner.Exit", "A.Exit", "B.Enter", "B.Exit"}))
        << "moving into a child keeps the parent entered";

    Journal().clear();
    Move({150, 50});
    Move({500, 50});
    EXPECT_EQ(Journal(), (Lines{"A.Enter", "Inner.Enter", "Inner.Exit", "A.Exit"}))
        << "entering two at once enters the outer first; leaving exits the inner first";

    Journal().clear();
    // The press arrives with no move before it, and its frame still enters A. B gets no Exit at
    // the end, because the released pointer stays over it.
    Press({50, 50});
    Move({350, 50});
    Release({350, 50});
    EXPECT_EQ(Journal(), (Lines{"A.Enter", "A.Exit", "B.Enter"}));
}

TEST_F(PointerTest, AnOverlayHitAboveEverythingBlocksThePointer) {
    Target("Sprite", Rect(0, 0, 400, 400)).AddComponent<Presser>();
    auto& overlay = world.Create("Overlay").AddComponent<fake::FakeRaycaster>();
    // A raycaster without a camera depth stands for an overlay. Its priority of 0 beats the
    // INT_MIN that the fixture's raycaster keeps.
    overlay.cameraDepth.reset();
    overlay.priority = 0;
    GameObject& blocker = world.Create("Blocker");
    // Add returns a reference into the target vector, so hit must be adjusted before another Add
    // can move the elements.
    auto& hit = overlay.Add(blocker, Rect(0, 0, 1280, 720));
    hit.sortingLayer = 0;
    hit.distance = 100.0f;  // farther than the sprite: the priority decides, not the distance

    Press({50, 50});
    Release({50, 50});
    // Blocker has no handlers at all. It still takes the hit, and the press does not fall through
    // to Sprite below.
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(system->IsPointerOverGameObject());

    blocker.SetActive(false);
    Press({50, 50});
    Release({50, 50});
    EXPECT_EQ(Journal(), (Lines{"Sprite.Down", "Sprite.Up", "Sprite.Click"}));
}

TEST_F(PointerTest, BestHitOrderTable) {
    // The place in this list gives the drawing order and the number is just an id. Foreground has
    // id 3 and is listed last, so it wins over Background with id 7.
    auto& names = engine::ProjectSettings::sortingLayers();
    names = {{"Background", 7}, {"Default", 0}, {"Foreground", 3}};
    auto& other = world.Create("Other").AddComponent<fake::FakeRaycaster>();
    GameObject& x = world.Create("X");
    engine::RaycastResult base;
    base.gameObject = &x;
    base.module = raycaster;
    base.distance = 5.0f;
    struct Case {
        const char* what;
        // Both results start as copies of base, and the function changes just the fields its case
        // is about.
        std::function<void(engine::RaycastResult& winner, engine::RaycastResult& loser)> set;
    };
    // Most rows give the loser the better value in a weaker key, which proves the ranking and not
    // just the comparison. With priority, for example, the winner lies at distance 1000 and the
    // loser at 5.
    std::vector<Case> cases = {
        {"higher camera depth wins over sorting",
         [&](auto& w, auto& l) {
             w.module = &other;
             other.cameraDepth = 2.0f;
             l.sortingOrder = 100;
         }},
        {"module priority (overlay) wins over distance",
         [&](auto& w, auto& l) {
             w.module = &other;
             other.cameraDepth.reset();
             other.priority = 5;
             w.distance = 1000.0f;
         }},
        {"later sorting layer wins, by drawing order not id",
         [&](auto& w, auto& l) {
             w.sortingLayer = 3;
             l.sortingLayer = 7;
             l.sortingOrder = 50;
         }},
        {"higher sorting order wins over distance",
         [&](auto& w, auto& l) {
             w.sortingOrder = 2;
             w.distance = 50.0f;
         }},
        {"greater depth in one raycaster wins over distance",
         [&](auto& w, auto& l) {
             w.depth = 3;
             w.distance = 50.0f;
         }},
        {"nearer wins when all else ties", [&](auto& w, auto& l) { w.distance = 1.0f; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Some cases change the second raycaster itself, so it is set back first. These values
        // equal those of the fixture's raycaster, which makes the two modules tie unless a case
        // says otherwise.
        other.cameraDepth = 0.0f;
        other.priority = INT_MIN;
        engine::RaycastResult winner = base, loser = base;
        c.set(winner, loser);
        // Both directions are checked, because a sort needs a strict order: a comparer that
        // returned true both ways would pass the first line.
        EXPECT_TRUE(engine::EventSystem::RaycastComparer(winner, loser));
        EXPECT_FALSE(engine::EventSystem::RaycastComparer(loser, winner));
    }
}

TEST_F(PointerTest, EventTriggerRaisesDataBoundAndRunTimeEntries) {
    std::string error;
    std::vector<GameObject*> roots;
    // A target reference joins the id of an object, p, with the registered type name of the
    // component. The void mode calls Hit without arguments, the dynamic mode hands the event data
    // on to Seen.
    ASSERT_TRUE(engine::data::SceneLoader::BuildScene(engine::SceneManager::GetActiveScene(),
                                                      nlohmann::json::parse(R"([
        {"name": "Probe", "id": "p", "components": [{"type": "Tests.TriggerProbe"}]},
        {"name": "Sticker", "components": [{"type": "engine.EventTrigger", "fields": {"triggers": [
            {"eventID": "PointerDown", "callback": [{"target": {"ref": "p/Tests.TriggerProbe"}, "method": "Hit",
                                                     "mode": "void"}]},
            {"eventID": "PointerUp", "callback": [{"target": {"ref": "p/Tests.TriggerProbe"}, "method": "Seen",
                                                   "mode": "dynamic"}]}]}}]}])"),
                                                      "test.scene", error, roots))
        << error;
    // BuildScene hands back the root objects it made, and each tree is woken here before any input
    // is sent.
    for (auto* root : roots) engine::Runtime::Get().WakeTree(*root);
    GameObject& sticker = *GameObject::Find("Sticker");
    auto& probe = *GameObject::Find("Probe")->GetComponent<TriggerProbe>();
    raycaster->Add(sticker, Rect(0, 0, 100, 100));
    auto* trigger = sticker.GetComponent<engine::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    Lines seen;
    trigger->AddListener(engine::EventTriggerType::PointerClick, [&](PointerEventData* data) {
        seen.push_back("click@" + std::to_string(int(data->position.x)));
        // An entry added from inside a callback hears the next event, not this one.
        trigger->AddListener(engine::EventTriggerType::PointerClick,
                             [&](PointerEventData*) { seen.push_back("late"); });
    });
    // A guard that should stay silent: the press moves two pixels at most, which is below the drag
    // threshold.
    trigger->AddListener(engine::EventTriggerType::BeginDrag,
                         [&](PointerEventData*) { seen.push_back("drag"); });

    Press({40, 40});
    Release({42, 40});
    EXPECT_EQ(probe.hits, 1);
    EXPECT_EQ(probe.seenAt.x, 42.0f) << "the dynamic binding receives the pointer data";
    EXPECT_EQ(seen, (Lines{"click@42"}));

    Press({40, 40});
    Release({40, 40});
    // The second click runs the first listener, which logs 40 and adds one more late listener,
    // then the late listener from the first click. The newest one stays silent, so late appears
    // once.
    EXPECT_EQ(seen, (Lines{"click@42", "click@40", "late"}));
}

TEST_F(PointerTest, EventTriggerEntryKindsOutsideTheEnumerationAreLoaderErrors) {
    struct Case {
        const char* eventID;
        bool loads;
    };
    // 8 to 11 are gaps in the enumeration; names and numbers of members load.
    const Case cases[] = {{"99", false}, {"8", false}, {"-1", false},        {"\"Bogus\"", false},
                          {"12", true},  {"0", true},  {"\"EndDrag\"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventID);
        std::string error;
        std::vector<GameObject*> roots;
        // The case text is pasted in unquoted, so 99 becomes a JSON number, while the names bring
        // their own quotes.
        const std::string text =
            std::string(R"([{"name": "Sticker", "components": [{"type": "engine.EventTrigger",
            "fields": {"triggers": [{"eventID": )") +
            c.eventID + "}]}}]}]";
        const bool loaded = engine::data::SceneLoader::BuildScene(
            engine::SceneManager::GetActiveScene(), nlohmann::json::parse(text), "enums.scene", error, roots);
        EXPECT_EQ(loaded, c.loads) << error;
        if (c.loads) continue;
        // The message has to lead from the source name through object and component to the field,
        // so that a bad entry can be found in the data.
        EXPECT_NE(error.find("enums.scene: Sticker: engine.EventTrigger: field \"triggers\""),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find("eventID"), std::string::npos) << error;
        // A refused scene hands back no roots, so the caller has no half-built objects to wake.
        EXPECT_TRUE(roots.empty());
    }
}

TEST_F(PointerTest, AThrowingHandlerIsLoggedAndTheNextHandlerStillRuns) {
    struct Thrower : engine::Behaviour, engine::IPointerDownHandler {
        void OnPointerDown(PointerEventData&) override { throw engine::Error("boom"); }
    };
    GameObject& item = Target("Item", Rect(0, 0, 100, 100));
    // Thrower comes before Presser because handlers run in component order. The Up and Click lines
    // also show that the press target survives the exception.
    item.AddComponent<Thrower>();
    item.AddComponent<Presser>();
    Press({50, 50});
    Release({50, 50});
    EXPECT_TRUE(world.LogContains("boom"));
    EXPECT_EQ(Journal(), (Lines{"Item.Down", "Item.Up", "Item.Click"}));
}

TEST_F(PointerTest, TheInputScriptTapsAndDragsObjectsThroughTheFrameLoop) {
    Target("Button", Rect(0, 0, 100, 100)).AddComponent<Presser>();
    GameObject& piece = Target("Piece", Rect(300, 0, 100, 100));
    piece.AddComponent<Dragger>();
    Target("Slot", Rect(600, 0, 100, 100)).AddComponent<Dropper>();

    engine::ScriptPlayer player;
    std::string error;
    ASSERT_TRUE(player.Load(nlohmann::json::parse(R"([
        {"tap": [50, 50]},
        {"wait": 0.1},
        {"drag": [[350, 50], [500, 50], [650, 50]], "duration": 0.25}])"),
                            error))
        << error;
    float scriptTime = 0.0f;
    // Tick goes before Frame so that input queued by a step is handled in the same pass. The limit
    // of 120 frames ends the loop if the script does not finish.
    for (int frame = 0; frame < 120 && player.status() == engine::ScriptPlayer::Status::Running; ++frame) {
        player.Tick(scriptTime);
        world.Frame();
        scriptTime += world.step();
    }
    // Two more frames let input queued by the final steps reach its handlers before the journal is
    // read.
    world.Frame(2);
    ASSERT_EQ(player.status(), engine::ScriptPlayer::Status::Finished) << player.failure();
    Lines tap(Journal().begin(), Journal().begin() + 3);
    EXPECT_EQ(tap, (Lines{"Button.Down", "Button.Up", "Button.Click"}));
    Lines rest(Journal().begin() + 3, Journal().end());
    // The number of Drag lines depends on the frame step, so just the two ends are compared. Five
    // is the least possible: InitDrag, BeginDrag, one Drag, Drop and EndDrag.
    ASSERT_GE(rest.size(), 5u);
    EXPECT_EQ(rest.front(), "Piece.InitDrag");
    EXPECT_EQ(rest[1], "Piece.BeginDrag");
    EXPECT_EQ(rest[rest.size() - 2], "Slot.Drop");
    EXPECT_EQ(rest.back(), "Piece.EndDrag");
    EXPECT_GE(piece.GetComponent<Dragger>()->dragPositions.size(), 3u);
}
