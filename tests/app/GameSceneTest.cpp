// The shipped game and shop scenes as a player meets them: their real documents, their wiring, their
// buttons pressed through the pointer path. The components have their own tests with small fixtures;
// these catch a scene that wires them wrongly (a list one entry short, a forgotten component, a renamed
// sound, a button that calls nothing).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/BigEnemyHealth.h"
#include "combat/BulletsHandler.h"
#include "combat/Enemy.h"
#include "combat/EnemyHealth.h"
#include "combat/FlyingEnemyHealth.h"
#include "core/GameEvents.h"
#include "core/PlayerDetection.h"
#include "core/ProgressStore.h"
#include "core/UIManager.h"
#include "meta/Audio_Manager.h"
#include "meta/LevelDone.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using nlohmann::json;
using testing::GameFixture;

// Loads the shipped scenes from values put in the store, then presses buttons, moves objects and
// runs frames, and checks what the player would see and what was saved. Stored values have to be
// written before LoadGame or Start, since a scene takes them up as it loads. Each load builds the
// scene again, so pointers to its objects must be fetched anew afterwards. Tests that need the
// road use Start, and those that need an enemy wait for one with RunUntilNear. Two further tests
// read the asset files directly, without a running scene.
class GameSceneTest : public GameFixture {
protected:
    void Start() {
        LoadGame();
        Press("StartButton");
        ASSERT_EQ(UIManager::gameState, GameState::GAME);
    }
    platform::GameObject* Player() { return Find("Player"); }
    // A name that is not in the scene counts as inactive, so a false result does not prove that
    // the object exists.
    bool Active(const std::string& name) {
        platform::GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }
    std::string Label(const std::string& name) {
        platform::GameObject* go = Find(name);
        const auto* t = go ? go->GetComponent<platform::Text>() : nullptr;
        return t ? t->text : "<no label " + name + ">";
    }
    // Every object of the scene (active or not) with this name.
    std::vector<platform::GameObject*> AllNamed(const std::string& name) {
        std::vector<platform::GameObject*> out;
        for (platform::GameObject* root : engine->scene().RootObjects()) Collect(root, name, out);
        return out;
    }
    // Adds an object before its children and goes down through inactive ones too, so the result
    // follows the order of the scene tree.
    static void Collect(platform::GameObject* go, const std::string& name, std::vector<platform::GameObject*>& out) {
        if (go->name == name) out.push_back(go);
        for (platform::Transform* c : go->transform().children()) Collect(c->gameObject(), name, out);
    }
    // Runs the game until the squad is near a live enemy of the given kind (or the run ends).
    template <class H>
    H* RunUntilNear(float within) {
        // Gives up after 3600 frames or when the run ends, and then returns null, so callers must
        // check the result. The enemy returned is the first one found within reach, not
        // necessarily the nearest.
        for (int f = 0; f < 60 * 60 && UIManager::IsGame(); ++f) {
            Frames(1);
            platform::GameObject* p = Player();
            if (!p) return nullptr;
            for (H* h : engine->scene().FindObjectsOfType<H>())
                if (!h->dead && glm::distance(h->transform()->position(), p->transform().position()) < within) return h;
        }
        return nullptr;
    }
};

TEST_F(GameSceneTest, TheCameraFollowsTheSquadWithoutLaggingAFrame) {
    Start();
    platform::Camera* cam = platform::Camera::main();
    ASSERT_NE(cam, nullptr);
    for (int f = 0; f < 120; ++f) {
        Frames(1);
        const glm::vec3 squad = Player()->transform().position();
        const glm::vec3 eye = cam->transform()->position();
        // The squad must really have moved, since a camera that lags a frame would look right
        // behind a squad standing still.
        ASSERT_GT(squad.z, 0.0f);
        EXPECT_NEAR(eye.z, squad.z - 10.0f, 1e-3f) << "frame " << f;
        EXPECT_NEAR(eye.y, squad.y + 9.0f, 1e-3f);
    }
}

TEST_F(GameSceneTest, TheGameOverScreenTakesBackWhatTheRunEarned) {
    // Coins from before the run, so that the test can tell what is kept (100) from what is taken
    // back.
    store().SetInt("COINS", 100);
    Start();
    EnemyHealth* first = RunUntilNear<EnemyHealth>(60.0f);
    ASSERT_NE(first, nullptr);
    first->TakeDamage(1000);
    const int32_t earned = LevelDone::LEVELCOINS;
    ASSERT_GT(earned, 0);
    // Coins go into the wallet while the run is still on, which is why losing has to take them out
    // again.
    ASSERT_EQ(UIManager::COINS, 100 + earned);
    // Another enemy walks into the squad.
    EnemyHealth* second = nullptr;
    for (EnemyHealth* e : engine->scene().FindObjectsOfType<EnemyHealth>())
        if (!e->dead) second = e;
    ASSERT_NE(second, nullptr);
    // Putting the enemy on the squad's own position makes them touch without waiting for it to
    // walk there.
    second->transform()->SetPosition(Player()->transform().position());
    Frames(3);
    ASSERT_EQ(UIManager::gameState, GameState::GAMEOVER);
    EXPECT_EQ(UIManager::COINS, 100);
    EXPECT_EQ(store().GetInt("COINS"), 100);
    Seconds(1.0f);
    EXPECT_EQ(Label("LostCoins"), std::to_string(earned));
}

