/*
 * Checks a maze in which a pipe is drawn from cell to cell along authored links, plus the manager
 * that wraps it as a mini game. MazeTest builds a six-cell maze, links it by hand and records the
 * generator's events as short strings; tests then move a simulated pointer and compare visible
 * cells, pictures and event order. Other tests call the generator directly for piece choice, route
 * finding and grid authoring. MazeGameTest adds the manager on top, after the maze has already run
 * a frame, and that order decides which listeners fire first.
 */
#include <map>
#include "app/YolBase/Core/Scripts/MiniGame.h"
#include "app/YolBase/GameTemplates/Maze/Scripts/MazeGameManager.h"
#include "app/YolBase/GameTemplates/Maze/Scripts/MazeGenerator.h"
#include "app/YolBase/GameTemplates/Maze/Scripts/MazeTile.h"

#include "engine/base/Error.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Texture2D.h"
#include "tests/app/YolBase/GameUtils/TouchKitFixture.h"

using YolBase::Core::GameTemplates::Maze::MazeGameManager;
using YolBase::Core::GameTemplates::Maze::MazeGenerator;
using YolBase::Core::GameTemplates::Maze::MazeTile;
using O = MazeGenerator::Orientation;

namespace {
// A 3 x 2 play maze of unit cells 1.2 apart, centred on the origin:
//   F E D(end)
//   A B C        A(start) -> B -> C -> D is the correct route, B -> E a dead end.
struct MazeTest : TouchKitFixture {
    std::shared_ptr<engine::Texture2D> texture = std::make_shared<engine::Texture2D>(
        engine::Image(8, 8, engine::ImageFormat::RGBA32, {255, 255, 255, 255}));
    // The fixture owns the sprites and the generator is given references to them, so they must
    // live as long as the maze does.
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    MazeGenerator* generator = nullptr;
    std::map<char, MazeTile*> cell;
    std::vector<std::string> events;

    MazeTest() {
        engine::RenderPass::drawScreen = false;
        // All eight sprites cover the same area of one texture and differ only by address, so the
        // tests tell pieces apart by comparing pointers.
        for (int i = 0; i < 8; ++i)
            sprites.push_back(engine::Sprite::Make(*texture, {0, 0, 8, 8}, {0.5f, 0.5f}));
    }
    ~MazeTest() override { engine::RenderPass::drawScreen = true; }
    engine::Sprite* S(int i) const { return sprites[size_t(i)].get(); }

