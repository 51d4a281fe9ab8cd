#pragma once
// A simple particle emitter: while playing it emits burstCount particles at the start of each cycle and
// emissionRate particles per second, each flying out along the object's forward axis within
// spreadAngle, and simulates them (velocity, gravity, lifetime) in world space. The renderer draws each
// live particle as a camera-facing billboard of its size and colour.
//
// A non-looping system stops emitting once its duration has passed (isPlaying() turns false); particles
// already out live their lifetime (isAlive() stays true until they are gone). Cosmetic randomness comes
// from the system's own generator, so effects never shift the game's seeded random sequence.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/FieldCodec.h"
#include "platform/scene/Component.h"

namespace platform {

template <class C> class FieldList;

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color;
};

class ParticleSystem final : public Component {
public:
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true;  // plays whenever the object becomes active
    Color startColor;
    float startSize = 0.2f;
    float startSpeed = 5.0f;
    float startLifetime = 1.0f;
    float emissionRate = 10.0f;  // particles per second while playing
    int32_t burstCount = 0;      // particles at the start of each cycle
    int32_t maxParticles = 500;
    float spreadAngle = 25.0f;  // half-angle of the emission cone, degrees
    float gravityModifier = 0.0f;
    bool fadeOut = true;  // colour alpha goes to 0 over each particle's lifetime

    // Starts from the beginning unless already playing.
    void Play();
    // Stops emitting; live particles finish their lifetime.
    void Stop();
    // Stops and removes every particle at once.
    void StopAndClear();
    // Emits count particles now, playing or not.
    void Emit(int32_t count);

    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the system by dt seconds (Update does this with the frame time).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static void Describe(FieldList<ParticleSystem>& f);

private:
    float Random01();
    void SpawnOne();

    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    bool playing_ = false;
    uint32_t rng_ = 0;
};

}  // namespace platform
