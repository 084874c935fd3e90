/*
 * Carries particles from emission through motion to drawing. Update scales the frame time and
 * passes it to Simulate, which ages and moves the living particles first and then walks the cycle
 * clock through the elapsed seconds, turning rate and bursts into Emit calls. Render and bounds
 * read the same particle list and apply the object's matrix when the simulation space is Local.
 * Playing outlasts emitting until the last particle is gone, and the paused flag holds the clock
 * and the particles still. The end of the code registers fields and methods for reflection and
 * reads curves and gradients from JSON.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
constexpr float GRAVITY = 9.81f;  // world units per second squared, along -y
// Stands in for "no limit" when a burst's cycleCount is 0 or less; the loop in EmitBursts
// otherwise leaves at the end of its time window.
constexpr int MAX_BURST_REPEATS = 100000;
}  // namespace

// Built on the first call and then shared, so a change made through the returned reference shows
// in every system that draws with it.
Material& ParticleSystem::defaultParticleMaterial() {
    // Initialised before the material below. Statics die in reverse order, so the texture outlives
    // the material that was given its pointer.
    static Texture2D* texture = [] {
        static std::unique_ptr<Texture2D> owner = [] {
            constexpr int SIDE = 64;
            Image image(SIDE, SIDE);
            for (int y = 0; y < SIDE; ++y) {
                for (int x = 0; x < SIDE; ++x) {
                    // Takes the pixel's centre to -1..1: column 0 gives 0.5 / 64 * 2 - 1 = -0.984
                    // and column 63 gives +0.984, so the disc is symmetric.
                    const float dx = (x + 0.5f) / SIDE * 2 - 1, dy = (y + 0.5f) / SIDE * 2 - 1;
                    const float r = std::sqrt(dx * dx + dy * dy);
                    // Opaque up to radius 0.6, then a linear fall to 0 at radius 1; radius 0.8
                    // gives about 0.5. The corners lie beyond 1 and clamp to 0.
                    const float a = std::clamp((1.0f - r) / 0.4f, 0.0f, 1.0f);
                    // Transparent texels are white too, so filtering at the rim blends in no dark
                    // colour.
                    image.SetPixel(x, y, {255, 255, 255, uint8_t(a * 255.0f + 0.5f)});
                }
            }
            auto t = std::make_unique<Texture2D>(std::move(image));
            t->name = "Default-Particle";
            return t;
        }();
        return owner.get();
    }();
    static std::unique_ptr<Material> material = [] {
        auto m = std::make_unique<Material>("Sprites/Default");
        m->name = "Default-Particle";
        m->SetMainTexture(texture);
        return m;
    }();
    return *material;
}

// Gives Play, Stop, Pause and Clear one list to loop over, whether or not children take part.
std::vector<ParticleSystem*> ParticleSystem::Hierarchy(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

// Lifting a pause leaves clock, accumulator and emitting_ as they were, so a system paused after
// its emission ended does not start a new cycle here.
void ParticleSystem::PlaySelf() {
    if (paused_) {
        paused_ = false;
        return;
    }
    // A system that still plays but has stopped emitting passes this test and begins again at time
    // 0 while its old particles live on.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    // Drops the fraction of a particle left from the last run, which would bring the first new one
    // early.
    rateAccumulator_ = 0.0f;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Hierarchy(withChildren)) system->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    for (ParticleSystem* system : Hierarchy(withChildren)) {
        system->emitting_ = false;
        // A pause left in place would make Simulate return early and the remaining particles would
        // hang in the air.
        system->paused_ = false;
        if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) system->particles_.clear();
        // With particles left, playing_ stays true and Simulate clears it once the last one has
        // died.
        if (system->particles_.empty()) system->playing_ = false;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* system : Hierarchy(withChildren)) {
        // Marking a stopped system as paused would make the next Play just lift the pause instead
        // of starting it.
        if (system->playing_) system->paused_ = true;
    }
}

// Leaves the state flags alone: an emitting system carries on, and one that had finished emitting
// turns to stopped in its next unpaused Simulate.
void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Hierarchy(withChildren)) system->particles_.clear();
}

void ParticleSystem::Emit(int count) {
    // The limit is tested before each particle and the surplus is dropped: with 995 alive and a
    // maximum of 1000, Emit(30) adds 5. A negative count or maximum adds none.
    for (int i = 0; i < count && int(particles_.size()) < std::max(0, main.maxParticles); ++i) EmitOne();
}

// Picks a point and a direction in the object's space from the shape, then draws the start values.
// Each value gets its own random number, so lifetime, size and speed vary independently.
void ParticleSystem::EmitOne() {
    // These stand when the shape module is off: particles leave the origin along forward.
    Vector3 position = Vector3::zero, direction = Vector3::forward;
    if (shape.enabled) {
        const float arc = Mathf::Clamp(shape.arc, 0.0f, 360.0f) * Mathf::Deg2Rad;
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Cone:
            case ParticleSystemShapeType::Circle: {
                const float theta = Random::Range(0.0f, arc);
                // The area inside a radius grows with its square, so the root spreads points
                // evenly over the disc: a random 0.25 lands at half the radius. Without it they
                // would crowd the centre.
                const float r = shape.radius * std::sqrt(Random::value());
                position = {r * std::cos(theta), r * std::sin(theta), 0.0f};
                if (shape.shapeType == ParticleSystemShapeType::Circle) {
                    direction = {std::cos(theta), std::sin(theta), 0.0f};
                } else {
                    // Tilted outwards in proportion to the distance from the axis.
                    const float tilt =
                        shape.angle * Mathf::Deg2Rad * (shape.radius > 0.0f ? r / shape.radius : 1.0f);
                    // Sine and cosine of the tilt keep the direction at unit length. With angle
                    // 25, a point halfway out leans 12.5 degrees; with radius 0 every particle
                    // takes the full angle.
                    direction = {std::cos(theta) * std::sin(tilt), std::sin(theta) * std::sin(tilt),
                                 std::cos(tilt)};
                }
                break;
            }
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                // A uniform z with a uniform angle around the axis covers the sphere evenly; the
                // hemisphere folds the lower half onto +z.
                float z = Random::Range(-1.0f, 1.0f);
                if (shape.shapeType == ParticleSystemShapeType::Hemisphere) z = std::abs(z);
                const float phi = Random::Range(0.0f, 2.0f * Mathf::PI);
                // The lower bound keeps rounding from handing the root a negative number, which
                // would give NaN.
                const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
                direction = {s * std::cos(phi), s * std::sin(phi), z};
                // Volume grows with the cube of the radius, so a random 0.125 lands at half the
                // radius. The point lies along its own direction, so particles fly straight away
                // from the centre.
                position = direction * (shape.radius * std::cbrt(Random::value()));
                break;
            }
            case ParticleSystemShapeType::Box:
                // Each axis runs from -0.5 to 0.5 times its scale; the direction stays forward.
                position = {(Random::value() - 0.5f) * shape.scale.x,
                            (Random::value() - 0.5f) * shape.scale.y,
                            (Random::value() - 0.5f) * shape.scale.z};
                break;
        }
    }
    Particle p;
    // The floor keeps the lifetime positive, which age01 divides by.
    p.startLifetime = std::max(1e-4f, main.startLifetime.Evaluate(Random::value()));
    p.remainingLifetime = p.startLifetime;
    p.startSize = main.startSize.Evaluate(Random::value());
    p.rotation = main.startRotation.Evaluate(Random::value());
    p.startColor = main.startColor.Evaluate(Random::value());
    const float speed = main.startSpeed.Evaluate(Random::value());
    // World particles are converted once, at birth, so later movement of the object does not carry
    // them along. Local ones are converted whenever they are drawn.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform().TransformPoint(position);
        p.velocity = transform().TransformDirection(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    particles_.push_back(p);
}

// Fires the repeats that fall in the half-open window [from, to), so neighbouring steps neither
// miss nor double one. With time 0, interval 0.5 and 3 cycles, the step 0.4 to 0.6 fires just the
// repeat at 0.5.
void ParticleSystem::EmitBursts(float from, float to) {
    if (!emission.enabled) return;
    for (const Burst& burst : emission.bursts) {
        const int cycles = burst.cycleCount > 0 ? burst.cycleCount : MAX_BURST_REPEATS;
        // Without a positive interval the repeats would not move forward in time and the loop
        // would run to its cap.
        const float interval = std::max(1e-4f, burst.repeatInterval);
        for (int k = 0; k < cycles; ++k) {
            const float at = burst.time + k * interval;
            // Repeat times rise with k, so the first one past the window ends the search.
            if (at >= to || at >= main.duration) break;
            if (at >= from) Emit(burst.count);
        }
    }
}

// The ageing part runs whether or not the system plays, so particles from a direct Emit on a
// stopped system still move and die.
void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f || paused_) return;
    // Existing particles age and move first; new ones start from their emission point.
    Vector3 gravity{0.0f, -GRAVITY * main.gravityModifier, 0.0f};
    // Local velocities are in the object's axes, so world gravity is turned into them; otherwise a
    // tilted object would pull its particles sideways.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = transform().InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        p.remainingLifetime -= seconds;
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    // The survivors keep their order, so the draw order stays the order of emission.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0.0f; }),
                     particles_.end());

    if (playing_ && emitting_) {
        const float duration = std::max(1e-4f, main.duration);
        float from = time_;
        float remaining = seconds;
        // Splits the elapsed time at cycle ends. With duration 5, clock 4.9 and 0.3 seconds to
        // spend, it takes a step of 0.1 and then one of 0.2 from time 0, so early bursts of the
        // new cycle fire in the same frame.
        while (remaining > 0.0f && emitting_) {
            const float step = std::min(remaining, duration - from);
            const float to = from + step;
            if (emission.enabled) {
                // Fractions carry over between steps: a rate of 10 at 60 frames a second adds
                // about 0.167 a frame, one particle roughly every sixth frame.
                rateAccumulator_ += std::max(0.0f, emission.rateOverTime.Evaluate(Random::value())) * step;
                const int count = int(rateAccumulator_);
                // Taken off before Emit applies its limit, so refused particles do not pile up and
                // burst out later.
                rateAccumulator_ -= float(count);
                Emit(count);
            }
            EmitBursts(from, to);
            remaining -= step;
            from = to;
            // The tolerance treats a clock that rounding left just short of the end as finished,
            // which avoids a sliver of an extra step.
            if (from >= duration - 1e-6f) {
                if (main.loop)
                    from = 0.0f;
                else
                    emitting_ = false;
            }
        }
        time_ = std::min(from, duration);
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // The test on playing_ also covers a paused system, so enabling it again does not lift the
    // pause.
    if (main.playOnAwake && !playing_) Play(true);
}

void ParticleSystem::Update() {
    // A simulationSpeed of 0 or less makes Simulate return at once, which freezes the system.
    Simulate(Time::deltaTime * main.simulationSpeed);
}

Color ParticleSystem::CurrentColor(const Particle& particle) const {
    Color c = particle.startColor;
    if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.Evaluate(particle.age01());
    return c;
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
    float size = particle.startSize;
    // An empty curve is ignored, so the start size stands.
    if (sizeOverLifetime.enabled && sizeOverLifetime.size.length() > 0)
        size *= sizeOverLifetime.size.Evaluate(particle.age01());
    return size;
}

Bounds ParticleSystem::bounds() const {
    const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4x4 m = transform().localToWorldMatrix();
    // Starts as a point at the object, so a system without particles still has a place.
    Bounds b(transform().position(), Vector3::zero);
    float largest = 0.0f;
    for (const Particle& p : particles_) {
        b.Encapsulate(local ? m.MultiplyPoint3x4(p.position) : p.position);
        largest = std::max(largest, std::abs(CurrentSize(p)));
    }
    // The loop took in centres alone; the margin is for the quads around them. The absolute value
    // above lets negative sizes count too.
    b.Expand(largest);
    return b;
}

void ParticleSystem::Render(RenderContext& context) {
    if (particles_.empty()) return;
    const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4x4 m = transform().localToWorldMatrix();
    // The inverse view matrix leads from camera to world space, so its right and up axes span a
    // plane facing the camera.
    const Matrix4x4 eye = context.view().inverse();
    const Vector3 right = eye.MultiplyVector(Vector3::right).normalized();
    const Vector3 up = eye.MultiplyVector(Vector3::up).normalized();
    // Clearing keeps the capacity, so later frames can reuse the memory.
    vertices_.clear();
    indices_.clear();
    for (const Particle& p : particles_) {
        const Vector3 center = local ? m.MultiplyPoint3x4(p.position) : p.position;
        const float half = CurrentSize(p) * 0.5f;
        const Color color = CurrentColor(p);
        // Positive rotation turns the quad counter-clockwise as the camera sees it.
        const float a = p.rotation * Mathf::Deg2Rad;
        // At 90 degrees r becomes the camera's up and u its negative right, a quarter turn
        // counter-clockwise.
        const Vector3 r = (right * std::cos(a) + up * std::sin(a)) * half;
        const Vector3 u = (up * std::cos(a) - right * std::sin(a)) * half;
        const uint32_t base = uint32_t(vertices_.size());
        // Bottom left, top left, top right, bottom right, in step with uvs below.
        const Vector3 corners[4] = {center - r - u, center - r + u, center + r + u, center + r - u};
        const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            DrawVertex v;
            v.position = corners[i];
            v.uv = uvs[i];
            v.color = color;
            vertices_.push_back(v);
        }
        // Two triangles share the diagonal from corner 0 to corner 2, both clockwise to the
        // camera. For the third particle base is 8.
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    const Material& material = MaterialAt(0);
    RenderState state;
    state.blend = material.blendMode;
    state.depthTest = true;
    // The corners are already in world space, hence the identity matrix.
    context.Draw(vertices_, indices_, Matrix4x4::identity, material, state);
}

// The numbers in these three tables repeat the declaration order of the enums, so both must change
// together.
ENGINE_REFLECT_ENUM(ParticleSystemSimulationSpace, "engine.ParticleSystemSimulationSpace",
                    {{"Local", 0}, {"World", 1}});
ENGINE_REFLECT_ENUM(ParticleSystemShapeType, "engine.ParticleSystemShapeType",
                    {{"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 2}, {"Box", 3}, {"Circle", 4}});
ENGINE_REFLECT_ENUM(ParticleSystemStopBehavior, "engine.ParticleSystemStopBehavior",
                    {{"StopEmittingAndClear", 0}, {"StopEmitting", 1}});

ENGINE_REFLECT(ParticleSystem::MainModule, "engine.ParticleSystem.MainModule") {
    using M = ParticleSystem::MainModule;
    type.Field("duration", &M::duration);
    type.Field("loop", &M::loop);
    type.Field("startLifetime", &M::startLifetime);
    type.Field("startSpeed", &M::startSpeed);
    type.Field("startSize", &M::startSize);
    type.Field("startRotation", &M::startRotation);
    type.Field("startColor", &M::startColor);
    type.Field("gravityModifier", &M::gravityModifier);
    type.Field("simulationSpace", &M::simulationSpace);
    type.Field("simulationSpeed", &M::simulationSpeed);
    type.Field("playOnAwake", &M::playOnAwake);
    type.Field("maxParticles", &M::maxParticles);
}
ENGINE_REFLECT(ParticleSystem::Burst, "engine.ParticleSystem.Burst") {
    using B = ParticleSystem::Burst;
    type.Field("time", &B::time);
    type.Field("count", &B::count);
    type.Field("cycleCount", &B::cycleCount);
    type.Field("repeatInterval", &B::repeatInterval);
}
ENGINE_REFLECT(ParticleSystem::EmissionModule, "engine.ParticleSystem.EmissionModule") {
    using E = ParticleSystem::EmissionModule;
    type.Field("enabled", &E::enabled);
    type.Field("rateOverTime", &E::rateOverTime);
    type.Field("bursts", &E::bursts);
}
ENGINE_REFLECT(ParticleSystem::ShapeModule, "engine.ParticleSystem.ShapeModule") {
    using S = ParticleSystem::ShapeModule;
    type.Field("enabled", &S::enabled);
    type.Field("shapeType", &S::shapeType);
    type.Field("angle", &S::angle);
    type.Field("radius", &S::radius);
    type.Field("arc", &S::arc);
    type.Field("scale", &S::scale);
}
ENGINE_REFLECT(ParticleSystem::ColorOverLifetimeModule, "engine.ParticleSystem.ColorOverLifetimeModule") {
    type.Field("enabled", &ParticleSystem::ColorOverLifetimeModule::enabled);
    type.Field("color", &ParticleSystem::ColorOverLifetimeModule::color);
}
ENGINE_REFLECT(ParticleSystem::SizeOverLifetimeModule, "engine.ParticleSystem.SizeOverLifetimeModule") {
    type.Field("enabled", &ParticleSystem::SizeOverLifetimeModule::enabled);
    type.Field("size", &ParticleSystem::SizeOverLifetimeModule::size);
}

ENGINE_REFLECT(ParticleSystem, "engine.ParticleSystem") {
    type.Base<Renderer>();
    type.Field("main", &ParticleSystem::main);
    type.Field("emission", &ParticleSystem::emission);
    type.Field("shape", &ParticleSystem::shape);
    type.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    type.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    using Action = void (ParticleSystem::*)();
    // The casts pick the overloads without arguments, which act on the children too. Emit has a
    // single form and needs none.
    type.Method("Play", static_cast<Action>(&ParticleSystem::Play));
    type.Method("Stop", static_cast<Action>(&ParticleSystem::Stop));
    type.Method("Pause", static_cast<Action>(&ParticleSystem::Pause));
    type.Method("Clear", static_cast<Action>(&ParticleSystem::Clear));
    type.Method("Emit", &ParticleSystem::Emit);
}

}  // namespace engine

namespace engine::reflect {

// A single number sets both ends, so 3 evaluates to 3 whatever the random value; [1, 3] gives 2 at
// 0.5. The pair is not sorted, and other shapes throw.
void Codec<ParticleSystem::MinMaxCurve>::Read(const nlohmann::json& value, ParticleSystem::MinMaxCurve& out,
                                              ReadContext&) {
    if (value.is_number()) {
        out = ParticleSystem::MinMaxCurve(value.get<float>());
    } else if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number()) {
        out = ParticleSystem::MinMaxCurve(value[0].get<float>(), value[1].get<float>());
    } else {
        throw FieldError("expected a number or [min, max]");
    }
}

void Codec<ParticleSystem::MinMaxGradient>::Read(const nlohmann::json& value,
                                                 ParticleSystem::MinMaxGradient& out, ReadContext& context) {
    // [r, g, b, a] of numbers is one colour; a list of two colours is a random pair.
    if (value.is_array() && value.size() == 2 && !value[0].is_number()) {
        Color a, b;
        Codec<Color>::Read(value[0], a, context);
        Codec<Color>::Read(value[1], b, context);
        out = ParticleSystem::MinMaxGradient(a, b);
        return;
    }
    // Whatever is not a pair goes to the colour codec, which decides whether the form is valid.
    Color c;
    Codec<Color>::Read(value, c, context);
    out = ParticleSystem::MinMaxGradient(c);
}

}  // namespace engine::reflect
