#pragma once

namespace game {

// Registers the channel SDK's components by their document names.
void RegisterSdkTypes();
// Back to a fresh process: the channel implementation (and its handlers), the bus, the singletons.
void ResetSdkStatics();

}  // namespace game
