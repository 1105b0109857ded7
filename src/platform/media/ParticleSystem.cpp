/*
 * Simulates particles on the CPU, draws them through a DrawContext and builds their settings from
 * XML templates. Update hands the frame time to Simulate, which cuts it into steps; a step first
 * ages and moves the living particles, then adds new ones. The living particles fill the front of
 * pool_, indices 0 to alive_ - 1, and births, deaths and drawing all rely on that. SetSettings
 * sizes both the pool and the burst counters that the steps index, so settings may change only
 * through it. The template reader at the end parses an element, adds the component and passes the
 * settings in.
 */
#include "platform/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/Texture.h"
#include "platform/resources/Assets.h"
#include "platform/resources/Template.h"

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
// Upper limit for the pool and, in the template reader, for the count of one burst.
constexpr int kMaxPool = 20000;
// Long steps (a prewarm, a hitch) are cut into pieces no longer than this.
constexpr float kMaxStep = 1.0f / 30.0f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

Color LerpColor(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Finds the keys around t in a list sorted by time and interpolates.
template <class V, class LerpFn>
V EvaluateKeys(const std::vector<std::pair<float, V>>& keys, float t, V none, LerpFn lerp) {
    // Without keys the caller's neutral value comes back, 1 for a curve and white for a gradient,
    // so multiplying by it changes nothing.
    if (keys.empty()) return none;
    if (t <= keys.front().first) return keys.front().second;
    // Times outside the keys hold the nearest end value. Inside, the first key at or after t
    // closes the segment: with keys (0, 0.5) and (1, 0), t = 0.25 gives f = 0.25 and the value
    // 0.375. The keys must be sorted for this search to work.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].first) {
            float span = keys[i].first - keys[i - 1].first;
            float f = span > 0 ? (t - keys[i - 1].first) / span : 1;
            return lerp(keys[i - 1].second, keys[i].second, f);
        }
    }
    return keys.back().second;
}
}  // namespace

float ParticleCurve::Evaluate(float t) const { return EvaluateKeys(keys, t, 1.0f, Lerp); }

Color ParticleGradient::Evaluate(float t) const { return EvaluateKeys(keys, t, Color::White(), LerpColor); }

// ---- ParticleSystem ----

ParticleSystem::ParticleSystem() {
    raycastTarget = false;
    // Runs the defaults through SetSettings so that the pool and burst counters match settings_
    // from the start.
    SetSettings(settings_);
}

// Drops the texture as well, so a SetTexture call has to come after this one. state_ and time_
// keep their values: a playing system goes on playing, with an empty pool.
void ParticleSystem::SetSettings(const ParticleSettings& s) {
    settings_ = s;
    if (settings_.maxParticles < 0 || settings_.maxParticles > kMaxPool) {
        Log::Warning("ParticleSystem maxParticles out of range : " + std::to_string(settings_.maxParticles));
        settings_.maxParticles = std::clamp(settings_.maxParticles, 0, kMaxPool);
    }
    pool_.assign(static_cast<size_t>(settings_.maxParticles), Particle{});
    // Step reads burstFired_ with the index of each burst, so the two lists must have the same
    // length.
    burstFired_.assign(settings_.bursts.size(), 0);
    alive_ = 0;
    // Restarting the generator makes the same settings and the same steps give the same particles.
    rng_ = settings_.seed;
    texture_.reset();
    textureTried_ = false;
}