TEST_F(GameSceneTest, TheShippedGrowthCapsAreReachedExactlyAndPassedOnce) {
    LoadGame();
    const PlayerDetection* d = engine->scene().FindObjectOfType<PlayerDetection>();
    ASSERT_NE(d, nullptr);
    struct Cap {
        const char* key;
        int32_t cap, step;
    };
    // Pairs each stored growth value with the cap set in the scene and the amount added at the end
    // of a cycle.
    const Cap caps[] = {{"ENEMYHEALTHPOINTKEY", d->maxEHP, 10},
                        {"FLYENEMYHEALTHPOINTKEY", d->maxxFEHP, 20},
                        {"BIGENEMYHEALTHPOINTKEY", d->MaxBEHP, 50}};
    for (const Cap& c : caps) {
        EXPECT_GT(c.cap, 0) << c.key;
        // Growth goes up in whole steps: with a step of 20 it passes 20, 40 and 60, so a cap of 50
        // would never be met exactly.
        EXPECT_EQ(c.cap % c.step, 0) << c.key << ": growth from 0 must land on the cap itself";
        store().SetInt(c.key, c.cap);
    }
    const int32_t lastOfCycle = d->changeAfterLevel;  // read before the reloads free the component
    store().SetInt("LEVELCOUNTER", lastOfCycle);
    LoadGame();
    UIManager::instance->SetLevelComplete();  // the last level of the cycle
    // A value equal to the cap still grows, so it ends one step above: a cap of 100 with a step of
    // 10 would give 110.
    for (const Cap& c : caps) EXPECT_EQ(store().GetInt(c.key), c.cap + c.step) << c.key << " at its cap still grows";
    // Completing the last level ended the cycle, so the counter is put back to reach the same
    // point again. The growth values are left one step above their caps.
    store().SetInt("LEVELCOUNTER", lastOfCycle);
    LoadGame();
    UIManager::instance->SetLevelComplete();
    for (const Cap& c : caps) EXPECT_EQ(store().GetInt(c.key), c.cap + c.step) << c.key << " above its cap stops";
}

// ---- sounds ----

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path << " (run from the repository root)";
    // Parsing without exceptions: a broken file gives a discarded value, which is neither object
    // nor array, so the walks over it simply find nothing.
    return json::parse(in, nullptr, false);
}

std::set<std::string> SoundNames(const std::string& scene) {
    std::set<std::string> names;
    const json doc = ReadJson(scene);
    // A lambda cannot call itself by name, so it is handed to itself as the first argument. It
    // looks at every depth because the sound list may sit on any object of the scene.
    auto walk = [&](auto&& self, const json& j) -> void {
        if (j.is_object()) {
            if (auto it = j.find("sounds"); it != j.end() && it->is_array())
                for (const auto& s : *it) names.insert(s.value("name", ""));
            for (const auto& [k, v] : j.items()) self(self, v);
        } else if (j.is_array()) {
            for (const auto& v : j) self(self, v);
        }
    };
    walk(walk, doc);
    return names;
}

