#pragma once
// Progression analytics of a level: when created (the game scene, so once per load of a level) it starts
// the analytics client, reports the stored level as a progression event, then asks for the banner.
//
// `LevelComplete` is the status sent with the event. Nothing assigns it and the scene does not set it,
// so it stays the undefined status (0); the event's progression string is the stored level as it is
// (the game shows the player one more than this).
#include <cstdint>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "sdk/analytics/AnalyticsClient.h"

namespace game {

class GAManager final : public platform::Component {
public:
    int32_t level = 0;
    analytics::ProgressionStatus LevelComplete = analytics::ProgressionStatus::Undefined;

    static void Describe(platform::FieldList<GAManager>&) {}

    void Awake() override;
};

}  // namespace game
