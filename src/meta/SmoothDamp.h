#pragma once
// Critically damped smoothing toward a moving target: the value eases in without ever passing the
// target. The caller keeps the velocity between frames. This is the usual closed-form approximation of a
// critically damped spring (a cubic fit of exp(-omega * dt)), with no speed limit.
#include <algorithm>

namespace game {

inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // A large step or a fast start can carry the approximation past the target: stop there instead.
    if ((current < target && output > target) || (current > target && output < target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

}  // namespace game