TEST(GameSoundsTest, EveryNameTheGamePlaysIsInTheCatalogueOfItsScene) {
    const std::set<std::string> game = SoundNames("assets/scenes/Game.json");
    const std::set<std::string> shop = SoundNames("assets/scenes/Shop.json");
    ASSERT_FALSE(game.empty());
    ASSERT_FALSE(shop.empty());
    // Names fixed in the code: every play("...") of the sources.
    const std::regex call(R"re(play\("([^"]+)"\))re");
    // Counted so that a wrong working directory or a changed way of calling play cannot let the
    // test pass with nothing checked.
    int literals = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("src")) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        // Shop code is recognised by file name alone: names starting with CharacterShop (rfind at
        // position 0 is a prefix test) and ShopBtn.cpp. A new shop source with another name would
        // be checked against the game scene only.
        const bool shopCode = entry.path().filename().string().rfind("CharacterShop", 0) == 0 ||
                              entry.path().filename() == "ShopBtn.cpp";
        for (std::sregex_iterator m(s.begin(), s.end(), call), end; m != end; ++m) {
            const std::string name = (*m)[1];
            ++literals;
            // Asked of shop code too, so a sound that the shop plays has to be in both catalogues.
            EXPECT_TRUE(game.count(name)) << entry.path() << " plays \"" << name << "\", missing in the game scene";
            if (shopCode) EXPECT_TRUE(shop.count(name)) << entry.path() << " plays \"" << name << "\" in the shop";
        }
    }
    EXPECT_GE(literals, 7) << "the search for sound names found too few to be right";
    // Names held in fields that the scenes and templates set.
    const std::set<std::string> fields = {"upgradeSounds", "giftSound", "bulletSound", "explosionSound", "doorSound",
                                          "startSound", "levelCompleteSounds", "gameOverSound", "keySounds",
                                          "menuMusic",   "runMusic"};
    int fieldNames = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("assets")) {
        if (entry.path().extension() != ".json") continue;
        // Only Shop.json is held against the shop's catalogue. Other files, the templates among
        // them, are held against the game's.
        const bool inShop = entry.path().filename() == "Shop.json";
        auto walk = [&](auto&& self, const json& j) -> void {
            if (j.is_object()) {
                for (const auto& [k, v] : j.items()) {
                    // Only a plain string under one of the listed keys is taken as a sound name;
                    // other values are just walked through.
                    if (fields.count(k) && v.is_string()) {
                        ++fieldNames;
                        const std::string name = v;
                        EXPECT_TRUE((inShop ? shop : game).count(name))
                            << entry.path() << ": " << k << " names \"" << name << "\", not in the catalogue";
                    }
                    self(self, v);
                }
            } else if (j.is_array()) {
                for (const auto& v : j) self(self, v);
            }
        };
        walk(walk, ReadJson(entry.path().string()));
    }
    // Eleven is the number of field names listed above.
    EXPECT_GE(fieldNames, 11);
}

TEST_F(GameSceneTest, TheMenuAndTheRunHaveTheirOwnQuietLoopsAndTheResultsAreSilent) {
    LoadGame();
    Frames(2);
    Audio_Manager* audio = Audio_Manager::instance.Get();
    ASSERT_NE(audio, nullptr);
    // Looks a sound up by name. A missing one is reported as a failure and the first sound is
    // returned instead, as a reference must refer to something; the list therefore must not be
    // empty. Both lambdas capture the audio pointer by reference, so they follow it when it is set
    // again after the retry.
    auto entry = [&](const std::string& name) -> const Sound& {
        for (const Sound& s : audio->sounds)
            if (s.name == name) return s;
        ADD_FAILURE() << name << " is not in the sound list";
        return audio->sounds.front();
    };
    // A sound without a source counts as not playing.
    auto playing = [&](const std::string& name) {
        const platform::AudioSource* src = entry(name).Source.Get();
        return src && src->isPlaying();
    };
    for (const char* name : {"MenuMusic", "RunMusic"}) {
        const Sound& music = entry(name);
        EXPECT_EQ(music.audioType, AudioType::Music) << name;
        EXPECT_TRUE(music.loop) << name;
        for (const Sound& effect : audio->sounds)
            if (effect.audioType == AudioType::Sound) {
                EXPECT_LT(music.volume, effect.volume) << name << " vs " << effect.name;
            }
    }

    EXPECT_TRUE(playing("MenuMusic"));
    EXPECT_FALSE(playing("RunMusic"));
    Seconds(20.0f);  // twice the loop's length
    EXPECT_TRUE(playing("MenuMusic")) << "the menu's loop goes round";
    // The loop lasts about ten seconds. Had the position simply run on it would be near 20 by now,
    // so anything below 12 means that it went round.
    EXPECT_LT(entry("MenuMusic").Source->time(), 12.0f);
    Press("StartButton");
    EXPECT_TRUE(playing("RunMusic"));
    EXPECT_FALSE(playing("MenuMusic"));

    EnemyHealth* enemy = RunUntilNear<EnemyHealth>(60.0f);
    ASSERT_NE(enemy, nullptr);
    enemy->transform()->SetPosition(Player()->transform().position());
    Frames(3);
    ASSERT_EQ(UIManager::gameState, GameState::GAMEOVER);
    EXPECT_FALSE(playing("RunMusic"));
    EXPECT_FALSE(playing("MenuMusic"));

    // The retry builds the scene again: the menu's loop starts over from its beginning.
    Press("Retry Btn");
    Frames(3);
    ASSERT_EQ(UIManager::gameState, GameState::MENU);
    // The retry has replaced the scene and its audio manager, so the old pointer must not be used
    // any more.
    audio = Audio_Manager::instance.Get();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(playing("MenuMusic"));
    EXPECT_LT(entry("MenuMusic").Source->time(), 1.0f);
}

