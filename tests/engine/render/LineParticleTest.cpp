/*
 * Draws lines, trails and particles in a small test world and checks single pixels, particle
 * counts and play states. The view puts one world unit at 100 pixels with the origin at pixel
 * (100, 50), so an x of -0.8 is pixel 20. Components are set up first, then Render or the world's
 * frame and time calls advance them, and the results are read afterwards. A shared factory strips
 * a particle system down to one burst at time 0, and tests add the behaviour they check.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

using render_test::BLACK;
using render_test::BLUE;
using render_test::RED;
using render_test::WHITE;

class LineParticleTest : public render_test::RenderTest {
protected:
    LineRenderer& AddLine(Vector3 from, Vector3 to, float width) {
        LineRenderer& line = world.Create("line").AddComponent<LineRenderer>();
        line.SetPositions({from, to});
        line.startWidth = line.endWidth = width;
        return line;
    }
    ParticleSystem& AddSystem(const std::string& name, int burst, float lifetime, float duration = 1.0f) {
        GameObject& object = world.Create(name);
        // Inactive while being set up, so that the settings here and the caller's own changes are
        // in place before the system starts. The caller has to activate it.
        object.SetActive(false);
        ParticleSystem& system = object.AddComponent<ParticleSystem>();
        system.main.loop = false;
        system.main.duration = duration;
        system.main.startLifetime = lifetime;
        // No speed, no shape and no steady rate: particles stay where the system is and come from
        // the burst alone.
        system.main.startSpeed = 0.0f;
        system.main.startSize = 0.2f;
        system.shape.enabled = false;
        system.emission.rateOverTime = 0.0f;
        system.emission.bursts = {{0.0f, burst, 1, 0.01f}};
        return system;
    }
};

TEST_F(LineParticleTest, ALineHasItsWidthAndBlendsItsColoursAlongItsLength) {
    MakeCamera();
    LineRenderer& line = AddLine({-0.8f, 0, 0}, {0.8f, 0, 0}, 0.2f);  // pixels x 20..180, y 40..60
    line.startColor = Color::red;
    line.endColor = Color::blue;
    Render();
    // Both points share an x, so equal pixels show that the colour changes along the line and not
    // across it. The next two probes lie just outside the band.
    EXPECT_EQ(Pixel(100, 57), Pixel(100, 50));
    EXPECT_EQ(Pixel(100, 63), BLACK);
    EXPECT_EQ(Pixel(100, 37), BLACK);
    EXPECT_TRUE(render_test::Near(Pixel(100, 50), {128, 0, 128, 255}, 3));
    // Pixel 25 is (25 - 20) / 160, about 0.03 of the way along, so it is nearly pure red; 175 is
    // the mirror case near the blue end.
    EXPECT_GT(Pixel(25, 50).r, 230);
    EXPECT_LT(Pixel(25, 50).b, 25);
    EXPECT_GT(Pixel(175, 50).b, 230);

    line.startWidth = 0.4f;
    line.endWidth = 0.0f;
    Render();
    EXPECT_NE(Pixel(25, 66), BLACK) << "about 0.39 units wide near the start";
    EXPECT_EQ(Pixel(175, 53), BLACK) << "about 0.01 units wide near the end";
}

TEST_F(LineParticleTest, TheLineFillShaderTilesAlongTheLineAndConsumesItFromTheStart) {
    MakeCamera();
    Texture2D& stripes = SolidTexture(2, 1, RED);
    stripes.SetPixel(1, 0, Color::blue);
    // Tiling takes u up to 2. Without repeat, u 1.25 at pixel 120 would clamp to the last texel
    // and show blue instead of red.
    stripes.wrapMode = WrapMode::Repeat;
    Material& fill = NewObject<Material>("Custom/LineFill");
    fill.SetMainTexture(&stripes);
    fill.SetFloat("_Tiling", 2.0f);
    LineRenderer& line = AddLine({-0.8f, 0, 0}, {0.8f, 0, 0}, 0.2f);
    line.SetSharedMaterial(&fill);
    Render();
    EXPECT_EQ(Pixel(40, 50), RED);   // u 0.125 -> 0.25
    EXPECT_EQ(Pixel(80, 50), BLUE);  // u 0.375 -> 0.75
    EXPECT_EQ(Pixel(120, 50), RED);  // u 0.625 -> 1.25, repeated
    // Half of the 160-pixel line goes, up to x 100. Pixel 120 stays red, so the pattern keeps its
    // place while the start is removed.
    fill.SetFloat("_FillingValue", -0.5f);
    Render();
    EXPECT_EQ(Pixel(80, 50), BLACK) << "the first half is consumed";
    EXPECT_EQ(Pixel(120, 50), RED);
}

TEST_F(LineParticleTest, ATrailFollowsItsObjectFadesByAgeAndClears) {
    MakeCamera();
    GameObject& mover = world.Create("mover");
    mover.transform().SetPosition({-0.6f, 0, 0});
    TrailRenderer& trail = mover.AddComponent<TrailRenderer>();
    trail.time = 0.25f;
    trail.minVertexDistance = 0.05f;
    trail.startWidth = trail.endWidth = 0.1f;
    trail.colorGradient = Gradient::Between(Color::red, Color::blue);
    // A move of 0.1 is above the minimum distance of 0.05, so a step is long enough to add a
    // point. The first pass repeats the starting position, and the whole path covers pixels 40 to
    // 160.
    for (int i = 0; i <= 12; ++i) {
        mover.transform().SetPosition({-0.6f + 0.1f * i, 0, 0});
        Render();
    }
    EXPECT_GT(trail.positionCount(), 10);
    const Color32 head = Pixel(155, 50), tail = Pixel(45, 50);
    EXPECT_GT(head.r, head.b) << "the head is young";
    EXPECT_GT(tail.b, tail.r) << "the tail is old";
    trail.Clear();
    Render();
    EXPECT_EQ(Pixel(45, 50), BLACK);
    world.Seconds(0.5f);
    EXPECT_LE(trail.positionCount(), 1) << "points older than `time` are dropped";
}

TEST_F(LineParticleTest, ABurstEmitsItsCountAndIsPlayingLastsUntilTheLastParticleDies) {
    // isPlaying holds while the cycle runs or particles are alive, isEmitting only while the cycle
    // runs. The fourth case, with a 0.1 second cycle and 1 second lives, tells them apart.
    struct Case {
        float lifetime, duration;
        float at;
        int count;
        bool playing, emitting;
    };
    const Case cases[] = {
        {0.5f, 1.0f, 0.3f, 30, true, true},   // alive, cycle running
        {0.5f, 1.0f, 0.7f, 0, true, true},    // all dead, cycle still running
        {0.5f, 1.0f, 1.2f, 0, false, false},  // cycle over, nothing left
        {1.0f, 0.1f, 0.5f, 30, true, false},  // cycle over, particles alive
        {1.0f, 0.1f, 1.2f, 0, false, false},
    };
    for (const Case& c : cases) {
        ParticleSystem& system = AddSystem("burst", 30, c.lifetime, c.duration);
        system.gameObject().SetActive(true);
        world.Frame(1);
        EXPECT_EQ(system.particleCount(), 30) << "the burst lands in the first frame";
        // The frame above already used one step, so it is taken off to land at the case's time.
        world.Seconds(c.at - world.step());
        EXPECT_EQ(system.particleCount(), c.count)
            << "lifetime " << c.lifetime << ", duration " << c.duration << " at " << c.at;
        EXPECT_EQ(system.isPlaying(), c.playing)
            << "lifetime " << c.lifetime << ", duration " << c.duration << " at " << c.at;
        EXPECT_EQ(system.isEmitting(), c.emitting)
            << "lifetime " << c.lifetime << ", duration " << c.duration << " at " << c.at;
        Object::DestroyImmediate(&system.gameObject());
    }
    ParticleSystem& capped = AddSystem("capped", 30, 1.0f);
    capped.main.maxParticles = 10;
    capped.gameObject().SetActive(true);
    world.Frame(1);
    EXPECT_EQ(capped.particleCount(), 10);
}

TEST_F(LineParticleTest, ChildSystemsPlayAndStopWithTheirParent) {
    ParticleSystem& parent = AddSystem("parent", 5, 1.0f);
    ParticleSystem& child = AddSystem("child", 5, 1.0f);
    // Activation alone must not start them, otherwise the child would be playing before the
    // parent's Play call could reach it.
    parent.main.playOnAwake = child.main.playOnAwake = false;
    child.transform().SetParent(&parent.transform());
    parent.gameObject().SetActive(true);
    child.gameObject().SetActive(true);
    world.Frame(1);
    EXPECT_FALSE(child.isPlaying());
    parent.Play();
    world.Frame(1);
    EXPECT_TRUE(child.isPlaying());
    EXPECT_EQ(child.particleCount(), 5);
    parent.Stop();
    EXPECT_FALSE(child.isEmitting());
    // Stop ends emission and Clear removes the living particles; both reach the child without a
    // further frame.
    parent.Clear();
    EXPECT_EQ(child.particleCount(), 0);
}

TEST_F(LineParticleTest, StartColoursLifetimeModulesAndGravityShapeEachParticle) {
    ParticleSystem& system = AddSystem("sparks", 0, 1.0f);
    system.main.playOnAwake = false;
    system.main.startColor = ParticleSystem::MinMaxGradient(Color::red, Color::blue);
    system.main.gravityModifier = 1.0f;
    system.colorOverLifetime.enabled = true;
    system.colorOverLifetime.color.SetKeys({{Color::white, 0}}, {{1, 0}, {0, 1}});
    system.sizeOverLifetime.enabled = true;
    system.sizeOverLifetime.size = AnimationCurve::Linear(0, 1, 1, 0);
    system.gameObject().SetActive(true);
    system.Emit(50);
    bool differ = false;
    for (const auto& p : system.GetParticles()) {
        // A mix of red and blue at t has red 1 - t and blue t, so the two add up to 1 whatever t
        // is.
        EXPECT_NEAR(p.startColor.r + p.startColor.b, 1.0f, 1e-4f) << "between red and blue";
        differ = differ || std::abs(p.startColor.r - system.GetParticles()[0].startColor.r) > 1e-3f;
    }
    EXPECT_TRUE(differ) << "each particle picks its own colour";
    world.Seconds(0.5f);
    // Halfway through a 1 second life alpha is 0.5 and size is 0.2 * 0.5 = 0.1. With no start
    // speed, gravity alone gives -9.81 * 0.5, about -4.9. The tolerances leave room for the time
    // step.
    const auto& p = system.GetParticles()[0];
    EXPECT_NEAR(system.CurrentColor(p).a, 0.5f, 0.05f);
    EXPECT_NEAR(system.CurrentSize(p), 0.1f, 0.01f);
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 0.2f);
}

TEST_F(LineParticleTest, WorldSpaceParticlesStayBehindWhenTheSystemMoves) {
    MakeCamera();
    for (auto space : {ParticleSystemSimulationSpace::Local, ParticleSystemSimulationSpace::World}) {
        ParticleSystem& system = AddSystem("dot", 1, 10.0f);
        system.main.simulationSpace = space;
        system.main.startColor = Color::red;
        system.gameObject().SetActive(true);
        // The particle has to be born at the origin before the system moves. At 0.2 units wide it
        // covers pixels 90 to 110, or 140 to 160 once moved, so the two probes cannot both hit it.
        Render();
        system.transform().SetPosition({0.5f, 0, 0});
        Render();
        const bool local = space == ParticleSystemSimulationSpace::Local;
        EXPECT_EQ(Pixel(150, 50), local ? RED : BLACK) << (local ? "local" : "world");
        EXPECT_EQ(Pixel(100, 50), local ? BLACK : RED) << (local ? "local" : "world");
        // Removed at once, or the second pass would still see the first pass's dot.
        Object::DestroyImmediate(&system.gameObject());
    }
}

TEST_F(LineParticleTest, LinesAndParticleSystemsReadFromSceneData) {
    std::string error;
    // Width curve points list the time first, so [0, 0.5] is a width of 0.5 at the start, while
    // colour keys list the value first. The pair given for startLifetime is a range, with its
    // lower end in constantMin.
    ASSERT_TRUE(world.BuildScene(R"({"objects": [
        {"name": "Line", "components": [{"type": "engine.LineRenderer", "fields": {
            "positions": [[0, 0, 0], [1, 0, 0]], "widthCurve": [[0, 0.5], [1, 0.1]],
            "colorGradient": {"colorKeys": [["#FF0000", 0], ["#0000FF", 1]], "alphaKeys": [[1, 0], [0, 1]]},
            "textureMode": "Tile", "sortingLayerName": "Foreground", "sortingOrder": 3}}]},
        {"name": "Sparks", "components": [{"type": "engine.ParticleSystem", "fields": {
            "main": {"loop": false, "duration": 2, "startLifetime": [1, 2], "startSize": 0.3,
                     "startColor": ["#FF0000FF", "#00FF00FF"], "simulationSpace": "World"},
            "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 7}]},
            "shape": {"shapeType": "Circle", "radius": 0.5},
            "sizeOverLifetime": {"enabled": true, "size": [[0, 1], [1, 0]]}}}]}]})",
                                 error))
        << error;
    auto* line = GameObject::Find("Line")->GetComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_NEAR(line->WidthAt(0.5f), 0.3f, 1e-4f);
    EXPECT_NEAR(line->ColorAt(0.5f).a, 0.5f, 1e-4f);
    EXPECT_EQ(line->textureMode, LineTextureMode::Tile);
    EXPECT_EQ(line->sortingLayerName(), "Foreground");
    auto* sparks = GameObject::Find("Sparks")->GetComponent<ParticleSystem>();
    EXPECT_EQ(sparks->main.startLifetime.constantMin, 1.0f);
    EXPECT_EQ(sparks->main.simulationSpace, ParticleSystemSimulationSpace::World);
    world.Frame(1);
    EXPECT_EQ(sparks->particleCount(), 7);
    for (const auto& p : sparks->GetParticles()) EXPECT_LE(p.position.magnitude(), 0.5f + 1e-4f);
}

}  // namespace
}  // namespace engine