float ParticleSystem::RandomValue() {
    // splitmix64, the generator's own so effects never draw from the game's.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits divided by 2^24 fit a float's precision exactly, so the result is at least 0
    // and stays below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// A constant range takes no number from the generator. Turning a constant into a real range
// therefore shifts all later random values of the effect.
float ParticleSystem::RandomIn(FloatRange r) { return r.min == r.max ? r.min : Lerp(r.min, r.max, RandomValue()); }

// Rebuilds the list of systems below this node, leaving out this one so that group calls do not
// handle it twice. Only Start and Play with children call it; Stop, Clear and the queries use the
// list as it was then.
void ParticleSystem::RefreshChildren() {
    children_.clear();
    if (!gameObject()) return;
    for (auto& ps : object().GetComponentsInChildren<ParticleSystem>(true))
        if (ps.Get() != this) children_.push_back(ps);
}

// Asks this system first, then the listed children, and ends at the first yes. References that no
// longer hold a system are skipped.
template <class Fn>
bool ParticleSystem::AnyInGroup(bool withChildren, Fn fn) const {
    if (fn(*this)) return true;
    if (withChildren)
        for (const auto& c : children_)
            if (c && fn(*c)) return true;
    return false;
}

// Restarts the cycle of a stopped system; one that is already playing is left alone. Particles
// still alive from an earlier run stay in the pool and live on beside the new ones.
void ParticleSystem::PlaySelf() {
    playedOnce_ = true;
    if (state_ == State::Playing) return;
    state_ = State::Playing;
    time_ = 0;
    delayLeft_ = settings_.startDelay;
    emissionDone_ = false;
    emitCarry_ = 0;
    std::fill(burstFired_.begin(), burstFired_.end(), 0);
    // Has to come last: Simulate emits only in the Playing state and needs the counters above
    // reset. A start delay is used up inside this simulated time.
    if (settings_.prewarm && settings_.loop) Simulate(settings_.duration);
}

void ParticleSystem::Play(bool withChildren) {
    PlaySelf();
    if (!withChildren) return;
    RefreshChildren();
    // The list already holds the whole subtree, so each child plays only itself.
    for (auto& c : children_)
        if (c) c->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren) {
    StopSelf();
    if (withChildren)
        for (auto& c : children_)
            if (c) c->StopSelf();
}

void ParticleSystem::Clear(bool withChildren) {
    ClearSelf();
    if (withChildren)
        for (auto& c : children_)
            if (c) c->ClearSelf();
}

bool ParticleSystem::IsPlaying(bool withChildren) const {
    return AnyInGroup(withChildren, [](const ParticleSystem& p) { return p.SelfPlaying(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    return AnyInGroup(withChildren, [](const ParticleSystem& p) { return p.SelfPlaying() || p.alive_ > 0; });
}

// A system that no longer emits does not count as stopped while particles are still in flight.
bool ParticleSystem::IsStopped(bool withChildren) const { return !IsAlive(withChildren); }

// Walks from this node up to the root, putting each parent's transform in front of the product so
// far. A point is thus scaled, rotated and moved by its own node first and by the root last.
Affine2D ParticleSystem::NodeToWorld() const {
    Affine2D m;
    for (const Object* o = &object(); o; o = o->parent()) {
        const Transform& t = o->transform();
        Affine2D local = Affine2D::Translate(t.localPosition.x, t.localPosition.y) *
                         Affine2D::RotateDegrees(t.localEulerAngles.z) *
                         Affine2D::Scale(t.localScale.x, t.localScale.y);
        m = local * m;
    }
    return m;
}

// Works in any state, since only the emission part of Step depends on playing. The transform is
// computed once for the whole batch.
void ParticleSystem::Emit(int count) {
    Affine2D toWorld = settings_.space == ParticleSpace::World && gameObject() ? NodeToWorld() : Affine2D();
    for (int i = 0; i < count; ++i) EmitOne(toWorld, 0);
}

// Takes the first free place in the pool, or does nothing when the pool is full. preAge is how
// many seconds ago within the step the particle was born. The random draws happen in a fixed
// order, so moving one changes what every seed looks like.
void ParticleSystem::EmitOne(const Affine2D& toWorld, float preAge) {
    if (alive_ >= static_cast<int>(pool_.size())) return;
    const ParticleSettings& s = settings_;
    Particle& p = pool_[static_cast<size_t>(alive_++)];
    Vec2 pos{0, 0};
    float dirDeg = s.angle + (RandomValue() * 2 - 1) * s.spread;
    switch (s.shape) {
        case ParticleShape::Point:
            break;
        case ParticleShape::Circle: {
            float a = RandomValue() * 2 * kPi;
            // The square root spreads births evenly over the area: a random value of 0.25 gives
            // half the radius, and the inner half-radius disc is a quarter of the circle.
            float r = s.edge ? s.radius : s.radius * std::sqrt(RandomValue());
            pos = {std::cos(a) * r, std::sin(a) * r};
            // Replaces the settings' angle with the direction from the centre to the birth point;
            // spread still applies around it.
            if (s.radial) dirDeg = a / kDegToRad + (RandomValue() * 2 - 1) * s.spread;
            break;
        }
        case ParticleShape::Box: {
            float w = s.boxSize.x, h = s.boxSize.y;
            if (s.edge && w + h > 0) {
                // Picks a distance along the outline and finds its side, so longer sides get more
                // births. With w = 4 and h = 2 the outline is 12 long: d = 5 lies on the right
                // side at (2, 0), d = 7 on the side at y = h / 2, at (-1, 1).
                float d = RandomValue() * 2 * (w + h);
                if (d < w) pos = {d - w / 2, -h / 2};
                else if (d < w + h) pos = {w / 2, d - w - h / 2};
                else if (d < 2 * w + h) pos = {d - w - h - w / 2, h / 2};
                else pos = {-w / 2, d - 2 * w - h - h / 2};
            } else {
                pos = {(RandomValue() - 0.5f) * w, (RandomValue() - 0.5f) * h};
            }
            break;
        }
        case ParticleShape::Line:
            pos = {(RandomValue() - 0.5f) * s.length, 0};
            break;
    }
    pos = pos + s.offset;
    float speed = RandomIn(s.speed);
    Vec2 vel{std::cos(dirDeg * kDegToRad) * speed, std::sin(dirDeg * kDegToRad) * speed};
    // World particles are converted once, at birth, so a node that moves later leaves them behind.
    // The velocity takes only the linear part of the matrix; the translation would otherwise be
    // added to the speed.
    if (s.space == ParticleSpace::World) {
        pos = toWorld.Apply(pos);
        vel = {toWorld.a * vel.x + toWorld.c * vel.y, toWorld.b * vel.x + toWorld.d * vel.y};
    }
    // Moves the particle to where it would be after preAge seconds, without gravity or drag.
    p.position = pos + vel * preAge;
    p.velocity = vel;
    p.age = preAge;
    // The lower bound keeps age / life, which the drawing code computes, from dividing by zero.
    p.life = std::max(0.001f, RandomIn(s.life));
    p.size = RandomIn(s.size);
    p.rotation = RandomIn(s.rotation);
    p.angularVelocity = RandomIn(s.angularVelocity);
    p.wobblePhase = RandomValue() * 2 * kPi;
    p.color = LerpColor(s.startColorA, s.startColorB, RandomValue());
}

// A step of 0.05 s runs as one piece of 1/30 s and a second of about 1/60 s. Zero or negative time
// does nothing.
void ParticleSystem::Simulate(float dt) {
    while (dt > 0) {
        float step = std::min(dt, kMaxStep);
        Step(step);
        dt -= step;
    }
}

void ParticleSystem::Step(float dt) {
    const ParticleSettings& s = settings_;
    // Age and move the living; the dead swap with the last living one.
    float dragFactor = s.drag > 0 ? std::exp(-s.drag * dt) : 1;
    float wobbleW = 2 * kPi * s.wobbleFrequency;
    // i advances only when the particle survives. After a death the last living particle sits at i
    // and has not been updated yet, so the same index is visited again.
    for (int i = 0; i < alive_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.life) {
            p = pool_[static_cast<size_t>(--alive_)];
            continue;
        }
        // The new velocity is used for the move, so gravity and drag already act within this step.
        p.velocity = (p.velocity + s.gravity * dt) * dragFactor;
        p.position = p.position + p.velocity * dt;
        if (s.wobble != 0) p.position.x += s.wobble * std::sin(wobbleW * p.age + p.wobblePhase) * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }

    // Stopped systems end here: their particles age and move above, but none are born.
    if (state_ != State::Playing) return;
    if (!emissionDone_) {
        if (delayLeft_ > 0) {
            delayLeft_ -= dt;
            if (delayLeft_ > 0) return;
            // Only the time left after the delay emits: with 0.01 s of delay and a 0.03 s step,
            // births cover the last 0.02 s.
            dt = -delayLeft_;
            delayLeft_ = 0;
        }
        Affine2D toWorld = s.space == ParticleSpace::World && gameObject() ? NodeToWorld() : Affine2D();
        float t1 = time_ + dt;
        emitCarry_ += s.rate * dt;
        // Whole births happen now and the fraction waits. At 10 per second and 1/60 s steps about
        // 0.17 is added each time, so one particle is born roughly every sixth step.
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        // Spread the frame's births over the frame so streams stay even.
        // Births past the pool's free places would be dropped one by one
        // (a rate from a damaged template asks for thousands a frame).
        const int room = std::min(n, static_cast<int>(pool_.size()) - alive_);
        // Ages are the middles of n equal slices: n = 2 and dt = 0.02 give 0.005 and 0.015. The
        // divisor stays n even when the pool has less room. With n = 0 the loop does not run, so
        // nothing is divided by zero.
        for (int k = 0; k < room; ++k) EmitOne(toWorld, dt * (static_cast<float>(k) + 0.5f) / static_cast<float>(n));
        for (size_t b = 0; b < s.bursts.size(); ++b) {
            const ParticleBurst& burst = s.bursts[b];
            // Fires every repeat whose time has been passed, several in one step if need be. There
            // is no lower time limit, only the counter, so a repeat falling between the cycle's
            // start and time_ after a wrap still fires in the next step. Repeats at or after the
            // duration are left out.
            while (burstFired_[b] < burst.cycles && burst.time + burstFired_[b] * burst.interval < t1 &&
                   burst.time + burstFired_[b] * burst.interval < s.duration) {
                for (int k = 0; k < burst.count; ++k) EmitOne(toWorld, 0);
                ++burstFired_[b];
            }
        }
        time_ = t1;
        if (time_ >= s.duration) {
            if (s.loop && s.duration > 0) {
                // Keeps the overshoot so that loops do not drift: a 2 s cycle reaching 2.01 goes
                // on from 0.01. Clearing the counters lets the bursts fire again.
                time_ = std::fmod(time_, s.duration);
                std::fill(burstFired_.begin(), burstFired_.end(), 0);
            } else {
                time_ = s.duration;
                emissionDone_ = true;
            }
        }
    }
    // A finished one-shot plays on until its last particle is gone.
    if (emissionDone_ && alive_ == 0) state_ = State::Stopped;
}

void ParticleSystem::Start() {
    RefreshChildren();
    // playedOnce_ keeps a system that code has already played, and perhaps stopped, from being
    // started again here. Children are not played, as each has its own Start.
    if (settings_.playOnAwake && !playedOnce_) PlaySelf();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

// Uses fillSize times the size curve; a particle's own size and rotation have no effect here.
void ParticleSystem::DrawFills(DrawContext& ctx) {
    bool world = settings_.space == ParticleSpace::World;
    // Drawing takes node units, so world particles go back through the inverse of the node's
    // present transform.
    Affine2D fromWorld = world ? NodeToWorld().Inverse() : Affine2D();
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = pool_[static_cast<size_t>(i)];
        float t = p.age / p.life;
        float k = settings_.sizeOverLife.Evaluate(t);
        Color c = Multiply(Multiply(p.color, settings_.colorOverLife.Evaluate(t)), color);
        if (k <= 0 || c.a <= 0) continue;
        Vec2 pos = world ? fromWorld.Apply(p.position) : p.position;
        Vec2 size = settings_.fillSize * k;
        ctx.FillRect({pos.x - size.x / 2, pos.y - size.y / 2, size.x, size.y}, c);
    }
}

void ParticleSystem::Draw(DrawContext& ctx) {
    if (alive_ == 0) return;
    if (settings_.fillSize.x > 0 && settings_.fillSize.y > 0) {
        DrawFills(ctx);
        return;
    }
    if (!texture_ && !textureTried_) {
        // Set before loading so that a missing texture costs one attempt and one warning, not one
        // per frame. SetSettings clears it again.
        textureTried_ = true;
        if (!settings_.texture.empty()) texture_ = Assets::Main().LoadTexture(settings_.texture);
        if (!texture_) Log::Warning("ParticleSystem " + object().name() + " : no texture " + settings_.texture);
    }
    if (!texture_) return;
    float tw = static_cast<float>(std::max(1, texture_->width()));
    float th = static_cast<float>(std::max(1, texture_->height()));
    float longer = std::max(tw, th);
    // Scales the longer side to the particle's size: a 64 x 32 texture at size 20 is drawn 20 x
    // 10.
    Vec2 aspect{tw / longer, th / longer};
    bool world = settings_.space == ParticleSpace::World;
    Affine2D fromWorld = world ? NodeToWorld().Inverse() : Affine2D();
    SDL_BlendMode blend = settings_.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = pool_[static_cast<size_t>(i)];
        float t = p.age / p.life;
        float size = p.size * settings_.sizeOverLife.Evaluate(t);
        if (size <= 0) continue;
        Color c = Multiply(Multiply(p.color, settings_.colorOverLife.Evaluate(t)), color);
        if (c.a <= 0) continue;
        Vec2 pos = world ? fromWorld.Apply(p.position) : p.position;
        float rot = p.rotation;
        if (settings_.alignToVelocity) {
            Vec2 v = p.velocity;
            // Directions take only the linear part of the inverse, as at birth.
            if (world) v = {fromWorld.a * v.x + fromWorld.c * v.y, fromWorld.b * v.x + fromWorld.d * v.y};
            // The motion's angle replaces the particle's rotation. A particle at rest has no
            // direction and keeps its rotation.
            if (v.x != 0 || v.y != 0) rot = std::atan2(v.y, v.x) / kDegToRad + 90;
        }
        ctx.DrawSprite(*texture_, pos, {size * aspect.x, size * aspect.y}, rot, c, blend);
    }
}

// ---- template reader ----

namespace {
// Bounds no hand-made effect comes near. A damaged file gets them instead of
// a prewarm that never ends or a birth count past what an int holds.
constexpr float kMaxSeconds = 120.0f;
// With steps of at most 1/30 s this allows about 3333 births per step.
constexpr float kMaxRate = 100000.0f;  // births per second
constexpr int kMaxBurstCycles = 1000;

// 0 for NaN and below.
float Bounded(float value, float max) { return value > 0 ? std::min(value, max) : 0.0f; }

// A missing attribute keeps the default. Values in the wrong order are swapped, so min never
// exceeds max.
FloatRange RangeOf(const pugi::xml_node& e, const char* name, FloatRange def) {
    if (!e.attribute(name)) return def;
    Vec2 v = Attr::Vec2Of(e, name, {def.min, def.max});
    return {std::min(v.x, v.y), std::max(v.x, v.y)};
}

template <class V, class ReadFn>
void ReadKeys(const pugi::xml_node& parent, std::vector<std::pair<float, V>>& keys, ReadFn read) {
    for (pugi::xml_node k : parent.children("Key")) keys.emplace_back(std::clamp(Attr::Float(k, "t", 0), 0.0f, 1.0f), read(k));
    // EvaluateKeys needs this order. A stable sort leaves keys of equal time in file order, so two
    // of them can make a sudden jump from the first value to the second.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}
}  // namespace

ParticleSettings ReadParticleSettings(const pugi::xml_node& e, const std::string& source) {
    ParticleSettings s;
    auto bad = [&](const char* what, const std::string& value) {
        Log::Warning("Template " + source + " : ParticleSystem " + what + " \"" + value + "\" is not known");
    };
    s.duration = Bounded(Attr::Float(e, "duration", s.duration), kMaxSeconds);
    s.loop = Attr::Bool(e, "loop", s.loop);
    s.prewarm = Attr::Bool(e, "prewarm", s.prewarm);
    s.startDelay = Bounded(Attr::Float(e, "delay", s.startDelay), kMaxSeconds);
    s.playOnAwake = Attr::Bool(e, "playOnAwake", s.playOnAwake);
    // Not limited here; SetSettings clamps it to the pool limit and logs a warning.
    s.maxParticles = Attr::Int(e, "max", s.maxParticles);
    s.rate = Bounded(Attr::Float(e, "rate", s.rate), kMaxRate);

    std::string shape = Attr::Str(e, "shape", "point");
    if (shape == "point") s.shape = ParticleShape::Point;
    else if (shape == "circle") s.shape = ParticleShape::Circle;
    else if (shape == "box") s.shape = ParticleShape::Box;
    else if (shape == "line") s.shape = ParticleShape::Line;
    else bad("shape", shape);
    s.offset = Attr::Vec2Of(e, "offset", s.offset);
    s.radius = Attr::Float(e, "radius", s.radius);
    s.boxSize = Attr::Vec2Of(e, "box", s.boxSize);
    s.length = Attr::Float(e, "length", s.length);
    s.edge = Attr::Bool(e, "edge", s.edge);
    s.radial = Attr::Bool(e, "radial", s.radial);

    s.angle = Attr::Float(e, "angle", s.angle);
    s.spread = Attr::Float(e, "spread", s.spread);
    s.life = RangeOf(e, "life", s.life);
    s.speed = RangeOf(e, "speed", s.speed);
    s.gravity = Attr::Vec2Of(e, "gravity", s.gravity);
    s.drag = std::max(0.0f, Attr::Float(e, "drag", s.drag));
    s.wobble = Attr::Float(e, "wobble", s.wobble);
    s.wobbleFrequency = Attr::Float(e, "wobbleFreq", s.wobbleFrequency);
    std::string space = Attr::Str(e, "space", "local");
    if (space == "world") s.space = ParticleSpace::World;
    else if (space != "local") bad("space", space);

    s.size = RangeOf(e, "size", s.size);
    s.rotation = RangeOf(e, "rotation", s.rotation);
    s.angularVelocity = RangeOf(e, "spin", s.angularVelocity);
    s.alignToVelocity = Attr::Bool(e, "align", s.alignToVelocity);
    s.startColorA = Attr::ColorOf(e, "color", s.startColorA);
    // Falls back to the first colour just read, so an element with only "color" gives one birth
    // colour instead of a mix with white.
    s.startColorB = Attr::ColorOf(e, "color2", s.startColorA);
    s.texture = Attr::Str(e, "texture", s.texture);
    s.fillSize = Attr::Vec2Of(e, "fill", s.fillSize);
    std::string blend = Attr::Str(e, "blend", "alpha");
    if (blend == "additive" || blend == "add") s.additive = true;
    else if (blend != "alpha") bad("blend", blend);
    s.seed = static_cast<uint32_t>(e.attribute("seed").as_uint(s.seed));

    if (pugi::xml_node n = e.child("SizeOverLife"))
        ReadKeys(n, s.sizeOverLife.keys, [](const pugi::xml_node& k) { return Attr::Float(k, "v", 1); });
    if (pugi::xml_node n = e.child("ColorOverLife"))
        ReadKeys(n, s.colorOverLife.keys, [](const pugi::xml_node& k) { return Attr::ColorOf(k, "c"); });
    for (pugi::xml_node b : e.children("Burst")) {
        ParticleBurst burst;
        burst.time = Bounded(Attr::Float(b, "time", 0), kMaxSeconds);
        burst.count = std::clamp(Attr::Int(b, "count", 0), 0, kMaxPool);
        // At least one cycle, so a burst without the attribute fires once. The upper limit bounds
        // the loop in Step when the interval is 0 and all repeats fall due together.
        burst.cycles = std::clamp(Attr::Int(b, "cycles", 1), 1, kMaxBurstCycles);
        burst.interval = Bounded(Attr::Float(b, "interval", 0), kMaxSeconds);
        s.bursts.push_back(burst);
    }
    return s;
}

void RegisterParticleTemplateReaders() {
    Template::RegisterReader("ParticleSystem", [](Object& obj, const pugi::xml_node& e, TemplateBuild& build) {
        Ref<ParticleSystem> ps = obj.AddComponent<ParticleSystem>();
        ps->SetSettings(ReadParticleSettings(e, build.source()));
        ps->color = Attr::ColorOf(e, "tint", ps->color);
        return true;
    });
}

namespace {
// Initialising this constant runs the registration at load time; the bool exists only to give the
// call a place.
const bool registered = (RegisterParticleTemplateReaders(), true);
}

}  // namespace platform
