#pragma once
// The desktop sound output: an SDL audio device at 44100 Hz, stereo float, fed by SdlAudioMixer.
//
// The engine owns it through its AudioSystem (EngineConfig::audioDevice). Update, called by the audio
// system after every tick on the main thread, hands the playing voices to the mixer; SDL's callback
// thread only ever talks to the mixer. Open fails without a sound card (as in CI): the caller logs the
// reason once and runs with the silent null device instead.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/sdl/SdlAudioMixer.h"

namespace platform::sdl {

class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int kRate = 44100;

    // Initialises SDL's audio subsystem and opens the default output; null with the reason on failure.
    static std::unique_ptr<SdlAudioDevice> Open(std::string* error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void Update(const AudioSystem& audio) override;

    // Holds the output while the game is paused (window minimised or in the background).
    void SetPaused(bool paused);
    const SdlAudioMixer& mixer() const { return mixer_; }
    // The SDL driver that plays the sound ("pulseaudio", "alsa", ...).
    std::string driver() const;

private:
    SdlAudioDevice(uint32_t device, int rate, int channels);
    static void Callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_;
    SdlAudioMixer mixer_;
};

}  // namespace platform::sdl