TEST_F(GameSceneTest, TheVolleyCoversTheSquadsWidthSoAnEnemyAtItsEdgeIsHit) {
    // Both edges get a run of their own, so that the first volley and the enemy it hits cannot
    // affect the second check.
    for (const float side : {-0.7f, 0.7f}) {
        SCOPED_TRACE(::testing::Message() << "enemy at " << side);
        Start();
        platform::GameObject* player = Player();
        const glm::vec3 at = player->transform().position();
        // Starting values beyond any real offset, so that the first muzzle replaces both.
        float left = 1e9f, right = -1e9f;
        for (int m = 1; m <= 7; ++m) {
            platform::GameObject* muzzle = Find("ShootPoint" + std::to_string(m));
            ASSERT_NE(muzzle, nullptr) << m;
            left = std::min(left, muzzle->transform().position().x - at.x);
            right = std::max(right, muzzle->transform().position().x - at.x);
        }
        const float width = player->GetComponent<platform::BoxCollider>()->size.x;
        // The span is measured against the collider: for a squad 2 wide the outer muzzles must lie
        // between 1.8 and 2 apart. Less would leave a gap at the edges, more would fire past the
        // squad.
        EXPECT_GE(right - left, 0.9f * width) << "the seven muzzles span what the squad is wide";
        EXPECT_LE(right - left, width);

        EnemyHealth* enemy = RunUntilNear<EnemyHealth>(60.0f);
        ASSERT_NE(enemy, nullptr);
        enemy->GetComponent<Enemy>()->SetEnabled(false);  // it stands where it is put
        // Read again, because the squad has run on since the position taken at the start.
        const glm::vec3 squad = player->transform().position();
        enemy->transform()->SetPosition({squad.x + side, squad.y, squad.z + 12.0f});
        const int32_t full = enemy->health;
        player->GetComponent<BulletsHandler>()->Shoot(7);
        for (int f = 0; f < 60 && !enemy->dead && UIManager::IsGame(); ++f) Frames(1);
        // Either result proves a hit: one bullet may only wound the enemy, several may kill it.
        EXPECT_TRUE(enemy->dead || enemy->health < full) << "the volley passed it by";
    }
}

TEST(GameContentTest, TheStopBarrierIsALabelledLinePaintedOnTheRoad) {
    // Past this line the squad stops firing; nothing of it stands across the road at the squad's
    // height, where it would read as an obstacle.
    const json doc = ReadJson("assets/templates/chunks/StopBarrier.json");
    const json* barrier = nullptr;
    for (const json& c : doc["objects"][0]["children"])
        if (c["name"] == "StopBarrier") barrier = &c;
    ASSERT_NE(barrier, nullptr);
    std::string label;
    int painted = 0;
    for (const json& part : (*barrier)["children"]) {
        const json& t = part["transform"];
        const glm::vec3 at(t["position"][0], t["position"][1], t["position"][2]);
        // Scale is optional in the file and counts as 1 when absent. It is asked for first because
        // reading a missing key from a const json is not allowed.
        const glm::vec3 size = t.contains("scale") ? glm::vec3(t["scale"][0], t["scale"][1], t["scale"][2])
                                                   : glm::vec3(1.0f);
        for (const json& c : part["components"]) {
            if (c["type"] == "WorldText") label = c["text"];
            if (c["type"] != "MeshRenderer") continue;
            // Compares the part's inner edge with half the road's width. A part 3 wide at x = 5
            // reaches in to 3.5 and counts as over the road; one 2 wide at x = 6 reaches only 5
            // and is left out.
            const bool overRoad = std::abs(at.x) - 0.5f * size.x < 4.0f;  // the road is 8 wide
            if (!overRoad) continue;
            // The top of the part is its centre plus half its height, so a part 0.1 high centred
            // at 0.05 just passes.
            EXPECT_LE(at.y + 0.5f * size.y, 0.1f) << part["name"] << " stands up from the road";
            ++painted;
        }
    }
    EXPECT_GE(painted, 1) << "the line itself";
    // The label reads "cease-fire line".
    EXPECT_EQ(label, "停火线");
}

// ---- the boss at the end of the road ----

TEST_F(GameSceneTest, TheBossStandsAtTheEndFromTheFifthLevelOfACycle) {
    struct Case {
        int32_t counter;
        bool boss;
    };
    // The counter starts at 0, so 3 is the fourth level of a cycle and 4 the fifth. These are the
    // two sides of the point where the boss appears.
    for (const Case c : {Case{3, false}, Case{4, true}}) {
        for (int32_t theme : {0, 3}) {
            SCOPED_TRACE(::testing::Message() << "counter " << c.counter << ", theme " << theme);
            store().SetInt("LEVELCOUNTER", c.counter);
            store().SetInt("INDEXCOUNT", theme);
            LoadGame();
            EXPECT_EQ(Active("Boss"), c.boss);
            // The small group stands in on the levels without a boss, so exactly one of the two is
            // active.
            EXPECT_EQ(Active("SmallGroup"), !c.boss);
            for (int m = 0; m < 5; ++m) {
                const auto models = AllNamed("BossModel" + std::to_string(m));
                ASSERT_EQ(models.size(), 1u);
                // Looks at the model's own switch and not at its state in the hierarchy, because
                // the choice of model must also hold on the level where the boss is inactive.
                EXPECT_EQ(models[0]->activeSelf(), m == theme) << "model " << m;
            }
        }
    }
}