    engine::GameObject& BuildMaze(const std::string& name = "Maze") {
        auto& root = world.Create(name);
        auto& cells = world.Create("Cells");
        cells.transform().SetParent(&root.transform(), false);
        generator = &root.AddComponent<MazeGenerator>();
        generator->_currentMode = MazeGenerator::Mode::Play;
        // Sprites 0 to 5 fill the path pieces in member order, while 6 and 7 are the start and end
        // pictures. The tests compare path pieces by member name, so they don't depend on which
        // index went where.
        generator->_mazeTileTextures = {engine::Ref<engine::Sprite>(S(0)), engine::Ref<engine::Sprite>(S(1)),
                                        engine::Ref<engine::Sprite>(S(2)), engine::Ref<engine::Sprite>(S(3)),
                                        engine::Ref<engine::Sprite>(S(4)), engine::Ref<engine::Sprite>(S(5))};
        generator->_startTileTexture = engine::Ref<engine::Sprite>(S(6));
        generator->_endTileTexture = engine::Ref<engine::Sprite>(S(7));
        // Cells are listed row by row from the bottom left, which is why the top row reads F, E,
        // D.
        const std::pair<char, engine::Vector2> layout[] = {{'A', {-1.2f, -0.6f}}, {'B', {0, -0.6f}},
                                                           {'C', {1.2f, -0.6f}},  {'F', {-1.2f, 0.6f}},
                                                           {'E', {0, 0.6f}},      {'D', {1.2f, 0.6f}}};
        for (auto& [letter, at] : layout) {
            auto& object = Box(std::string(1, letter), at);
            object.transform().SetParent(&cells.transform(), true);
            object.GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
            cell[letter] = &object.AddComponent<MazeTile>();
            generator->_mazeTiles.emplace_back(cell[letter]);
        }
        cell['A']->_isStartTile = true;
        cell['D']->_isEndTile = true;
        // A is left out because the start cell begins the route without the flag, whereas the end
        // cell D carries both flags.
        for (char c : std::string("BCD")) cell[c]->_isCorrectTile = true;
        Link('A', 'B');
        Link('B', 'C');
        Link('C', 'D');
        Link('B', 'E');
        // Returns a listener that logs the event name and the cell's name, such as "correct B".
        // The name pointer is copied into the inner lambda, and the string literals it points to
        // outlive every listener.
        auto tag = [this](const char* name) {
            return [this, name](MazeTile* t) {
                events.push_back(std::string(name) + " " + t->gameObject().name);
            };
        };
        generator->OnMazeStart.AddListener(tag("start"));
        generator->OnMazeComplete.AddListener(tag("complete"));
        generator->OnCorrectTileEnter.AddListener(tag("correct"));
        generator->OnIncorrectTileEnter.AddListener(tag("incorrect"));
        generator->OnTileChanged.AddListener([this](MazeTile* a, MazeTile* b) {
            events.push_back("step " + a->gameObject().name + b->gameObject().name);
        });
        world.Frame();
        return root;
    }
    // Records the link on both cells, as drawing in the authoring mode does. The link is one-way:
    // A to B lets the pipe grow from A into B, and stepping back needs no link of its own.
    void Link(char from, char to) {
        cell[from]->AddOutlets(cell[to]);
        cell[to]->AddInlets(cell[from]);
    }
    engine::Vector2 At(char c) const {
        auto p = cell.at(c)->transform().position();
        return {p.x, p.y};
    }
    // Presses on the first cell and moves through the rest, leaving the pointer down so a test can
    // continue the stroke; the caller releases. Between A at x = -1.2 and B at x = 0 the pointer
    // stops at -0.6, inside the 0.2 gap between the unit cells.
    void Trace(const std::string& path) {
        Press(At(path[0]));
        for (size_t i = 1; i < path.size(); ++i) {
            // Through the gap between the cells, so each cell is entered once.
            MoveTo((At(path[i - 1]) + At(path[i])) * 0.5f);
            MoveTo(At(path[i]));
        }
    }
    engine::Sprite* Picture(char c) const {
        return cell.at(c)->gameObject().GetComponent<engine::SpriteRenderer>()->sprite.get();
    }
    // Lists visible cells in alphabetical order, not the order they were drawn.
    std::string Shown() const {
        std::string shown;
        for (char c : std::string("ABCDEF"))
            if (cell.at(c)->IsTileEnabled) shown += c;
        return shown;
    }
};
}  // namespace

TEST_F(MazeTest, ARouteDrawnToTheEndShowsStraightAndCornerPiecesAndCompletesOnce) {
    BuildMaze();
    Trace("ABCD");
    EXPECT_EQ(Shown(), "ABCD");
    EXPECT_EQ(Picture('A'), S(6));  // start piece
    EXPECT_EQ(Picture('B'), generator->_mazeTileTextures.Horizontal.get());
    EXPECT_EQ(Picture('C'), generator->_mazeTileTextures.BottomRight.get());  // right, then up
    EXPECT_EQ(Picture('D'), S(7));                                            // end piece
    // The test's step listener was added before the generator's first frame, so "step AB" comes
    // ahead of "correct B". A listener added later sees the opposite order, as the manager test
    // below shows.
    const std::vector<std::string> expected = {"start A",   "step AB", "correct B", "step BC",
                                               "correct C", "step CD", "correct D", "complete D"};
    EXPECT_EQ(events, expected);
    Release(At('D'));
    events.clear();
    // Once complete, the maze ignores strokes from the end as well as from the start: no events,
    // and the pipe stays as it was.
    Trace("DC");
    Release(At('C'));
    Trace("AB");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Shown(), "ABCD");
}

TEST_F(MazeTest, OnlyAuthoredLinksExtendThePipeAndSteppingBackHidesTheCellLeft) {
    BuildMaze();
    Trace("AF");  // F is no outlet of A
    EXPECT_EQ(Shown(), "A");
    EXPECT_EQ(generator->previousTile(), cell['A']);
    // The pointer is still down after the refused move to F, so the same stroke can carry on from
    // A.
    MoveTo(At('A'));
    MoveTo((At('A') + At('B')) * 0.5f);
    MoveTo(At('B'));
    MoveTo((At('B') + At('E')) * 0.5f);
    MoveTo(At('E'));  // the dead end
    EXPECT_EQ(Shown(), "ABE");
    MoveTo((At('B') + At('E')) * 0.5f);
    MoveTo(At('B'));  // back along the pipe
    EXPECT_EQ(Shown(), "AB");
    // Stepping back raises the same pair of events as stepping forward, so B is reported as
    // correct a second time when E is left.
    const std::vector<std::string> tail(events.end() - 4, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"step BE", "incorrect E", "step EB", "correct B"}));
    Release(At('B'));
    // A press behind the head starts nothing; the head continues the pipe.
    Trace("AB");
    // After the step back the head is B, so pressing on A is a press on the middle of the pipe.
    EXPECT_FALSE(generator->isConnecting());
    Release(At('B'));
    Trace("BC");
    EXPECT_EQ(Shown(), "ABC");
    // The picture of B follows its latest exit: going up to E made it a corner, and going right to
    // C makes it straight again.
    EXPECT_EQ(Picture('B'), generator->_mazeTileTextures.Horizontal.get());
}

