/*
 * Adds the seven harness components to the one registry that TypeRegistry::Get returns, each under
 * a string equal to its class name, so a new harness component needs its own Register line here
 * under a name not yet used.
 */
#include "sdk/testharness/HarnessTypes.h"

#include "platform/data/TypeRegistry.h"
#include "sdk/testharness/AdsPanel.h"
#include "sdk/testharness/CanvasManager.h"
#include "sdk/testharness/LoginPanel.h"
#include "sdk/testharness/MainPanel.h"
#include "sdk/testharness/OtherPanel.h"
#include "sdk/testharness/PayPanel.h"
#include "sdk/testharness/TipsShow.h"

namespace game {

void RegisterHarnessTypes() {
    auto& r = platform::TypeRegistry::Get();
    r.Register<CanvasManager>("CanvasManager");
    r.Register<LoginPanel>("LoginPanel");
    r.Register<AdsPanel>("AdsPanel");
    r.Register<PayPanel>("PayPanel");
    r.Register<OtherPanel>("OtherPanel");
    r.Register<MainPanel>("MainPanel");
    r.Register<TipsShow>("TipsShow");
}

}  // namespace game
