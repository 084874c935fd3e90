#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Codec.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSystemSimulationSpace {
    Local,  // particles move with the object
    World,  // particles stay where they were emitted
};
enum class ParticleSystemShapeType { Sphere, Hemisphere, Cone, Box, Circle };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

// Emits, moves and draws camera-facing particles. It is its own renderer (sorting layer, order
// and material as any renderer; ParticleSystemRenderer names the same component), drawn with the
// default soft round particle unless a material gives a texture. Particles simulate at Update with
// game time, gravity (world -y, 9.81 units/s^2) times gravityModifier. Randomness comes from
// engine::Random. Simplified next to the platform: values are constants or random between two
// constants, shapes emit from their volume or edge without thickness, no sub-emitters or noise.
//
// Play, Stop and Clear act on the whole hierarchy below by default (child systems play with their
// parent). isPlaying stays true after a non-looping system's duration until its last particle dies.
class ParticleSystem : public Renderer {
public:
    // A constant or a random value between two constants (picked per particle).
    struct MinMaxCurve {
        float constantMin = 0.0f;
        float constantMax = 0.0f;
        MinMaxCurve() = default;
        MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}
        MinMaxCurve(float min, float max) : constantMin(min), constantMax(max) {}
        float constant() const { return constantMax; }
        // `random` 0..1.
        float Evaluate(float random) const { return constantMin + (constantMax - constantMin) * random; }
    };
    // A colour or a random colour between two (picked per particle, blended channel by channel).
    struct MinMaxGradient {
        Color colorMin{1.0f, 1.0f, 1.0f, 1.0f};
        Color colorMax{1.0f, 1.0f, 1.0f, 1.0f};
        MinMaxGradient() = default;
        MinMaxGradient(Color color) : colorMin(color), colorMax(color) {}
        MinMaxGradient(Color min, Color max) : colorMin(min), colorMax(max) {}
        Color color() const { return colorMax; }
        Color Evaluate(float random) const { return Color::LerpUnclamped(colorMin, colorMax, random); }
    };
    struct MainModule {
        float duration = 5.0f;  // seconds of one emission cycle
        bool loop = true;
        MinMaxCurve startLifetime{5.0f};  // seconds
        MinMaxCurve startSpeed{5.0f};     // units per second
        MinMaxCurve startSize{1.0f};      // world units
        MinMaxCurve startRotation{0.0f};  // degrees, about the view axis
        MinMaxGradient startColor;
        float gravityModifier = 0.0f;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1.0f;
        bool playOnAwake = true;
        int maxParticles = 1000;
    };
    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int count = 30;
        int cycleCount = 1;  // 0 repeats for the whole cycle
        float repeatInterval = 0.01f;
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime{10.0f};  // particles per second
        std::vector<Burst> bursts;
    };
    // Emission positions and directions, in the system's space: the cone opens along +z with
    // `angle` degrees, circles lie in the x-y plane, boxes are `scale` big around the origin.
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25.0f;
        float radius = 1.0f;
        float arc = 360.0f;  // degrees, circles and cones
        Vector3 scale{1.0f, 1.0f, 1.0f};
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;  // multiplies the start colour over the life, 0..1
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        AnimationCurve size;  // multiplies the start size over the life, 0..1
    };
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;  // units per second, same space
        float startLifetime = 1.0f;
        float remainingLifetime = 1.0f;
        float startSize = 1.0f;
        float rotation = 0.0f;  // degrees
        Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
        // 0 at birth, 1 at death.
        float age01() const { return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f; }
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;

    void Play() { Play(true); }
    void Play(bool withChildren);
    void Stop() { Stop(true); }
    void Stop(bool withChildren,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause() { Pause(true); }
    void Pause(bool withChildren);
    void Clear() { Clear(true); }
    void Clear(bool withChildren);
    // Emits `count` particles now, playing or not (up to maxParticles).
    void Emit(int count);
    // Advances this system by `seconds` (Update does this every frame).
    void Simulate(float seconds);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_ && !paused_; }
    bool isStopped() const { return !playing_; }
    bool isPaused() const { return paused_; }
    int particleCount() const { return int(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& GetParticles() const { return particles_; }
    // A particle's colour and size now, with the over-lifetime modules applied.
    Color CurrentColor(const Particle& particle) const;
    float CurrentSize(const Particle& particle) const;

    void OnEnable() override;
    void Update() override;
    Bounds bounds() const override;
    void Render(RenderContext& context) override;

    // Default material: the soft round particle through "Sprites/Default".
    static Material& defaultParticleMaterial();

protected:
    Material& DefaultMaterial() const override { return defaultParticleMaterial(); }

private:
    void PlaySelf();
    void EmitOne();
    void EmitBursts(float from, float to);
    std::vector<ParticleSystem*> Hierarchy(bool withChildren);

    std::vector<Particle> particles_;
    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
    float time_ = 0.0f;
    float rateAccumulator_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
};

// The platform splits the renderer from the system; here one component is both.
using ParticleSystemRenderer = ParticleSystem;

}  // namespace engine

namespace engine::reflect {

// A number, or [min, max].
template <>
struct Codec<ParticleSystem::MinMaxCurve> {
    static void Read(const nlohmann::json& value, ParticleSystem::MinMaxCurve& out, ReadContext& context);
    static void Clone(const ParticleSystem::MinMaxCurve& s, ParticleSystem::MinMaxCurve& d, CloneContext&) {
        d = s;
    }
};
// A colour, or [colour, colour] (random between the two).
template <>
struct Codec<ParticleSystem::MinMaxGradient> {
    static void Read(const nlohmann::json& value, ParticleSystem::MinMaxGradient& out, ReadContext& context);
    static void Clone(const ParticleSystem::MinMaxGradient& s, ParticleSystem::MinMaxGradient& d,
                      CloneContext&) {
        d = s;
    }
};

}  // namespace engine::reflect
