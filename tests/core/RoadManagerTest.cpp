/*
 * Builds roads from lists of chunk lengths and checks where chunks land, which sequence a level
 * gets, and how retry, completion and destruction change the road. BuildRoad registers the chunk
 * templates, builds a scene around one RoadManager and runs a frame, in which the road is laid.
 * Tests then read the builder's children or infer the chosen sequence from the finish position.
 * LEVEL must be in the store before BuildRoad, because the builder takes its level from there at
 * start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ProgressStore.h"
#include "core/RoadChunk.h"
#include "core/RoadManager.h"
#include "core/UIManager.h"
#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/time/Random.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using nlohmann::json;
using testing::GameFixture;

// Chunk templates "len<N>" of length N, a finish chunk of length 15, and a road builder whose sequences
// are given as lists of chunk lengths.
class RoadManagerTest : public GameFixture {
protected:
    void AddChunk(const std::string& name, float length) {
        json doc = {{"objects",
                     {{{"name", name},
                       {"components", {{{"type", "RoadChunk"}, {"length", length}, {"gizmosColor", "#ff0000"}}}},
                       {"children", {{{"name", name + " floor"}}}}}}}};
        engine->assets().AddDocument("templates/" + name + ".json", doc.dump());
    }
    // The length is cut to a whole number, so 10.2 and 10.7 would share the name "len10" and with
    // it one template. Test lengths therefore differ in their whole part.
    static std::string ChunkName(float length) { return "len" + std::to_string(static_cast<int>(length)); }

    // Builds the scene with the road builder at an odd pose (chunks go to world positions regardless).
    RoadManager* BuildRoad(const std::vector<std::vector<float>>& sequences, bool debug = false, int levelToPlay = 0) {
        AddChunk("finish", 15.0f);
        json seqs = json::array();
        for (const auto& s : sequences) {
            json chunks = json::array();
            for (float len : s) {
                AddChunk(ChunkName(len), len);
                chunks.push_back(ChunkName(len));
            }
            seqs.push_back({{"chunks", chunks}});
        }
        json scene = {{"objects",
                       {{{"name", "Road"},
                         {"transform", {{"position", {4, 1, -3}}, {"rotation", {0, 30, 0}}}},
                         {"components",
                          {{{"type", "RoadManager"},
                            {"DEBUG", debug},
                            {"levelToPlay", levelToPlay},
                            {"finishChunk", "finish"},
                            {"levelSequences", seqs}}}}}}}};
        const platform::TemplateDoc* doc = engine->assets().AddDocument("scenes/road.json", scene.dump());
        EXPECT_NE(doc, nullptr) << engine->assets().lastError();
        if (!doc || !engine->assets().BuildScene(*doc, engine->scene())) return nullptr;
        Frames(1);  // the builder starts and lays the road
        return RoadManager::instance.Get();
    }

    // A copy of a chunk's name and position, so it can still be compared after the chunk is
    // destroyed. The comparison is exact, with no tolerance, which suits a road that must be laid
    // identically twice.
    struct Laid {
        std::string name;
        glm::vec3 position;
        bool operator==(const Laid&) const = default;
    };
    // Children are listed in the order they were laid, so the finish comes last.
    std::vector<Laid> Chunks(RoadManager* road) {
        std::vector<Laid> out;
        for (platform::Transform* c : road->transform()->children())
            out.push_back({c->gameObject()->name, c->position()});
        return out;
    }
    // Sequence i of the level-choice tests is one chunk of length 10 * (i + 1): the finish tells which.
    std::vector<std::vector<float>> Numbered(int count) {
        std::vector<std::vector<float>> s;
        for (int i = 0; i < count; ++i) s.push_back({10.0f * (i + 1)});
        return s;
    }
    // Reverses Numbered: a finish at z 30 gives 3 - 1 = 2. It identifies a sequence only when that
    // sequence is a single chunk of length 10 * (i + 1).
    static int BuiltIndex(RoadManager* road) { return static_cast<int>(std::lround(road->finishPos.z / 10.0f)) - 1; }
};

TEST_F(RoadManagerTest, LaysChunksEndToEndWithTheFinishAfterTheLast) {
    RoadManager* road = BuildRoad({{30, 40, 50}});
    ASSERT_NE(road, nullptr);
    // A chunk starts at the sum of the lengths before it: 30, then 30 + 40 = 70, then 70 + 50 =
    // 120. The finish chunk's own 15 is not part of the finish position, and neither is the
    // builder's offset.
    const std::vector<Laid> expected = {{"len30", {0, 0, 0}}, {"len40", {0, 0, 30}}, {"len50", {0, 0, 70}},
                                        {"finish", {0, 0, 120}}};
    const std::vector<Laid> laid = Chunks(road);
    ASSERT_EQ(laid.size(), expected.size());
    for (size_t i = 0; i < laid.size(); ++i) {
        EXPECT_EQ(laid[i].name, expected[i].name) << i;
        EXPECT_NEAR(glm::length(laid[i].position - expected[i].position), 0.0f, 1e-4f) << i;
        // No rotation: world identity, whatever the builder's own rotation.
        const glm::quat q = road->transform()->GetChild(static_cast<int>(i))->rotation();
        // q and -q describe the same rotation, so w may be 1 or -1 and its absolute value is
        // compared.
        EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-5f) << i;
    }
    EXPECT_EQ(RoadManager::GetFinishPosition(), glm::vec3(0, 0, 120));
    EXPECT_EQ(road->GetFinishLinePosition(), glm::vec3(0, 0, 120));
    EXPECT_EQ(road->GetFinishLineZ(), 120.0f);
    // The list holds the finish chunk as well: three chunks plus one.
    ASSERT_EQ(road->levelChunks.size(), 4u);
    EXPECT_EQ(road->levelChunks.back().name, "finish");
}

TEST_F(RoadManagerTest, EmptySequenceIsTheFinishChunkAlone) {
    // With no lengths to add up, the finish lies at the origin.
    RoadManager* road = BuildRoad({{}});
    ASSERT_NE(road, nullptr);
    ASSERT_EQ(road->transform()->childCount(), 1);
    EXPECT_EQ(road->transform()->GetChild(0)->gameObject()->name, "finish");
    EXPECT_EQ(RoadManager::GetFinishPosition(), glm::vec3(0.0f));
}

TEST_F(RoadManagerTest, ChoosesTheSequenceOfTheLevel) {
    struct Case {
        int storedLevel;
        bool debug;
        int levelToPlay;
        int expected;
    };
    const Case cases[] = {
        {0, false, 0, 0}, {5, false, 0, 5}, {8, false, 0, 8},  // authored levels, in order
        {5, true, 2, 2},  {0, true, 7, 7},                      // DEBUG plays levelToPlay whatever is stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.storedLevel << " debug " << c.debug);
        TearDown();
        SetUp();
        store().SetInt("LEVEL", c.storedLevel);
        RoadManager* road = BuildRoad(Numbered(9), c.debug, c.levelToPlay);
        ASSERT_NE(road, nullptr);
        // The level field keeps the stored number even when DEBUG picks another sequence.
        EXPECT_EQ(road->level, c.storedLevel);
        EXPECT_EQ(BuiltIndex(road), c.expected);
    }
}

TEST_F(RoadManagerTest, LevelsPastTheAuthoredOnesDrawAmongTheRepeatableSequences) {
    struct Case {
        int count;
        std::set<int> drawable;
    };
    // Fewer than 7 sequences have none past the first six: the draw is then among all of them.
    const Case cases[] = {{9, {6, 7, 8}}, {7, {6}}, {4, {0, 1, 2, 3}}, {1, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TearDown();
        SetUp();
        // Three past the count lies beyond the last index, so the level has no sequence of its
        // own.
        store().SetInt("LEVEL", c.count + 3);
        RoadManager* road = BuildRoad(Numbered(c.count));
        ASSERT_NE(road, nullptr);
        EXPECT_TRUE(c.drawable.count(BuiltIndex(road)));
        std::set<int> seen;
        // ChooseSequence works from the level field, so 400 level numbers can be tried without
        // rebuilding. The sets must be equal: nothing outside the drawable ones may appear, and
        // none of them may be missing.
        for (int i = 0; i < 400; ++i) {
            road->level = c.count + i;
            seen.insert(road->ChooseSequence());
        }
        EXPECT_EQ(seen, c.drawable);
    }
}

TEST_F(RoadManagerTest, TheDrawRepeatsForALevelNumberWhateverTheGameDrewBefore) {
    RoadManager* road = BuildRoad(Numbered(12));
    ASSERT_NE(road, nullptr);
    // Seeds the game's generator, then draws for levels 40 to 59 with other draws in between.
    // Equal results for seeds 77 and 5 show that the choice depends on the level number and not on
    // that generator.
    auto draws = [&](uint64_t seed) {
        engine->random().Seed(seed);
        std::vector<int> d;
        for (int level = 40; level < 60; ++level) {
            road->level = level;
            d.push_back(road->ChooseSequence());
            engine->random().Range(0, 100);  // the game draws other things in between
        }
        return d;
    };
    const std::vector<int> first = draws(77);
    EXPECT_EQ(first, draws(5));
    // Of the 12 sequences, the six from index 6 on can be drawn, and twenty levels should hit at
    // least four of them.
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 3u) << "levels differ among themselves";
}

TEST_F(RoadManagerTest, ARetryPastTheAuthoredLevelsReloadsTheSameRoad) {
    // What the player sees: the lost level's scene is loaded again and its road built anew.
    store().SetInt("LEVEL", 31);
    std::vector<std::vector<float>> seqs = Numbered(6);
    // Indices 6 to 11 get lengths 20 to 25, which BuiltIndex folds into 1 or 2. Comparing the
    // chunks by name and position is what tells these roads apart.
    for (int i = 0; i < 6; ++i) seqs.push_back({20.0f + i});
    RoadManager* road = BuildRoad(seqs);
    ASSERT_NE(road, nullptr);
    const int built = BuiltIndex(road);
    const std::vector<Laid> laid = Chunks(road);
    for (int retry = 0; retry < 5; ++retry) {
        engine->random().Range(0, 1000);  // a run in between draws from the game's generator
        road = BuildRoad(seqs);
        ASSERT_NE(road, nullptr);
        EXPECT_EQ(BuiltIndex(road), built);
        EXPECT_EQ(Chunks(road), laid);
    }
}

TEST_F(RoadManagerTest, RetryLaysTheSameRoadAgain) {
    store().SetInt("LEVEL", 30);  // a random road: the retry must not draw again
    // The drawable sequences 6, 7 and 8 differ in chunk count and in finish position (23, 42 and
    // 16), so a new draw that picked another one would show.
    std::vector<std::vector<float>> seqs = Numbered(6);
    seqs.push_back({11, 12});
    seqs.push_back({13, 14, 15});
    seqs.push_back({16});
    RoadManager* road = BuildRoad(seqs);
    ASSERT_NE(road, nullptr);
    const std::vector<Laid> before = Chunks(road);
    const glm::vec3 finish = road->finishPos;
    for (int i = 0; i < 10; ++i) {
        // Here the same builder lays its road again, without a scene reload. The comparison comes
        // before the next frame, so the old chunks must already have left the builder and the new
        // ones must be in place.
        UIManager::onRetryButtonPressed.Invoke();
        EXPECT_EQ(Chunks(road), before);
        EXPECT_EQ(road->finishPos, finish);
        Frames(1);
    }
    // The last frame has carried out the pending destruction, which must not have taken any new
    // chunk with it.
    EXPECT_EQ(Chunks(road), before);
}

TEST_F(RoadManagerTest, ClearLevelEmptiesTheBuilderAtOnce) {
    RoadManager* road = BuildRoad({{30, 40}});
    ASSERT_NE(road, nullptr);
    ASSERT_EQ(road->transform()->childCount(), 3);
    // A handle can still be tested after its object is destroyed, which a plain pointer could not.
    const platform::Handle<platform::GameObject> first = road->transform()->GetChild(0)->gameObject();
    road->ClearLevel();
    EXPECT_EQ(road->transform()->childCount(), 0);
    EXPECT_TRUE(first);  // destruction itself waits for the end of the frame
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(Find("len30"), nullptr);
    EXPECT_EQ(Find("finish"), nullptr);
}

TEST_F(RoadManagerTest, CompletionStoresTheNextLevelAtOnceAndNextLevelBuildsIt) {
    store().SetInt("LEVEL", 1);
    RoadManager* road = BuildRoad(Numbered(8));
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(BuiltIndex(road), 1);
    UIManager::onLevelCompleteSet.Invoke();
    EXPECT_EQ(store().GetInt("LEVEL"), 2);
    UIManager::onLevelCompleteSet.Invoke();  // a second notification in the same scene advances again
    EXPECT_EQ(store().GetInt("LEVEL"), 3);
    // Two completions moved the level from 1 to 3, and the button builds sequence 3, whose finish
    // lies at 40. The count of 2 is that one chunk and its finish, with nothing left of the old
    // road.
    UIManager::onNextLevelButtonPressed.Invoke();
    EXPECT_EQ(BuiltIndex(road), 3);
    EXPECT_EQ(road->transform()->childCount(), 2);
}

TEST_F(RoadManagerTest, DestroyedBuilderLeavesNoHandlersBehind) {
    RoadManager* road = BuildRoad({{30}});
    ASSERT_NE(road, nullptr);
    // The builder subscribes to three events. If a handler stayed behind, the next invocation
    // would call into a destroyed object.
    EXPECT_EQ(UIManager::onLevelCompleteSet.Count(), 1u);
    engine->scene().Destroy(road->gameObject());
    Frames(1);
    EXPECT_EQ(UIManager::onLevelCompleteSet.Count(), 0u);
    EXPECT_EQ(UIManager::onNextLevelButtonPressed.Count(), 0u);
    EXPECT_EQ(UIManager::onRetryButtonPressed.Count(), 0u);
    // The static getter answers with the origin when no builder exists.
    EXPECT_EQ(RoadManager::GetFinishPosition(), glm::vec3(0.0f));
}

TEST_F(RoadManagerTest, AChunkWithoutRoadChunkIsReportedAndAddsNoLength) {
    engine->assets().AddDocument("templates/bare.json", R"({"objects": [{"name": "bare"}]})");
    AddChunk("finish", 15.0f);
    AddChunk("len30", 30.0f);
    const platform::TemplateDoc* doc = engine->assets().AddDocument("scenes/road.json", R"({"objects": [{
        "name": "Road", "components": [{"type": "RoadManager", "finishChunk": "finish",
        "levelSequences": [{"chunks": ["bare", "len30"]}]}]}]})");
    ASSERT_NE(doc, nullptr) << engine->assets().lastError();
    // The capture starts before the scene is built, so it covers both the build and the first
    // frame, in which the road is laid.
    platform::LogCapture log;
    ASSERT_TRUE(engine->assets().BuildScene(*doc, engine->scene()));
    Frames(1);
    EXPECT_GE(log.Count(platform::LogLevel::Error), 1u);
    // The bare chunk counts as length 0, so "len30" also starts at 0 and the finish lands at 30.
    // The road is still completed despite the error.
    EXPECT_EQ(RoadManager::GetFinishPosition(), glm::vec3(0, 0, 30));
}

}  // namespace
}  // namespace game
