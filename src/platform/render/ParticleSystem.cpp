/*
 * Runs a particle emitter on the CPU. Update passes the frame time to Simulate, which ages and
 * moves the live particles, drops the expired ones and then, while playing, walks the emission
 * clock and calls Emit, which spawns up to the cap. Awake must seed the generator before anything
 * spawns.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace platform {
namespace {
uint32_t gNextSeed = 0x9E3779B9u;
constexpr float kGravity = 9.81f;
}  // namespace

void ParticleSystem::Awake() {
    gNextSeed = gNextSeed * 1664525u + 1013904223u;
    // A xorshift generator never leaves zero, so the low bit is forced on to keep the state
    // nonzero.
    rng_ = gNextSeed | 1u;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0.0f;
    emitDebt_ = 0.0f;
    // This is the first cycle's burst; Simulate fires the later ones when a loop restarts.
    // Particles left from an earlier run stay and count toward maxParticles.
    Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::StopAndClear() {
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::Emit(int32_t count) {
    for (int32_t i = 0; i < count && static_cast<int32_t>(particles_.size()) < maxParticles; ++i) SpawnOne();
}

void ParticleSystem::Update() { Simulate(engine().time().deltaTime); }

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so this step's gravity already affects this step's
        // move.
        p.velocity.y -= kGravity * gravityModifier * dt;
        p.position += p.velocity * dt;
        // Alpha follows the current startColor, not the colour at spawn: at age 0.5 of lifetime 1
        // it is half of startColor.a.
        if (fadeOut && p.lifetime > 0.0f) p.color.a = startColor.a * std::max(0.0f, 1.0f - p.age / p.lifetime);
    }
    // Removing the dead before emitting frees their places under maxParticles for this same step.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;

    const float cycle = std::max(duration, 1e-3f);
    float remaining = dt;
    // Walk cycle boundaries one at a time so a looping system re-bursts at each restart.
    while (playing_ && remaining > 0.0f) {
        // Stops at the cycle's end: with duration 1, time_ 0.9 and dt 0.3, the first step is 0.1,
        // then the loop restarts and runs the other 0.2.
        const float step = std::min(remaining, cycle - time_);
        // Carries the fraction of a particle between frames. At rate 10 and dt 0.016 the debt
        // grows by 0.16, so the seventh frame reaches 1.12, emits one and keeps 0.12.
        emitDebt_ += std::max(0.0f, emissionRate) * step;
        const int32_t n = static_cast<int32_t>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
        time_ += step;
        remaining -= step;
        // The small tolerance counts a cycle as finished when rounding leaves time_ just short of
        // it.
        if (time_ >= cycle - 1e-6f) {
            if (loop) {
                time_ = 0.0f;
                Emit(burstCount);
            } else {
                time_ = cycle;
                playing_ = false;
            }
        }
    }
}

float ParticleSystem::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and cannot round up to 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::SpawnOne() {
    const Transform& t = *transform();
    // A direction inside the cone about +Z, then into world space.
    const float cosMax = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
    // Picking z evenly between cosMax and 1 spreads directions evenly over the cone's solid angle;
    // picking the angle evenly would crowd them near the axis.
    const float z = 1.0f - Random01() * (1.0f - cosMax);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const float phi = Random01() * glm::two_pi<float>();
    const glm::vec3 dir = t.rotation() * glm::vec3(r * std::cos(phi), r * std::sin(phi), z);
    Particle p;
    p.position = t.position();
    p.velocity = dir * startSpeed;
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Describe(FieldList<ParticleSystem>& f) {
    f.Add("duration", &ParticleSystem::duration)
        .Add("loop", &ParticleSystem::loop)
        .Add("playOnAwake", &ParticleSystem::playOnAwake)
        .Add("startColor", &ParticleSystem::startColor)
        .Add("startSize", &ParticleSystem::startSize)
        .Add("startSpeed", &ParticleSystem::startSpeed)
        .Add("startLifetime", &ParticleSystem::startLifetime)
        .Add("emissionRate", &ParticleSystem::emissionRate)
        .Add("burstCount", &ParticleSystem::burstCount)
        .Add("maxParticles", &ParticleSystem::maxParticles)
        .Add("spreadAngle", &ParticleSystem::spreadAngle)
        .Add("gravityModifier", &ParticleSystem::gravityModifier)
        .Add("fadeOut", &ParticleSystem::fadeOut)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("StopAndClear", &ParticleSystem::StopAndClear);
}

}  // namespace platform