TEST_F(GameSceneTest, TheSquadsVolleysBringTheBossDownAndItPaysOnce) {
    store().SetInt("LEVELCOUNTER", 4);
    store().SetInt("BULLETDAMAGE", 3);
    Start();
    platform::GameObject* bossObject = Find("Boss");
    ASSERT_NE(bossObject, nullptr);
    BigEnemyHealth* boss = bossObject->GetComponent<BigEnemyHealth>();
    // The handle turns false once the object is destroyed, which a plain pointer cannot show.
    // After that the boss pointer must not be used, so the loop tests the handle first.
    const platform::Handle<platform::GameObject> handle = bossObject;
    const int32_t full = boss->health;
    const auto* fill = Find("BossBarFill")->GetComponent<platform::Image>();
    // The squad past the last chunk with all seven muzzles firing, lined up with the boss.
    const glm::vec3 at = bossObject->transform().position();
    // Skips the road and puts the squad 40 units short of the boss on the same x, so that its
    // shots meet only what stands at the end.
    Player()->transform().SetPosition({at.x, 0, at.z - 40});
    Player()->GetComponent<BulletsHandler>()->Shoot(7);
    bool drained = false;
    for (int f = 0; f < 60 * 10 && handle && !boss->dead && UIManager::IsGame(); ++f) {
        Frames(1);
        // The bar is compared only while the boss is hurt but alive: with 30 of 40 health left it
        // must stand at 0.75. The flag records that this happened at least once, as a boss killed
        // in one frame would leave the bar unchecked.
        if (boss->health < full && !boss->dead) {
            EXPECT_NEAR(fill->fillAmount, static_cast<float>(boss->health) / full, 1e-4f);
            drained = true;
        }
    }
    ASSERT_TRUE(boss->dead) << "the boss stood " << boss->health << " of " << full;
    EXPECT_TRUE(drained) << "the bar never showed the damage";
    EXPECT_EQ(GameEvents::Get("boss_kills"), 1);
    // Read while the dead boss still exists. The run has earned exactly the boss's coins, so it
    // paid once and nothing else paid.
    EXPECT_EQ(LevelDone::LEVELCOINS, boss->coins);
    Frames(1);
    EXPECT_LE(fill->fillAmount, 0.0f);
    Seconds(1.6f);
    EXPECT_FALSE(handle) << "the boss is removed 1.5 s after its death";
    // Checked again after the removal: hits on the body during that time must not count as another
    // kill.
    EXPECT_EQ(GameEvents::Get("boss_kills"), 1);
}

// ---- themes ----

TEST_F(GameSceneTest, EveryThemeComponentOfTheScenesPicksTheEntryOfTheStoredIndex) {
    std::set<std::string> skies, grounds, roads, bars, mountains;
    for (int32_t theme = 0; theme < 5; ++theme) {
        SCOPED_TRACE(::testing::Message() << "theme " << theme);
        store().SetInt("INDEXCOUNT", theme);
        LoadGame();
        Start();
        Frames(2);
        // Turns a colour into six hex digits with rounding, so 0.5 becomes 80. Colours that differ
        // by less than one step of 255 may therefore count as the same, which avoids failures from
        // tiny float differences.
        auto hex = [](const platform::Color& c) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02x%02x%02x", static_cast<int>(c.r * 255 + 0.5f),
                          static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f));
            return std::string(buf);
        };
        const platform::Camera* cam = platform::Camera::main();
        ASSERT_NE(cam, nullptr);
        const platform::RenderSettings& rs = engine->render();
        EXPECT_TRUE(rs.fog);
        EXPECT_EQ(hex(rs.fogColor), hex(cam->backgroundColor)) << "fog and sky are the same colour";
        skies.insert(hex(cam->backgroundColor));
        // Only the scenery set of this theme is shown.
        int set = 0;
        // Counts only the children with the prefix, so others may stand between them. The sets
        // have to be in theme order, because their place in the row is what is compared with the
        // theme.
        for (platform::Transform* c : Find("Scenery")->transform().children()) {
            if (c->gameObject()->name.rfind("Scenery_", 0) != 0) continue;
            EXPECT_EQ(c->gameObject()->activeSelf(), set == theme) << c->gameObject()->name;
            ++set;
        }
        EXPECT_EQ(set, 5);
        const auto* ground = Find("GroundLeft")->GetComponent<platform::MeshRenderer>();
        ASSERT_NE(ground, nullptr);
        grounds.insert(hex(ground->materials.at(0).color));
        // Every road piece laid for this level has the theme's road.
        std::set<std::string> roadColours;
        for (platform::GameObject* r : AllNamed("Road")) roadColours.insert(hex(r->GetComponent<platform::MeshRenderer>()->material().color));
        // One piece left with another theme's road would make this two.
        EXPECT_EQ(roadColours.size(), 1u);
        roads.insert(*roadColours.begin());
        bars.insert(hex(Find("ProgressFill")->GetComponent<platform::Image>()->color));
        mountains.insert(hex(AllNamed("BigMountain").at(0)->GetComponent<platform::MeshRenderer>()->material().color));
        // The finish platform of this theme, and no other.
        const auto holders = AllNamed("Platforms");
        // The sizes are checked with fatal assertions because the lines after them index into the
        // lists.
        ASSERT_EQ(holders.size(), 1u);
        const auto& platforms = holders[0]->transform().children();
        ASSERT_EQ(platforms.size(), 5u);
        for (int p = 0; p < 5; ++p) EXPECT_EQ(platforms[p]->gameObject()->activeSelf(), p == theme) << "platform " << p;
    }
    // Five themes a player tells apart at a glance.
    EXPECT_EQ(skies.size(), 5u);
    EXPECT_EQ(grounds.size(), 5u);
    EXPECT_EQ(roads.size(), 5u);
    EXPECT_EQ(bars.size(), 5u);
    EXPECT_EQ(mountains.size(), 5u);
}

