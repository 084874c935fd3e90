// A circle overlap query against 100 box colliders whose transforms change before every query,
// through the engine (transform sync included) and through plain Box2D as the peer.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "bench/NanosPerIteration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/testing/World.h"

namespace {
constexpr int COUNT = 100;
// Written by the Box2D benchmark and read by the two engine benchmarks after it. It stays 0 when a
// filter leaves the peer out, and the ratio counters are then omitted instead of dividing by zero.
double peerNanos = 0;

// Colliders on a 10 x 10 grid, each drifting on its own small circle as `round` advances.
b2Vec2 PlaceOf(int index, int64_t round) {
    // The index shifts the phase, so the boxes don't all move in step. Index 23 circles around
    // column 3, row 2, that is (4.5, 3.0), at a radius of 0.3.
    float phase = float(round) * 0.1f + float(index);
    return {float(index % 10) * 1.5f + 0.3f * std::cos(phase),
            float(index / 10) * 1.5f + 0.3f * std::sin(phase)};
}

// Counts exact hits: the world query only matches bounding boxes, so each candidate is tested
// again against the probe's real shape. The probe and its transform must be set before the query
// runs.
struct CountOverlaps : b2QueryCallback {
    const b2Shape* probe = nullptr;
    b2Transform probeTransform;
    int found = 0;
    bool ReportFixture(b2Fixture* fixture) override {
        if (b2TestOverlap(probe, 0, fixture->GetShape(), 0, probeTransform,
                          fixture->GetBody()->GetTransform()))
            ++found;
        // True keeps the query going; false would end it at the first candidate.
        return true;
    }
};

void BM_Box2DOverlapCircle100Moving(benchmark::State& state) {
    b2World world(b2Vec2(0, 0));
    std::vector<b2Body*> bodies;
    b2PolygonShape box;
    // Box2D takes half extents, so this is a 1 x 1 box.
    box.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < COUNT; ++i) {
        b2BodyDef def;
        def.position = PlaceOf(i, 0);
        b2Body* body = world.CreateBody(&def);
        body->CreateFixture(&box, 0.0f);
        bodies.push_back(body);
    }
    b2CircleShape circle;
    circle.m_radius = 2.0f;
    CountOverlaps query;
    query.probe = &circle;
    // SetTransform updates the broad phase itself, so the query sees the new places without a
    // world step.
    peerNanos = bench::NanosPerIteration(state, [&](int64_t round) {
        for (int i = 0; i < COUNT; ++i) bodies[size_t(i)]->SetTransform(PlaceOf(i, round), 0.0f);
        // The callback object is reused, so without this reset the count would add up over the
        // rounds.
        query.found = 0;
        query.probeTransform.Set(b2Vec2(7, 7), 0);
        b2AABB aabb;
        // For radius 2 at (7, 7) the box runs from (5, 5) to (9, 9), well inside the grid.
        circle.ComputeAABB(&aabb, query.probeTransform, 0);
        world.QueryAABB(&query, aabb);
        benchmark::DoNotOptimize(query.found);
    });
}
// Benchmarks run in the order they are registered, so the peer has to stay ahead of the engine's
// for its time to be there.
BENCHMARK(BM_Box2DOverlapCircle100Moving)->Unit(benchmark::kMicrosecond);

void BM_Physics2DOverlapCircle100Moving(benchmark::State& state) {
    engine::testing::World world;
    std::vector<engine::Transform*> transforms;
    for (int i = 0; i < COUNT; ++i) {
        engine::GameObject& object = world.Create("Box");
        object.AddComponent<engine::BoxCollider2D>().SetSize({1, 1});
        transforms.push_back(&object.transform());
    }
    double nanos = bench::NanosPerIteration(state, [&](int64_t round) {
        for (int i = 0; i < COUNT; ++i) {
            b2Vec2 p = PlaceOf(i, round);
            transforms[size_t(i)]->SetPosition({p.x, p.y, 0});
        }
        auto found = engine::Physics2D::OverlapCircleAll({7, 7}, 2.0f);
        benchmark::DoNotOptimize(found.data());
    });
    // How many plain Box2D rounds (move 100 bodies, one query) one engine round costs.
    if (peerNanos > 0) state.counters["ratio_to_box2d"] = nanos / peerNanos;
}
BENCHMARK(BM_Physics2DOverlapCircle100Moving)->Unit(benchmark::kMicrosecond);

// Places the boxes once, before timing, so the gap to the moving benchmark shows what changed
// transforms cost.
void BM_Physics2DOverlapCircle100Still(benchmark::State& state) {
    engine::testing::World world;
    for (int i = 0; i < COUNT; ++i) {
        engine::GameObject& object = world.Create("Box");
        b2Vec2 p = PlaceOf(i, 0);
        object.transform().SetPosition({p.x, p.y, 0});
        object.AddComponent<engine::BoxCollider2D>().SetSize({1, 1});
    }
    double nanos = bench::NanosPerIteration(state, [&](int64_t) {
        auto found = engine::Physics2D::OverlapCircleAll({7, 7}, 2.0f);
        benchmark::DoNotOptimize(found.data());
    });
    // The divisor still includes moving 100 bodies, so this is not a query-to-query ratio.
    if (peerNanos > 0) state.counters["ratio_to_box2d"] = nanos / peerNanos;
}
BENCHMARK(BM_Physics2DOverlapCircle100Still)->Unit(benchmark::kMicrosecond);
}  // namespace
