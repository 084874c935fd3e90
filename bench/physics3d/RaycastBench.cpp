// A ray cast against a 20,000-triangle mesh collider (a wavy 100 x 100 grid) through
// Physics::Raycast, against the same rays tested on every triangle by a plain loop; and the
// cost of re-reading that mesh, which the hole game does every frame for its smaller pieces.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Physics.h"
#include "engine/testing/World.h"

namespace {

using engine::Vector3;

constexpr int GRID = 100;  // quads per side: 2 * 100 * 100 = 20,000 triangles
constexpr int RAYS = 1024;

struct Terrain {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

// Lays out 101 x 101 = 10,201 vertices row by row, half a unit apart, so vertex (x, z) sits at
// index z * 101 + x. The sheet spans 0 to 50 in x and z and its height stays within -0.5 to 0.5.
Terrain MakeTerrain() {
    Terrain t;
    for (int z = 0; z <= GRID; ++z) {
        for (int x = 0; x <= GRID; ++x) {
            float height = 0.5f * std::sin(x * 0.3f) * std::cos(z * 0.2f);
            t.vertices.push_back({x * 0.5f, height, z * 0.5f});
        }
    }
    for (int z = 0; z < GRID; ++z) {
        for (int x = 0; x < GRID; ++x) {
            // Index of the quad's lowest corner. For quad (0, 0) the triangles are (0, 101, 1) and
            // (1, 101, 102): they share the edge 1-101 and wind the same way, so the whole sheet
            // faces one side.
            int i = z * (GRID + 1) + x;
            t.triangles.insert(t.triangles.end(),
                               {i, i + GRID + 1, i + 1, i + 1, i + GRID + 1, i + GRID + 2});
        }
    }
    return t;
}

struct RaySet {
    std::vector<Vector3> origins;
    std::vector<Vector3> directions;
};

// The fixed seed gives both ray benchmarks the same rays, without which their times could not be
// divided. Origins lie at height 5, above the highest crest at 0.5. The sideways tilt is at most
// 0.3 per unit of descent on each axis, yet a ray starting near the border can still leave the
// grid before it reaches the ground.
RaySet MakeRays() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(0.0f, GRID * 0.5f), tilt(-0.3f, 0.3f);
    RaySet rays;
    for (int i = 0; i < RAYS; ++i) {
        rays.origins.push_back({across(random), 5.0f, across(random)});
        rays.directions.push_back(Vector3(tilt(random), -1.0f, tilt(random)).normalized());
    }
    return rays;
}

// Nearest hit distance of a ray on one triangle (Moller-Trumbore), or a negative value.
float RayTriangle(Vector3 origin, Vector3 direction, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 e1 = b - a, e2 = c - a;
    Vector3 p = Vector3::Cross(direction, e2);
    float det = Vector3::Dot(e1, p);
    // A determinant near zero means the ray runs parallel to the triangle's plane or the triangle
    // has no area; dividing by it would blow up. Taking the absolute value lets both faces count
    // as hits.
    if (std::abs(det) < 1e-9f) return -1.0f;
    float inv = 1.0f / det;
    Vector3 s = origin - a;
    // u and v are the weights of b and c at the hit point. It lies inside when both are at least 0
    // and their sum is at most 1.
    float u = Vector3::Dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return -1.0f;
    Vector3 q = Vector3::Cross(s, e1);
    float v = Vector3::Dot(direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return -1.0f;
    // This is negative when the triangle lies behind the origin, which the caller rejects together
    // with the misses. It is a true distance only because the directions are normalized.
    return Vector3::Dot(e2, q) * inv;
}

// Mean time per ray of the plain loop, left here for the mesh collider benchmark. It stays 0 if
// the loop has not run.
double bruteNanos = 0;

void BM_RaycastBruteForceOverAllTriangles(benchmark::State& state) {
    Terrain terrain = MakeTerrain();
    RaySet rays = MakeRays();
    int index = 0;
    int64_t rounds = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Vector3 origin = rays.origins[index], direction = rays.directions[index];
        index = (index + 1) % RAYS;
        // Stands for "no hit yet", and remains when the ray misses every triangle.
        float nearest = 1e30f;
        for (size_t t = 0; t < terrain.triangles.size(); t += 3) {
            float d = RayTriangle(origin, direction, terrain.vertices[terrain.triangles[t]],
                                  terrain.vertices[terrain.triangles[t + 1]],
                                  terrain.vertices[terrain.triangles[t + 2]]);
            if (d >= 0.0f && d < nearest) nearest = d;
        }
        benchmark::DoNotOptimize(nearest);
        ++rounds;
    }
    std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    // The library may call this function several times with growing iteration counts; the last
    // call's mean is the one kept.
    if (rounds > 0) bruteNanos = spent.count() / double(rounds);
}
BENCHMARK(BM_RaycastBruteForceOverAllTriangles)->Unit(benchmark::kMicrosecond);

void BM_RaycastMeshCollider20kTriangles(benchmark::State& state) {
    engine::testing::World world;
    Terrain terrain = MakeTerrain();
    engine::GameObject& ground = world.Create("Ground");
    ground.AddComponent<engine::MeshCollider>().SetMesh(terrain.vertices, terrain.triangles);
    RaySet rays = MakeRays();
    // Comes before the clock starts, so the work this call does for the new collider is not
    // charged to the rays.
    engine::Physics::SyncTransforms();
    int index = 0, hits = 0;
    int64_t rounds = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine::RaycastHit hit;
        // The result is added as a number, so a true counts as one hit towards hit_rate.
        hits += engine::Physics::Raycast(rays.origins[index], rays.directions[index], hit);
        index = (index + 1) % RAYS;
        benchmark::DoNotOptimize(hit.distance);
        ++rounds;
    }
    std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    // Without a plain-loop time, as when a filter leaves that benchmark out, the counter is
    // omitted rather than divided by zero.
    if (rounds > 0 && bruteNanos > 0)
        state.counters["ratio_to_brute_force"] = spent.count() / double(rounds) / bruteNanos;
    state.counters["hit_rate"] = rounds > 0 ? double(hits) / double(rounds) : 0.0;
}
BENCHMARK(BM_RaycastMeshCollider20kTriangles)->Unit(benchmark::kMicrosecond);

void BM_RecookMeshCollider20kTriangles(benchmark::State& state) {
    engine::testing::World world;
    Terrain terrain = MakeTerrain();
    engine::GameObject& ground = world.Create("Ground");
    auto& collider = ground.AddComponent<engine::MeshCollider>();
    for (auto _ : state) {
        // Passes the same arrays each time, so the timing covers handing over the mesh and the
        // sync that follows, with no terrain generation in it.
        collider.SetMesh(terrain.vertices, terrain.triangles);
        engine::Physics::SyncTransforms();
    }
}
BENCHMARK(BM_RecookMeshCollider20kTriangles)->Unit(benchmark::kMillisecond);

}  // namespace