TEST_F(MazeTest, EveryTurnHasItsPieceAndAReversalIsRefused) {
    BuildMaze();
    const MazeGenerator::MazeSprites& s = generator->_mazeTileTextures;
    // step is the direction in which the pipe leaves the cell and entered the direction it was
    // travelling when it came in. C in the maze is entered going right and left going up, which
    // makes it {Top, Right}.
    struct Case {
        O step, entered;
        engine::Sprite* piece;
    };
    // Twelve of the sixteen combinations are valid; the other four are reversals. A corner is
    // named for where the bend sits, not for its open sides: coming in rightward and leaving
    // upward opens left and top, so the bend is at the bottom right.
    const Case cases[] = {
        {O::Top, O::Top, s.Vertical.get()},        {O::Top, O::Left, s.BottomLeft.get()},
        {O::Top, O::Right, s.BottomRight.get()},   {O::Bottom, O::Bottom, s.Vertical.get()},
        {O::Bottom, O::Left, s.TopLeft.get()},     {O::Bottom, O::Right, s.TopRight.get()},
        {O::Left, O::Top, s.TopRight.get()},       {O::Left, O::Bottom, s.BottomRight.get()},
        {O::Left, O::Left, s.Horizontal.get()},    {O::Right, O::Top, s.TopLeft.get()},
        {O::Right, O::Bottom, s.BottomLeft.get()}, {O::Right, O::Right, s.Horizontal.get()},
    };
    for (const Case& c : cases) EXPECT_EQ(generator->PieceFor(c.step, c.entered), c.piece);
    EXPECT_THROW(generator->PieceFor(O::Top, O::Bottom), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(generator->PieceFor(O::Left, O::Right), engine::ArgumentOutOfRangeError);
    // A value outside the enum must raise too, instead of falling through to some piece.
    EXPECT_THROW(generator->PieceFor(O(7), O::Top), engine::ArgumentOutOfRangeError);

    EXPECT_EQ(MazeGenerator::GetOrientation({0, 0, 0}, {0, 1, 0}), O::Top);
    EXPECT_EQ(MazeGenerator::GetOrientation({0, 0, 0}, {0, -1, 0}), O::Bottom);
    EXPECT_EQ(MazeGenerator::GetOrientation({0, 0, 0}, {-1, 0, 0}), O::Left);
    EXPECT_EQ(MazeGenerator::GetOrientation({0, 0, 0}, {1, 0, 0}), O::Right);
    // Two equal positions have no direction, and the result falls back to Right without raising.
    EXPECT_EQ(MazeGenerator::GetOrientation({0, 0, 0}, {0, 0, 0}), O::Right);
}

TEST_F(MazeTest, TheCorrectRouteFollowsFlaggedOutletsAndABrokenMazeRaises) {
    BuildMaze();
    const std::vector<MazeTile*> route = generator->GetCorrectTiles();
    // The walk begins at the start cell and takes the flagged outlet at each step, so at B it
    // chooses C over the unflagged E.
    EXPECT_EQ(route, (std::vector<MazeTile*>{cell['A'], cell['B'], cell['C'], cell['D']}));
    // A loop of correct cells that never reaches the end raises instead of walking for ever.
    cell['C']->_outlets.clear();
    // The route now runs A, B, C and back to B, while D can no longer be reached.
    Link('C', 'B');
    EXPECT_THROW(generator->GetCorrectTiles(), engine::Error);
    cell['C']->_outlets.clear();
    Link('C', 'D');
    cell['E']->_isCorrectTile = true;  // two correct outlets of B
    EXPECT_THROW(generator->GetCorrectTiles(), engine::Error);
    // Each fault is undone before the next is made, so every throw has a single cause. The last
    // one is a second start cell.
    cell['E']->_isCorrectTile = false;
    cell['F']->_isStartTile = true;
    EXPECT_THROW(generator->GetCorrectTiles(), engine::Error);
}

TEST_F(MazeTest, AuthoringBuildsACentredGridAndDrawingLinksTheCellsCrossed) {
    auto& cellTemplate = Box("CellTemplate", {0, 5}, {1, 1});
    cellTemplate.AddComponent<MazeTile>();
    auto& root = world.Create("Authoring");
    auto& cells = world.Create("Cells");
    cells.transform().SetParent(&root.transform(), false);
    auto& author = root.AddComponent<MazeGenerator>();
    // The cell pitch is size plus spacing, 1.0 + 0.2 = 1.2. Three columns centred on the origin
    // give x = -1.2, 0 and 1.2, and two rows give y = -0.6 and 0.6, so tile 0 is bottom left and
    // tile 5 top right.
    author._width = 3;
    author._height = 2;
    author._size = 1.0f;
    author._spacing = 0.2f;
    author._mazeParent = engine::Ref<engine::GameObject>(cells);
    author._mazeTileTemplate = engine::Ref<engine::GameObject>(cellTemplate);
    author._defaultColor = {1, 1, 1, 1};
    world.Frame();
    // Switched off only after the frame that builds the grid, so the cells are made from an active
    // template.
    cellTemplate.SetActive(false);
    ASSERT_EQ(author._mazeTiles.size(), 6u);
    EXPECT_LT(engine::Vector3::Distance(author._mazeTiles[0]->transform().position(), {-1.2f, -0.6f, 0}),
              1e-5f);
    EXPECT_LT(engine::Vector3::Distance(author._mazeTiles[5]->transform().position(), {1.2f, 0.6f, 0}),
              1e-5f);
    author.ChangeTool(3);
    EXPECT_EQ(author._currentMode, MazeGenerator::Mode::Draw);

    // An empty palette: logged, colours stay, links are still made.
    MazeTile* a = author._mazeTiles[0].get();
    MazeTile* b = author._mazeTiles[1].get();
    MazeTile* c = author._mazeTiles[2].get();
    // The pointer handlers are called directly, so drawing is tested without depending on hit
    // areas or screen positions.
    author.Tile_OnPointerDown(a);
    author.Tile_OnPointerEnter(b);
    author.Tile_OnPointerUp(b);
    EXPECT_TRUE(world.LogContains("_highlightColors is empty"));
    EXPECT_EQ(b->CurrentColor(), engine::Color(1, 1, 1, 1));
    EXPECT_TRUE(a->HasOutlet(b));
    EXPECT_TRUE(b->HasInlet(a));
    author._highlightColors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    author.Tile_OnPointerDown(b);
    author.Tile_OnPointerEnter(c);
    author.Tile_OnPointerEnter(b);  // back over the link just made: no reverse link
    author.Tile_OnPointerUp(b);
    // The first palette entry colours the cell that was drawn over.
    EXPECT_EQ(c->CurrentColor(), engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(b->HasOutlet(c));
    EXPECT_FALSE(c->HasOutlet(b));
    // With this tool a press and release on b removes the links on both sides: the inlet from a
    // and the outlet to c.
    author.ChangeTool(1);
    author.Tile_OnPointerDown(b);
    author.Tile_OnPointerUp(b);
    EXPECT_TRUE(b->GetInlets().empty());
    EXPECT_TRUE(b->GetOutlets().empty());

    author._width = 0;
    author.BuildGrid();
    EXPECT_TRUE(world.LogContains("Width and Height cannot be zero. And Size cannot be less than 0.5"));
}

namespace {
struct MazeGameTest : MazeTest {
    MazeGameManager* game = nullptr;
    engine::GameObject* indicator = nullptr;
    engine::GameObject* runner = nullptr;
    int ended = 0, moveStart = 0, moveEnd = 0;
    std::vector<std::string> relayed;
    // Builds the maze first, including its frame, and then the manager in a separate object. run
    // chooses whether completion ends the mini game at once or sends the runner along the route
    // first.
    void BuildGame(bool run, float speed = 4.0f) {
        auto& maze = BuildMaze();
        auto& root = world.Create("MazeGame");
        root.AddComponent<YolBase::Core::Scripts::MiniGame>().onGameComplete.AddListener([this] { ++ended; });
        indicator = &world.Create("Indicator");
        runner = &world.Create("Runner");
        runner->transform().SetPosition({-4, -2, 0});
        // The root stays inactive while the manager is configured, so its startup sees the maze,
        // indicator, runner and speed already set when the root is switched on.
        root.SetActive(false);
        game = &root.AddComponent<MazeGameManager>();
        game->_mazeObjects = {engine::Ref<engine::GameObject>(maze)};
        game->_indicator = engine::Ref<engine::GameObject>(indicator);
        game->_moveObjectOnMaze = run;
        game->_objectToMoveTemplate = engine::Ref<engine::GameObject>(*runner);
        game->_moveSpeed = speed;
        game->_onMovementStart.AddListener([this] { ++moveStart; });
        game->_onMovementEnd.AddListener([this] { ++moveEnd; });
        // Keeps only the event name, since these tests check that events are passed on and in what
        // order, not which cell they carry.
        auto tag = [this](const char* name) { return [this, name](MazeTile*) { relayed.push_back(name); }; };
        game->OnPointerDown.AddListener(tag("down"));
        game->OnPointerUp.AddListener(tag("up"));
        game->OnMazeStart.AddListener(tag("start"));
        game->OnMazeComplete.AddListener(tag("complete"));
        game->OnCorrectTileEnter.AddListener(tag("correct"));
        game->OnIncorrectTileEnter.AddListener(tag("incorrect"));
        game->OnTileChanged.AddListener([this](MazeTile*, MazeTile*) { relayed.push_back("changed"); });
        root.SetActive(true);
        world.Frame();
    }
};
}  // namespace

TEST_F(MazeGameTest, TheSevenEventsAreRelayedAndTheIndicatorFollowsAfterTheGrowIn) {
    BuildGame(false);
    EXPECT_EQ(game->mazeTransform()->transform().localScale(), engine::Vector3(0, 0, 0));
    // The maze grows from scale 0, and At reads live cell positions, so a stroke begun earlier
    // would aim at cells still crowded together.
    world.Seconds(1.0f);
    EXPECT_NEAR(game->mazeTransform()->transform().localScale().x, 1.0f, 1e-4f);
    Trace("AB");
    EXPECT_EQ(indicator->transform().position(), cell['B']->transform().position());
    MoveTo((At('B') + At('E')) * 0.5f);
    MoveTo(At('E'));
    // The indicator follows the head into the dead end as well, not just along the correct route.
    EXPECT_EQ(indicator->transform().position(), cell['E']->transform().position());
    MoveTo((At('B') + At('E')) * 0.5f);
    MoveTo(At('B'));
    MoveTo((At('B') + At('C')) * 0.5f);
    MoveTo(At('C'));
    MoveTo((At('C') + At('D')) * 0.5f);
    MoveTo(At('D'));
    Release(At('D'));
    // This maze started before the manager existed, so its own correct-or-wrong check on each
    // step runs ahead of the manager's relay of the step.
    const std::vector<std::string> expected = {"down",    "start",   "correct",  "changed", "incorrect",
                                               "changed", "correct", "changed",  "correct", "changed",
                                               "correct", "changed", "complete", "up"};
    // Five steps are relayed, to B, E, back to B, C and D. Each gives a verdict followed by
    // "changed", framed by "down" and "start" before and "complete" and "up" after.
    EXPECT_EQ(relayed, expected);
    EXPECT_EQ(ended, 1);  // at once, without the run-along
    EXPECT_EQ(moveStart, 0);
}

TEST_F(MazeGameTest, TheRunnerFollowsTheCorrectRouteBeforeTheMovementEnds) {
    // At speed 6 a step between neighbouring cells takes 1.2 / 6 = 0.2 s.
    BuildGame(true, 6.0f);
    world.Seconds(1.0f);
    Trace("ABCD");
    EXPECT_EQ(moveStart, 1);
    EXPECT_EQ(ended, 0);
    world.Seconds(1.5f);  // the first leg (about 0.47 s) and three steps of 0.2 s
    EXPECT_EQ(moveEnd, 1);
    // A scene object runs as it is; it ends on the end cell.
    EXPECT_LT(engine::Vector3::Distance(runner->transform().position(), cell['D']->transform().position()),
              1e-3f);
    EXPECT_EQ(ended, 0);  // the template binds what follows the run
}

TEST_F(MazeGameTest, ARunWithoutSpeedOrRouteEndsAtOnceWithAnError) {
    BuildGame(true, 0.0f);
    EXPECT_TRUE(world.LogContains("_moveSpeed must be above 0"));
    world.Seconds(1.0f);
    Trace("ABCD");
    // Even without a usable speed the movement both starts and ends, so whatever is bound to its
    // end still runs and the game doesn't hang.
    world.Frame();
    EXPECT_EQ(moveStart, 1);
    EXPECT_EQ(moveEnd, 1);
    // A valid speed leaves the route as the only reason for the second run to stop early.
    game->_moveSpeed = 2.0f;
    cell['D']->_isEndTile = false;
    cell['A']->_isEndTile = true;  // a route of one cell: start and end are the same
    // Called directly because the maze has already completed and would ignore another stroke.
    game->OnGameComplete(cell['D']);
    world.Frame();
    EXPECT_EQ(moveEnd, 2);
    EXPECT_TRUE(world.LogContains("fewer than two cells"));
}
