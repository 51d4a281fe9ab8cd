/*
 * Runs the finish celebration behind a one-way flag, played_, which is set before the collider,
 * the effects and the sound are touched.
 */
#include "combat/FinishLine.h"

#include "meta/Audio_Manager.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace game {

void FinishLine::Describe(platform::FieldList<FinishLine>& f) {
    f.Add("confettis", &FinishLine::confettis)
        .Add("col", &FinishLine::col)
        .Method("PlayConfettiParticles", &FinishLine::PlayConfettiParticles);
}

void FinishLine::PlayConfettiParticles() {
    if (played_) return;  // one celebration per finish, however often the finish is reported
    played_ = true;
    if (platform::Collider* c = col.Get()) c->SetEnabled(false);
    // An empty handle is skipped without stopping the effects after it, and the sound plays even
    // if the list is empty.
    for (const auto& h : confettis)
        if (platform::ParticleSystem* ps = h.Get()) ps->Play();
    if (Audio_Manager* audio = Audio_Manager::instance.Get()) audio->play("FinishFireworks");
}

}  // namespace game
