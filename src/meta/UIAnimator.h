#pragma once
// A marker that scenes may carry on animated UI; it has no behaviour of its own.
#include "platform/scene/Component.h"

namespace game {

class UIAnimator final : public platform::Component {};

}  // namespace game