TEST_F(GameSceneTest, TheFinishShowsTheGiftLookExactlyOnGiftLevels) {
    for (int32_t counter = 0; counter <= 4; ++counter) {
        store().SetInt("LEVELCOUNTER", counter);
        LoadGame();
        // The gift look comes with counter 4, the fifth level of the cycle, and the plain finish
        // must be hidden there.
        const bool gift = counter >= 4;
        EXPECT_EQ(Active("GiftTexts"), gift) << counter;
        EXPECT_EQ(Active("EscapedPeople"), gift) << counter;
        EXPECT_EQ(Active("LevelCompleteTexts"), !gift) << counter;
        EXPECT_EQ(Active("FinishFlags"), !gift) << counter;
    }
}

// ---- the gift screen ----

TEST_F(GameSceneTest, TheGiftScreenPaysThreeChestsThenLeadsToTheLevelComplete) {
    store().SetInt("LEVELCOUNTER", 4);
    Start();
    UIManager::setGiftDelegate.Invoke();  // what the finish asks for on a gift level
    Seconds(1.0f);
    ASSERT_EQ(UIManager::gameState, GameState::GIFT);
    // The button may be active while still scaled down, so it counts as usable only when it is
    // active and more than half its full size.
    EXPECT_FALSE(Active("NextButton") && Find("NextButton")->transform().localScale().x > 0.5f)
        << "no way on before the chests are opened";
    int32_t wallet = UIManager::COINS;
    for (int chest : {2, 5, 6}) {
        Press("GiftChest" + std::to_string(chest));
        // Measured from the wallet as it was before this chest, so that each chest is judged by
        // its own payment, from 50 to 199.
        const int32_t paid = UIManager::COINS - wallet;
        EXPECT_GE(paid, 50);
        EXPECT_LT(paid, 200);
        EXPECT_EQ(Label("GiftChest" + std::to_string(chest) + "Amount"), std::to_string(paid));
        wallet = UIManager::COINS;
        Seconds(0.3f);
    }
    EXPECT_EQ(GameEvents::Get("gift_series_closed"), 1);
    // The third chest ends the series, and the three left closed must not accept a press any more.
    for (int chest : {1, 3, 4})
        EXPECT_FALSE(Find("GiftChest" + std::to_string(chest))->GetComponent<platform::Button>()->IsInteractable());
    // The bonus gift pays once; another one costs a rewarded video.
    Press("BonusGiftBox");
    const int32_t bonus = UIManager::COINS - wallet;
    EXPECT_GE(bonus, 50);
    EXPECT_LT(bonus, 500);
    Frames(1);
    EXPECT_FALSE(Active("BonusGiftBox"));
    ASSERT_TRUE(Active("BonusGiftAd"));
    const int64_t videos = GameEvents::Get("adverts_watched");
    Press("BonusGiftAd");
    // No frames run between the press and this check: with the channel used here the video counts
    // as watched within the press itself.
    EXPECT_EQ(GameEvents::Get("adverts_watched"), videos + 1);
    Frames(1);
    EXPECT_TRUE(Active("BonusGiftBox")) << "the video re-arms the gift";
    Seconds(2.0f);
    Press("NextButton");
    Seconds(1.2f);
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
    // Leaving the gift level closes the cycle: the counter starts again at 0 and the theme moves
    // on from 0 to 1.
    EXPECT_EQ(store().GetInt("LEVELCOUNTER"), 0);
    EXPECT_EQ(store().GetInt("INDEXCOUNT"), 1);
}

