#pragma once

namespace game {

// Registers the SDK test harness's components (the four-tab canvas, its panels, MainPanel, TipsShow).
void RegisterHarnessTypes();

}  // namespace game
