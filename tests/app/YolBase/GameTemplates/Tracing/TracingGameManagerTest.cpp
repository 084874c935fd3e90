/*
 * Checks that the tracing game's adapter turns activity on a trace input into its own events, in
 * the right order and number. MakeAdapter comes first in each test: it lays out two strokes,
 * builds the input and adds listeners that append to one list. Drags then drive the input, and the
 * whole list is compared, so a missing, extra or misplaced event fails.
 */
#include "app/YolBase/GameTemplates/Tracing/Scripts/TracingGameManager.h"
#include "tests/app/tracing/TracingFixture.h"

namespace tracing_test {
namespace {

using YolBase::Core::GameTemplates::Tracing::TracingGameManager;

struct AdapterWorld : TracingWorld {
    TracingGameManager* adapter = nullptr;
    std::vector<std::string> raised;
    void MakeAdapter() {
        AddStroke({-2, 0, 0}, {0, 0, 0});
        AddStroke({1, 1, 0}, {1, 3, 0});
        MakePainterAndInput();
        GameObject& host = world.Create("Game");
        // Kept inactive so that the input and the listeners are in place before the adapter wakes.
        host.SetActive(false);
        adapter = &host.AddComponent<TracingGameManager>();
        adapter->_traceInput = input;
        adapter->OnTraceStart.AddListener([this] { raised.push_back("TraceStart"); });
        adapter->OnPointerDown.AddListener([this] { raised.push_back("PointerDown"); });
        adapter->OnPointerUp.AddListener([this] { raised.push_back("PointerUp"); });
        adapter->OnTraceComplete.AddListener([this] { raised.push_back("TraceComplete"); });
        host.SetActive(true);
        world.Frame();
    }
};

TEST_F(AdapterWorld, AFullTraceRaisesTheStartOnceThenPointerEventsAndOneCompletion) {
    MakeAdapter();
    Drag({{-2, 0}, {-1, 0}, {0.2f, 0}});
    Drag({{1, 1}, {1, 2}, {1, 3.5f}});
    EXPECT_EQ(raised, (std::vector<std::string>{"TraceStart", "PointerUp", "PointerDown", "TraceComplete"}))
        << "the break at the first stroke's end cancels once; a release after completion raises nothing";
}

TEST_F(AdapterWorld, ReEnablingListensOnceAndKeepsTheFirstStartSpent) {
    MakeAdapter();
    Drag({{-2, 0}, {-1, 0}});
    adapter->SetEnabled(false);
    Drag({{-1, 0}, {-0.5f, 0}});
    adapter->SetEnabled(true);
    Drag({{-0.5f, 0}, {-0.4f, 0}});
    // The first drag gives the first two entries, the one made while disabled gives none, and the
    // last gives the other two. Listening twice would have doubled them.
    EXPECT_EQ(raised, (std::vector<std::string>{"TraceStart", "PointerUp", "PointerDown", "PointerUp"}));
}

TEST_F(AdapterWorld, TheBrushSwitchesTheBreakTest) {
    MakeAdapter();
    adapter->BrushObject_OnPointerUp();
    EXPECT_EQ(input->BreakRange, 0.0f);
    adapter->BrushObject_OnPointerDown();
    EXPECT_EQ(input->BreakRange, -1.0f);
}

}  // namespace
}  // namespace tracing_test
