/*
 * Drops each requested vibration or appends it to a list.
 */
#include "platform/haptics/Haptics.h"

namespace platform {

Haptics::~Haptics() = default;

void NullHaptics::Play(int) {}

void RecordingHaptics::Play(int kind) { played.push_back(kind); }

}  // namespace platform
