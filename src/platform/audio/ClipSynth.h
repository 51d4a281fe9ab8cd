#pragma once
// The game's sound effects, made in code: no audio files ship with the game.
//
// Each sound name of the catalogue has a recipe (tones with pitch sweeps, filtered noise, envelopes) that
// renders a short mono clip at AudioClip::kSampleRate. Rendering is deterministic: the noise comes from a
// fixed-seed generator per clip, so the same name always gives the same samples. Both runners call
// RegisterSynthClips at start-up; the clips are rendered once per process and copied into each
// AudioSystem, which takes a few milliseconds the first time and well under one after that.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

class AudioSystem;

// Every name that has a recipe, in a fixed order.
const std::vector<std::string>& SynthClipNames();

// Renders the clip of that name (samples in [-1, 1], duration = sample count / rate); nullopt for a name
// without a recipe.
std::optional<AudioClip> SynthesizeClip(std::string_view name);

// Starts rendering the clips on a worker thread (the two music loops take a good 15 ms), so that a
// runner with other start-up work to do first (a window to open) does not wait for them.
void StartSynthClips();

// Registers every synthesised clip with the audio system under its name (waiting for the rendering
// started by StartSynthClips, or rendering them now).
void RegisterSynthClips(AudioSystem& audio);

}  // namespace platform
