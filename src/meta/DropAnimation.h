#pragma once
// A marker that scenes may carry on dropping props; it has no behaviour of its own.
#include "platform/scene/Component.h"

namespace game {

class DropAnimation final : public platform::Component {};

}  // namespace game
