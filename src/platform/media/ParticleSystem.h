#pragma once
// A small data-driven particle system that draws in its node's units (canvas
// units in a canvas). Each system owns a fixed pool of particles sized by
// maxParticles, so a running effect allocates nothing per frame. The
// simulation is a pure function of the settings, the seed and the frame
// times it is given.
//
//   <ParticleSystem texture="Textures/FX/spark" blend="additive" loop="1"
//                   duration="2" rate="20" life="0.8 1.4" speed="120 220"
//                   angle="90" spread="25" gravity="0 -40" size="18 30">
//     <SizeOverLife><Key t="0" v="0.5"/><Key t="1" v="0"/></SizeOverLife>
//     <ColorOverLife><Key t="0" c="#ffd27a00"/><Key t="0.1" c="#ffd27a"/>
//                    <Key t="1" c="#e2452b00"/></ColorOverLife>
//     <Burst time="0" count="10"/>
//   </ParticleSystem>
//
// The attributes are listed in src/platform/media/README.md.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Texture;

// A value over a particle's life: keyframes (t in 0..1, value), linearly
// interpolated; no keys means a constant 1.
struct ParticleCurve {
    std::vector<std::pair<float, float>> keys;
    float Evaluate(float t) const;
};

// A colour over a particle's life, alpha included; no keys means white.
struct ParticleGradient {
    std::vector<std::pair<float, Color>> keys;
    Color Evaluate(float t) const;
};

// `count` particles at `time` seconds into each cycle, repeated `cycles`
// times `interval` seconds apart.
struct ParticleBurst {
    float time = 0;
    int count = 0;
    int cycles = 1;
    float interval = 0;
};

// A random value between min and max (equal for a constant).
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleShape { Point, Circle, Box, Line };
enum class ParticleSpace { Local, World };

struct ParticleSettings {
    // Timing.
    float duration = 1;        // one cycle, seconds
    bool loop = true;          // cycles forever; else one cycle, then the tail
    bool prewarm = false;      // a looping system starts as if it ran a cycle
    float startDelay = 0;
    bool playOnAwake = true;
    int maxParticles = 100;    // pool size; emission beyond it is dropped

    // Emission.
    float rate = 10;           // particles per second
    std::vector<ParticleBurst> bursts;

    // Where particles are born (local units, around the node's origin).
    ParticleShape shape = ParticleShape::Point;
    Vec2 offset{0, 0};         // centre of the shape
    float radius = 0;          // circle
    Vec2 boxSize{0, 0};        // box: width, height
    float length = 0;          // line along x, centred
    bool edge = false;         // circle and box: on the outline only
    bool radial = false;       // circle: move outward from the centre

    // Motion.
    float angle = 90;          // direction in degrees, 0 = +x, 90 = up
    float spread = 0;          // half-angle of the cone, degrees
    FloatRange life{1};
    FloatRange speed{100};
    Vec2 gravity{0, 0};        // constant force, units/s^2
    float drag = 0;            // per second: v *= exp(-drag * dt)
    float wobble = 0;          // sideways sway amplitude, units/s
    float wobbleFrequency = 2; // sways per second
    ParticleSpace space = ParticleSpace::Local;

    // Look.
    FloatRange size{20};       // the sprite's longer side at birth
    ParticleCurve sizeOverLife;
    FloatRange rotation{0};    // degrees at birth
    FloatRange angularVelocity{0};  // degrees per second
    bool alignToVelocity = false;   // the sprite's long axis follows the motion
    Color startColorA = Color::White();
    Color startColorB = Color::White();  // birth colour: between A and B
    ParticleGradient colorOverLife;
    std::string texture;       // resource path, e.g. "Textures/FX/spark"
    // Non-zero: particles are flat rectangles of this size (times the size
    // curve) instead of sprites, for washes of light over a whole view.
    Vec2 fillSize{0, 0};
    bool additive = false;

    uint32_t seed = 1;
};

class ParticleSystem : public Graphic {
public:
    struct Particle {
        Vec2 position;       // local or world, as the settings say
        Vec2 velocity;
        float age = 0;
        float life = 1;
        float size = 1;
        float rotation = 0;
        float angularVelocity = 0;
        float wobblePhase = 0;
        Color color;
    };

    ParticleSystem();

    // Replaces the settings and sizes the pool; running particles are cleared.
    void SetSettings(const ParticleSettings& s);
    const ParticleSettings& settings() const { return settings_; }
    // The texture; loaded from settings().texture on first draw otherwise.
    void SetTexture(std::shared_ptr<Texture> tex) { texture_ = std::move(tex); }

    // With children: every particle system in the subtree follows.
    void Play(bool withChildren = true);
    // Stops emitting; living particles run out their lives.
    void Stop(bool withChildren = true);
    // Removes every living particle.
    void Clear(bool withChildren = true);
    // Emitting, or a finished cycle's particles still alive.
    bool IsPlaying(bool withChildren = true) const;
    // Not playing and no particle alive.
    bool IsStopped(bool withChildren = true) const;
    // Playing or any particle alive.
    bool IsAlive(bool withChildren = true) const;

    // Emits count particles now (within the pool).
    void Emit(int count);
    // Advances by dt seconds (Update does this with the scaled frame time).
    void Simulate(float dt);

    int particleCount() const { return alive_; }
    int poolSize() const { return static_cast<int>(pool_.size()); }
    const Particle& particle(int i) const { return pool_[static_cast<size_t>(i)]; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    void Start() override;
    void Update() override;
    void Draw(DrawContext& ctx) override;
    // Particles fly from the emitter wherever their speed takes them.
    bool DrawsFarOutside() const override { return true; }

private:
    enum class State { Stopped, Playing };
    bool SelfPlaying() const { return state_ == State::Playing; }
    void PlaySelf();
    void StopSelf() { state_ = State::Stopped; }
    void ClearSelf() { alive_ = 0; }
    void RefreshChildren();
    template <class Fn>
    bool AnyInGroup(bool withChildren, Fn fn) const;
    void Step(float dt);
    void DrawFills(DrawContext& ctx);
    void EmitOne(const Affine2D& toWorld, float frac);
    float RandomValue();
    float RandomIn(FloatRange r);
    Affine2D NodeToWorld() const;

    ParticleSettings settings_;
    std::vector<Particle> pool_;
    int alive_ = 0;
    State state_ = State::Stopped;
    float time_ = 0;            // seconds into the cycle
    float delayLeft_ = 0;
    bool emissionDone_ = false; // a one-shot cycle has ended
    float emitCarry_ = 0;       // fractional particles owed by the rate
    std::vector<int> burstFired_;  // cycles fired per burst, this cycle
    uint64_t rng_ = 1;
    bool playedOnce_ = false;
    std::vector<Ref<ParticleSystem>> children_;
    std::shared_ptr<Texture> texture_;
    bool textureTried_ = false;
};

// Reads a <ParticleSystem> element into settings; unknown values log a line
// and keep their defaults. Exposed for tools and tests.
ParticleSettings ReadParticleSettings(const pugi::xml_node& e, const std::string& source);

// Registers the "ParticleSystem" template reader (also done at load time).
void RegisterParticleTemplateReaders();

}  // namespace platform
