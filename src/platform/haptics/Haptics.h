#pragma once
// Short vibrations as feedback to the player.
//
// The game asks for a feedback kind (0..7: light tap, success, failure and so on); the platform passes it
// to the device backend, which maps it to the phone's haptic engine or a controller's rumble. Nothing here
// interprets the kind. NullHaptics is for devices without a motor and for headless runs;
// RecordingHaptics lets tests see what the game asked for.
#include <vector>

namespace platform {

class Haptics {
public:
    virtual ~Haptics();
    virtual void Play(int kind) = 0;
};

class NullHaptics final : public Haptics {
public:
    void Play(int kind) override;
};

class RecordingHaptics final : public Haptics {
public:
    void Play(int kind) override;
    const std::vector<int>& Played() const { return played; }
    void Clear() { played.clear(); }

private:
    std::vector<int> played;
};

}  // namespace platform
