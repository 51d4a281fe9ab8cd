#pragma once
// Runs the game in a web page (the WebAssembly build): the canvas's WebGL 2 context through SDL's
// emscripten backend, and the engine's one-frame function handed to the browser's animation frame
// callback, so the page never blocks.
//
// The canvas keeps the game's portrait shape, as large as the page allows with bars around it, and its
// pixels follow the page size and the device pixel ratio. Mouse and touch reach the same pointer path as
// on the desktop (SdlInput). Sound starts with the player's first gesture (the browser's rule). The
// settings file lives in /data, the page's persistent storage: the page loads it before main() runs,
// and the runner asks the page to copy it back after every frame that wrote it and when the page is
// hidden or closed. With ?autoplay=1 the bot plays at the fixed 1/60 s frame time, one frame per
// animation callback, and its report goes to the page's test interface.
#include "app/Options.h"

namespace game {

// Starts the game and returns at once (0); the page keeps calling the frame. Non-zero when the game could
// not start (no WebGL 2, a broken first scene): the page then shows the reason.
int RunWeb(const Options& options);

}  // namespace game