// ---- the keyboard ----

TEST_F(GameSceneTest, EnterAndSpaceAloneCarryAPlayerFromTheMenuThroughEveryScreen) {
    // A player on a keyboard hammers one key on every screen; each press goes to that screen's main
    // control once it has settled, and no screen is skipped.
    store().SetInt("LEVELCOUNTER", 4);
    store().SetInt("COINS", 0);
    LoadGame();
    // Presses the key up to 40 times, with five frames released between presses, until the wanted
    // state is reached. Repeating is needed because a press before a control has settled has no
    // effect. The result is false if the state never came.
    auto hammer = [&](platform::Key key, GameState until) {
        for (int i = 0; i < 40 && UIManager::gameState != until; ++i) {
            engine->input().PushKeyDown(key);
            Frames(1);
            engine->input().PushKeyUp(key);
            Frames(5);
        }
        return UIManager::gameState == until;
    };
    ASSERT_TRUE(hammer(platform::Key::Return, GameState::GAME));

    UIManager::setGiftDelegate.Invoke();  // what the finish asks for on a gift level
    ASSERT_TRUE(hammer(platform::Key::Space, GameState::LEVELCOMPLETE)) << "the three chests, then next";
    EXPECT_EQ(GameEvents::Get("gift_series_closed"), 1);
    int opened = 0;
    // Active gives true or false, which adds 1 or 0. Three is expected, so the hammering opened as
    // many chests as the gift allows and no more.
    for (int chest = 1; chest <= 6; ++chest) opened += Active("GiftChest" + std::to_string(chest) + "Reward");
    EXPECT_EQ(opened, 3);
    const int32_t afterGifts = UIManager::COINS;
    ASSERT_GT(afterGifts, 0);

    ASSERT_TRUE(hammer(platform::Key::Return, GameState::MENU)) << "claim";
    // The claim may add nothing, as the run itself need not have earned coins, but what the chests
    // paid must be in the store.
    EXPECT_GE(store().GetInt("COINS"), afterGifts);

    ASSERT_TRUE(hammer(platform::Key::Return, GameState::GAME));
    EnemyHealth* enemy = RunUntilNear<EnemyHealth>(60.0f);
    ASSERT_NE(enemy, nullptr);
    enemy->transform()->SetPosition(Player()->transform().position());
    Frames(3);
    ASSERT_EQ(UIManager::gameState, GameState::GAMEOVER);
    ASSERT_TRUE(hammer(platform::Key::Space, GameState::MENU)) << "retry";
    // No key is pressed during this second, so a game that started now would have been started by
    // a press left over from the retry.
    Seconds(1.0f);
    EXPECT_EQ(UIManager::gameState, GameState::MENU) << "the menu waits for its own press";
}

// ---- the menu's upgrades ----

TEST_F(GameSceneTest, TheUpgradePanelsSellWithCoinsAndGiveByAdvert) {
    // Exactly the price of the first upgrade, so the test also shows that a wallet equal to the
    // price is enough.
    store().SetInt("COINS", 300);
    LoadGame();
    Frames(2);
    EXPECT_EQ(Label("BulletPrice"), "300");
    EXPECT_EQ(Label("BulletLevelText"), "等级 0");
    EXPECT_TRUE(Active("BulletCoinsBtn"));
    EXPECT_FALSE(Active("BulletAdBtn"));
    const auto* price = Find("BulletPrice")->GetComponent<platform::Text>();
    Press("BulletCoinsBtn");
    EXPECT_EQ(UIManager::COINS, 0);
    EXPECT_EQ(store().GetInt("BULLETDAMAGE"), 2);
    EXPECT_EQ(price->text, "400");
    EXPECT_FALSE(Active("BulletCoinsBtn")) << "the wallet no longer covers the next one";
    Frames(1);
    // The wallet no longer covers the guns: their advert button, which still upgrades.
    EXPECT_FALSE(Active("GunCoinsBtn"));
    ASSERT_TRUE(Active("GunAdBtn"));
    Press("GunAdBtn");
    // Both panels raise the same damage value: the bullet upgrade brought it to 2 and the gun
    // upgrade brings it to 3.
    EXPECT_EQ(store().GetInt("BULLETDAMAGE"), 3);
    EXPECT_EQ(store().GetInt("WEAOPNLEVEL"), 1);
    EXPECT_EQ(store().GetInt("WEAOPNSUPGRADECOINS"), 400);
    EXPECT_EQ(UIManager::COINS, 0);
}

