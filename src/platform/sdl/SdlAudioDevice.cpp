#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <fstream>

namespace platform::sdl {
namespace {

// ALSA writes a screenful of errors to stderr when the machine has no sound card at all (a server, CI).
bool HasNoSoundCard() {
#ifdef __linux__
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    return !cards || !std::getline(cards, first) || first.find("no soundcards") != std::string::npos;
#else
    return false;
#endif
}

// Without a card, only the drivers that reach a sound server can work: leave out those that need
// hardware (and SDL's file and null outputs, which are never what a player wants).
void PreferSoundServers() {
    if (SDL_getenv("SDL_AUDIODRIVER") || !HasNoSoundCard()) return;  // a driver named by the user wins
    std::string list;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string name = SDL_GetAudioDriver(i);
        if (name == "alsa" || name == "sndio" || name == "dsp" || name == "disk" || name == "dummy") continue;
        list += (list.empty() ? "" : ",") + name;
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, list.empty() ? "none" : list.c_str());
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string* error) {
    PreferSoundServers();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms: short enough that a shot sounds with its muzzle flash
    want.callback = &SdlAudioDevice::Callback;
    // The device object does not exist yet; the callback is paused until it does.
    std::unique_ptr<SdlAudioDevice> self(new SdlAudioDevice(0, kRate, 2));
    want.userdata = self.get();
    SDL_AudioSpec have{};
    // SDL converts rate, format and channel count when the hardware differs, so the mixer's idea holds.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    self->device_ = id;
    SDL_PauseAudioDevice(id, 0);
    return self;
}

SdlAudioDevice::SdlAudioDevice(uint32_t device, int rate, int channels)
    : device_(device), mixer_(rate, channels) {}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ == 0) return;        // never opened: Open already gave the subsystem back
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioDevice::driver() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void SdlAudioDevice::Update(const AudioSystem& audio) { mixer_.Sync(audio); }

void SdlAudioDevice::SetPaused(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * device->mixer_.channels());
    device->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace platform::sdl
