#pragma once
// The road builder. When the game scene starts it picks the level's sequence of chunk templates, lays the
// chunks end to end along +z as its own children, appends the finish chunk, and remembers where the finish
// chunk begins (the progress bar measures the run against it). It advances the stored level when a level
// is completed. The templates used are kept, so a retry lays the very same road (a random one included).
//
// Sequences 0 to 5 are played once, in order; every level past the authored ones draws again among
// sequences 6 and up (among all sequences when fewer than 7 exist). That draw depends on the level number
// only, so the same level always builds the same road: a retry plays again what was lost.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "core/LevelSequence.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class RoadManager final : public platform::Component {
public:
    static constexpr int32_t kFirstRepeatedSequence = 6;
    static constexpr uint64_t kRoadDrawSalt = 0x726f616473ull;

    bool DEBUG = false;
    int32_t levelToPlay = 0;
    int32_t level = 0;
    platform::TemplateRef finishChunk;
    std::vector<LevelSequence> levelSequences;
    glm::vec3 finishPos{0.0f};
    glm::vec3 spawnPos{0.0f};
    std::vector<platform::TemplateRef> levelChunks;

    static inline platform::Handle<RoadManager> instance;

    static void Describe(platform::FieldList<RoadManager>& f);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SpawnLevel();
    void RetryLevel();
    void IncreaseLevelIndex();
    void SpawnLevelSequence(const LevelSequence& sequence);
    void ClearLevel();

    // The live builder's finish position; the origin when there is none.
    static glm::vec3 GetFinishPosition();
    glm::vec3 GetFinishLinePosition() const { return finishPos; }
    float GetFinishLineZ() const { return finishPos.z; }

    // The sequence index the current level builds (past the authored levels, one drawn from the level
    // number); -1 when there are no sequences at all.
    int32_t ChooseSequence();

    static void ResetStatics() { instance.Reset(); }

private:
    // Spawns a copy of a chunk template at spawnPos under this object; returns the chunk's length.
    float SpawnChunk(const platform::TemplateRef& chunk);
};

}  // namespace game
