/*
 * Builds the level's road by laying chunk copies end to end along +z and closing with the finish
 * chunk. SpawnLevel picks a sequence and records the templates it lays in levelChunks, which
 * RetryLevel replays without choosing again. Chunks become children of this object, and ClearLevel
 * relies on that to remove them. finishPos is published through the static instance, which
 * progress reporting reads.
 */
#include "core/RoadManager.h"

#include <string>

#include "core/ProgressStore.h"
#include "core/RoadChunk.h"
#include "core/UIManager.h"
#include "core/WrapMath.h"
#include "platform/Engine.h"
#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Random.h"

namespace game {

using platform::Log;

void RoadManager::Describe(platform::FieldList<RoadManager>& f) {
    f.Add("DEBUG", &RoadManager::DEBUG)
        .Add("levelToPlay", &RoadManager::levelToPlay)
        .Add("level", &RoadManager::level)
        .Add("finishChunk", &RoadManager::finishChunk)
        .Add("levelSequences", &RoadManager::levelSequences)
        .Add("finishPos", &RoadManager::finishPos)
        .Add("spawnPos", &RoadManager::spawnPos)
        .Add("levelChunks", &RoadManager::levelChunks);
    f.Method("SpawnLevel", &RoadManager::SpawnLevel)
        .Method("RetryLevel", &RoadManager::RetryLevel)
        .Method("IncreaseLevelIndex", &RoadManager::IncreaseLevelIndex)
        .Method("ClearLevel", &RoadManager::ClearLevel);
}

// The level must be loaded before Start, which builds the road from it at once.
void RoadManager::Awake() { level = ProgressStore::Get("LEVEL"); }

void RoadManager::Start() {
    instance = this;
    UIManager::onLevelCompleteSet.Add(this, "IncreaseLevelIndex", [this] { IncreaseLevelIndex(); });
    UIManager::onNextLevelButtonPressed.Add(this, "SpawnLevel", [this] { SpawnLevel(); });
    UIManager::onRetryButtonPressed.Add(this, "RetryLevel", [this] { RetryLevel(); });
    SpawnLevel();
}

// The handlers capture this, so one left in the static lists would call a destroyed object. Owner
// and name must match those used in Start.
void RoadManager::OnDestroy() {
    UIManager::onLevelCompleteSet.Remove(this, "IncreaseLevelIndex");
    UIManager::onNextLevelButtonPressed.Remove(this, "SpawnLevel");
    UIManager::onRetryButtonPressed.Remove(this, "RetryLevel");
    // Another RoadManager may have taken over the static handle by now, so only its own entry is
    // cleared.
    if (instance.Get() == this) instance.Reset();
}

glm::vec3 RoadManager::GetFinishPosition() {
    RoadManager* r = instance.Get();
    return r ? r->finishPos : glm::vec3(0.0f);
}

// Returns an index into levelSequences, or -1 when there are none. With 8 sequences, level 3
// returns 3, while level 8 is the first to go to the draw.
int32_t RoadManager::ChooseSequence() {
    const int32_t count = static_cast<int32_t>(levelSequences.size());
    if (count == 0) return -1;
    int32_t index = DEBUG ? levelToPlay : level;
    if (index < 0) {
        Log::Error("RoadManager: level index " + std::to_string(index) + " is negative; building sequence 0");
        index = 0;
    }
    if (index < count) return index;
    // Past the authored levels: draw among the repeatable sequences. With too few of them to have any
    // beyond the first six, every sequence is in the draw. The draw comes from the level number alone, so
    // a retry (which reloads the scene and builds the road anew) plays the very road that was lost.
    const int32_t first = count > kFirstRepeatedSequence ? kFirstRepeatedSequence : 0;
    platform::Random draw(kRoadDrawSalt ^ (static_cast<uint64_t>(static_cast<uint32_t>(index)) * 0x9E3779B97F4A7C15ull));
    return draw.Range(first, count);
}

// Both the template record and spawnPos must start afresh, since SpawnLevelSequence only appends
// to the one and advances the other.
void RoadManager::SpawnLevel() {
    ClearLevel();
    levelChunks.clear();
    spawnPos = glm::vec3(0.0f);
    const int32_t index = ChooseSequence();
    if (index < 0) {
        Log::Error("RoadManager: no level sequences in the scene; the road is the finish chunk alone");
        SpawnLevelSequence(LevelSequence{});
        return;
    }
    SpawnLevelSequence(levelSequences[static_cast<size_t>(index)]);
}

// Places one copy at spawnPos and returns how far the next must move on. A failure returns 0, so
// the next chunk starts at the same z; a copy without RoadChunk still stays in the road.
float RoadManager::SpawnChunk(const platform::TemplateRef& chunk) {
    if (!chunk.doc) {
        Log::Error("RoadManager: a chunk template is missing");
        return 0.0f;
    }
    platform::GameObject* copy = engine().assets().Instantiate(*chunk.doc, engine().scene(), spawnPos,
                                                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f), transform());
    if (!copy) {
        Log::Error("RoadManager: could not spawn chunk \"" + chunk.name + "\"");
        return 0.0f;
    }
    const RoadChunk* rc = copy->GetComponent<RoadChunk>();
    if (!rc) {
        Log::Error("RoadManager: chunk template \"" + chunk.name + "\" has no RoadChunk on its root");
        return 0.0f;
    }
    return rc->length;
}

// Chunks of length 20 and 30 start at z 0 and 20, which puts the finish chunk and finishPos at z
// 50.
void RoadManager::SpawnLevelSequence(const LevelSequence& sequence) {
    for (const platform::TemplateRef& t : sequence.chunks) {
        spawnPos.z += SpawnChunk(t);
        levelChunks.push_back(t);
    }
    SpawnChunk(finishChunk);
    levelChunks.push_back(finishChunk);
    // The finish chunk's own length is not added: the finish is where that chunk begins.
    finishPos = spawnPos;
}

void RoadManager::ClearLevel() {
    platform::Transform* self = transform();
    // Detached first so the child count drops at once; the destruction itself waits for the frame's end.
    while (self->childCount() > 0) {
        // Detaching shifts the remaining children down, so index 0 is the next one each time.
        platform::Transform* child = self->GetChild(0);
        child->SetParent(nullptr);
        engine().scene().Destroy(child->gameObject());
    }
}

// Also adds the finish chunk's length, so spawnPos ends beyond the finish; finishPos is left alone
// and still holds, as the same chunks are laid from zero again.
void RoadManager::RetryLevel() {
    ClearLevel();
    spawnPos = glm::vec3(0.0f);
    for (const platform::TemplateRef& t : levelChunks) spawnPos.z += SpawnChunk(t);
}

// Changes only the number; the standing road remains until SpawnLevel runs. With DEBUG on the
// saved level still rises, though levelToPlay picks the road.
void RoadManager::IncreaseLevelIndex() {
    level = WrapAdd(level, 1);
    ProgressStore::Set("LEVEL", level);
}

}  // namespace game
