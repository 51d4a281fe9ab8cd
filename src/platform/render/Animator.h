#pragma once
// Animation parameters by name, for the renderer's animation of a model: floats, integers, bools and
// triggers that game code sets ("Running" = 1, "Dead" = true) and the renderer reads to pick and blend
// clips. A trigger stays set until the renderer consumes it (or game code resets it). Reading a
// parameter that was never set gives 0 / false. stateTime advances by speed every frame.
#include <cstdint>
#include <map>
#include <string>

#include "platform/scene/Component.h"

namespace platform {

template <class C> class FieldList;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    AnimatorParameterType type = AnimatorParameterType::Float;
    float floatValue = 0.0f;
    int32_t intValue = 0;
    bool boolValue = false;  // also the trigger's "set" state
};

class Animator final : public Component {
public:
    std::string controller;  // which animation set the renderer uses for this model
    float speed = 1.0f;

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int32_t value);
    int32_t GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    // Renderer side: true (and the trigger cleared) when it was set.
    bool ConsumeTrigger(const std::string& name);

    // Jumps to a named state (clip) from its start.
    void Play(const std::string& state);
    const std::string& currentState() const { return state_; }
    float stateTime() const { return stateTime_; }

    const std::map<std::string, AnimatorParameter>& parameters() const { return params_; }

    void Update() override;

    static void Describe(FieldList<Animator>& f);

private:
    const AnimatorParameter* Find(const std::string& name) const;
    std::map<std::string, AnimatorParameter> params_;
    std::string state_;
    float stateTime_ = 0.0f;
};

}  // namespace platform
