#pragma once
// Finish detection on the squad: while the run is live it looks for the stop zones (roll pose) and the
// finish zone (the win). At the finish it stops the run and the guns, plays the win pose and the confetti,
// and after `delay` seconds asks for the gift screen (counter 4 or more) or the level-complete screen.
// When the level-complete screen opens it advances the level counter; at the end of each cycle it
// advances the theme index and raises the stored hit-point growth of the enemies.
//
// Zones are thin, so they are looked for along the whole path the squad travelled since the last frame,
// not only at its new position: a long frame must not carry the squad through the finish unnoticed.
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class PlayerDetection final : public platform::Component {
public:
    static constexpr float kZoneRadius = 1.0f;

    int32_t finishLayer = 0;  // layer mask of the finish zone (1 << 13 for "Finish")
    int32_t stopLayer = 0;    // layer mask of the stop zones (1 << 14 for "Stop")
    float delay = 1.0f;
    int32_t changeAfterLevel = 0;
    int32_t levelCount = 0;
    int32_t indexCount = 0;
    int32_t maxEHP = 0, maxxFEHP = 0, MaxBEHP = 0;
    int32_t enemyHP = 0, flyingEHP = 0, bigEnemyHP = 0;

    static void Describe(platform::FieldList<PlayerDetection>& f);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void IncreaseLevelCountIndex();
    void SetLevelComplete();

    // True from the frame the squad reached the finish until the next PlayerDetection is created (the next
    // scene load); false while no PlayerDetection exists. Enemy touches after the finish are ignored by it.
    static bool IsFinished();
    // This component has reached the finish (once per level).
    bool finished() const { return finished_; }

    static void ResetStatics();

private:
    // Whether a collider of `mask` lies within the zone radius of the path from `from` to `to`.
    bool SweepHits(const glm::vec3& from, const glm::vec3& to, int32_t mask) const;
    void ReachFinish();

    static inline platform::Handle<PlayerDetection> live_;
    bool finished_ = false;
    bool havePrevious_ = false;
    glm::vec3 previous_{0.0f};
};

}  // namespace game
