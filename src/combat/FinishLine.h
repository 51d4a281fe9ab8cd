#pragma once
// The confetti of the finish. Finish detection calls PlayConfettiParticles when the squad reaches the end
// of the road: the line's collider goes off, every confetti effect starts and the fireworks sound plays.
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class ParticleSystem;
class Collider;
}  // namespace platform

namespace game {

class FinishLine final : public platform::Component {
public:
    std::vector<platform::Handle<platform::ParticleSystem>> confettis;
    platform::Handle<platform::Collider> col;

    static void Describe(platform::FieldList<FinishLine>& f);

    // Once per finish: the collider goes off, every confetti effect starts, "FinishFireworks" plays.
    void PlayConfettiParticles();

private:
    bool played_ = false;
};

}  // namespace game
