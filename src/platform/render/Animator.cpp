/*
 * Keeps one record per parameter name, typed by whichever setter wrote it last. A setter creates
 * the record if needed and fills only its own type's value field; the float, integer and bool
 * getters convert from that field, so a value set as one type can be read as another. Triggers
 * share boolValue with bools and are told apart by type alone. Playback here is just a state name
 * and a clock: Play restarts the clock and Update advances it.
 */
#include "platform/render/Animator.h"

#include "platform/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/time/Time.h"

namespace platform {

const AnimatorParameter* Animator::Find(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetFloat(const std::string& name, float value) {
    AnimatorParameter& p = params_[name];
    p.type = AnimatorParameterType::Float;
    p.floatValue = value;
}

float Animator::GetFloat(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    if (!p) return 0.0f;
    // Converts from the field the current type says is valid; the others may hold values from an
    // earlier type. The default covers Bool and Trigger, so a set trigger reads as 1.
    switch (p->type) {
        case AnimatorParameterType::Float: return p->floatValue;
        case AnimatorParameterType::Int: return static_cast<float>(p->intValue);
        default: return p->boolValue ? 1.0f : 0.0f;
    }
}

void Animator::SetInteger(const std::string& name, int32_t value) {
    AnimatorParameter& p = params_[name];
    p.type = AnimatorParameterType::Int;
    p.intValue = value;
}

int32_t Animator::GetInteger(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    if (!p) return 0;
    switch (p->type) {
        case AnimatorParameterType::Int: return p->intValue;
        // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
        case AnimatorParameterType::Float: return static_cast<int32_t>(p->floatValue);
        default: return p->boolValue ? 1 : 0;
    }
}

void Animator::SetBool(const std::string& name, bool value) {
    AnimatorParameter& p = params_[name];
    p.type = AnimatorParameterType::Bool;
    p.boolValue = value;
}

bool Animator::GetBool(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    if (!p) return false;
    switch (p->type) {
        case AnimatorParameterType::Float: return p->floatValue != 0.0f;
        case AnimatorParameterType::Int: return p->intValue != 0;
        default: return p->boolValue;
    }
}

void Animator::SetTrigger(const std::string& name) {
    AnimatorParameter& p = params_[name];
    p.type = AnimatorParameterType::Trigger;
    p.boolValue = true;
}

void Animator::ResetTrigger(const std::string& name) {
    auto it = params_.find(name);
    // Uses find, so an unknown name adds no record, and the type test leaves a plain bool of that
    // name alone.
    if (it != params_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.boolValue = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    const AnimatorParameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Trigger && p->boolValue;
}

bool Animator::ConsumeTrigger(const std::string& name) {
    if (!IsTriggerSet(name)) return false;
    // IsTriggerSet has proved the record exists, so this lookup inserts nothing; the cleared
    // record stays in the map as a Trigger.
    params_[name].boolValue = false;
    return true;
}

void Animator::Play(const std::string& state) {
    state_ = state;
    stateTime_ = 0.0f;
}

// Scaled by speed, so a 0.02 s frame at speed 1.5 adds 0.03. The time is never wrapped at a clip's
// end.
void Animator::Update() { stateTime_ += engine().time().deltaTime * speed; }

void Animator::Describe(FieldList<Animator>& f) {
    f.Add("controller", &Animator::controller).Add("speed", &Animator::speed);
}

}  // namespace platform