TEST_F(GameSceneTest, APanelAtItsCapShowsTheMaximum) {
    LoadGame();
    // The first load serves only to read the cap from the slider, so the test follows the scene if
    // the cap changes. The second load shows a panel whose stored level is already there.
    const auto* slider = Find("BulletProg")->GetComponent<platform::Slider>();
    const int32_t cap = static_cast<int32_t>(slider->maxValue);
    store().SetInt("BULLETLEVEL", cap);
    // Plenty of coins, so that the button can only be off because of the cap and not because of
    // the price.
    store().SetInt("COINS", 100000);
    LoadGame();
    Frames(1);
    EXPECT_TRUE(Active("BulletFull"));
    EXPECT_EQ(Label("BulletLevelSlider"), "已满级!");
    EXPECT_FALSE(Find("BulletCoinsBtn")->GetComponent<platform::Button>()->interactable);
    EXPECT_FALSE(Active("BulletAdBtn"));
    // The cap belongs to one panel: the gun's level was not touched, so its panel must not show as
    // full.
    EXPECT_FALSE(Active("GunFull"));
}

// ---- the shop ----

TEST_F(GameSceneTest, TheShopSellsACharacterThatThenRunsInTheSquad) {
    store().SetInt("COINS", 1000);
    LoadGame();
    Press("ShopButton");
    Frames(2);
    ASSERT_EQ(engine->scenes().activeName(), "Shop");
    Frames(1);
    EXPECT_EQ(Label("SelectLabel"), "已使用") << "the free character is in use on a fresh install";
    Press("NextButton");
    Frames(1);
    ASSERT_TRUE(Active("BuyButton"));
    EXPECT_EQ(Label("BuyPrice"), "600");
    Press("BuyButton");
    // The purchase is stored under the character's own name, and buying also selects the character
    // without another press. 1000 - 600 leaves 400.
    EXPECT_EQ(store().GetInt("Soldier"), 1);
    EXPECT_EQ(store().GetInt("ITEMSELECTED"), 1);
    EXPECT_EQ(store().GetInt("COINS"), 400);
    EXPECT_EQ(GameEvents::Get("characters_bought"), 1);
    Press("BackButton");
    Frames(2);
    ASSERT_EQ(engine->scenes().activeName(), "Game");
    EXPECT_EQ(UIManager::COINS, 400);
    // Every squad member shows the bought character's model and no other.
    const auto soldiers = AllNamed("ModelSoldier");
    // Eight squad members each carry the full set of models, and the bought one is picked by
    // switching models on and off.
    ASSERT_EQ(soldiers.size(), 8u);
    for (platform::GameObject* m : soldiers) EXPECT_TRUE(m->activeSelf());
    for (platform::GameObject* m : AllNamed("ModelRanger")) EXPECT_FALSE(m->activeSelf());
}

// ---- flying enemies ----

TEST_F(GameSceneTest, FlyingEnemiesSwoopToALaneInFrontOfTheSquad) {
    store().SetInt("LEVEL", 4);  // the first level with a launcher
    store().SetInt("INDEXCOUNT", 2);
    store().SetInt("BULLETDAMAGE", 1);
    Start();
    // The squad a little before the launcher, out of reach of the enemies on the way.
    platform::GameObject* launcher = nullptr;
    // Keeps the last launcher of that name if the level has several.
    for (platform::GameObject* l : AllNamed("Launcher0")) launcher = l;
    ASSERT_NE(launcher, nullptr);
    Player()->transform().SetPosition({0, 0, launcher->transform().position().z - 40});
    FlyingEnemyHealth* flyer = RunUntilNear<FlyingEnemyHealth>(60.0f);
    ASSERT_NE(flyer, nullptr) << "no flying enemy came";
    Seconds(1.5f);  // the swoop is over
    // A flyer shot down on the way says nothing about where a living one settles, so the test is
    // skipped rather than failed.
    if (flyer->dead) GTEST_SKIP() << "shot down before it settled";
    const glm::vec3 p = flyer->transform()->position();
    EXPECT_NEAR(p.y, 1.3f, 1e-3f);
    // Lanes lie on whole numbers, and the limits below allow six of them, from -3 to 2.
    EXPECT_NEAR(p.x, std::round(p.x), 1e-3f);
    EXPECT_GE(p.x, -3.0f);
    EXPECT_LE(p.x, 2.0f);
    // The model of the stored theme, and no other.
    int shown = 0;
    // The right model adds 1 and a wrong one 100, so only the right model alone gives 1: none
    // gives 0, and the right one with a wrong one gives 101.
    for (int m = 0; m < 5; ++m)
        for (platform::Transform* c : flyer->transform()->children())
            if (platform::Transform* model = c->Find("Fly" + std::to_string(m)))
                if (model->gameObject()->activeSelf()) shown += m == 2 ? 1 : 100;
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace game
