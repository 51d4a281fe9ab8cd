/*
 * Covers what the squad meets along the road: breakable items, bullet gates, paired doors, the
 * stop barrier and the floating coin text. A test either moves the player with Run, so that
 * physics produces the contact, or passes a hand-made contact to OnContact. Gates and doors change
 * handler->bulletsCount and fire one volley, while broken items pay into the coin totals. Many
 * checks depend on staying outside GAME, where the firing clock is idle and new bullets can be
 * credited to the obstacle. Obstacles are built before a frame is run, because labels and random
 * draws are settled when they start.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "combat/BonusUtils.h"
#include "combat/BulletBonus.h"
#include "combat/Door.h"
#include "combat/ItemHealth.h"
#include "combat/StopBullets.h"
#include "combat/TextBonus.h"
#include "core/GameEvents.h"
#include "platform/physics/Contact.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Random.h"
#include "platform/ui/WorldText.h"
#include "CombatFixture.h"

namespace game {
namespace {

using testing::CombatFixture;

class ObstacleTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        AddAudio({"Bonus", "Boom", "Crowd", kShotSound});
        BuildSquad();
    }
    // Moves the squad in a straight line over `frames` frames, so the physics sees it pass.
    void Run(const glm::vec3& from, const glm::vec3& to, int frames = 30) {
        // Both ends are included, so the squad finishes exactly on the target. Going 6 units in 30
        // frames moves it 0.2 at a time; a single jump could carry it past a thin collider without
        // contact.
        for (int i = 0; i <= frames; ++i) {
            player->transform().SetPosition(from + (to - from) * (static_cast<float>(i) / frames));
            Frames(1);
        }
    }
    platform::GameObject* Gate(int32_t count, float z = 3.0f) {
        platform::GameObject* g = scene().CreateObject("Gate");
        g->layer = 12;
        g->transform().SetPosition({0, 0, z});
        g->AddComponent<platform::BoxCollider>()->size = {6, 2, 0.2f};
        g->AddComponent<platform::WorldText>();
        auto* b = g->AddComponent<BulletBonus>();
        // The count and the label are set before the next frame, in which the gate writes its
        // text.
        b->bulletCount = count;
        b->bonusText = g->GetComponent<platform::WorldText>();
        return g;
    }
    platform::Contact ContactWith(platform::GameObject* other) {
        platform::Contact c;
        c.other = other;
        c.points.push_back({});
        return c;
    }
};

// ---- destructible items ----

class ItemTest : public ObstacleTest {
protected:
    platform::GameObject* Item(int32_t health) {
        const std::string name = "item" + std::to_string(health);
        // The 99 coins are there to be overwritten: the reward is worked out from the hit points.
        // The label, explosion and body are referenced by child name.
        engine->assets().AddDocument("templates/" + name + ".json", R"({"objects": [{"name": "Item", "layer": "Items",
            "components": [
              {"type": "BoxCollider"},
              {"type": "ItemHealth", "health": )" + std::to_string(health) + R"(, "coins": 99,
               "textBonus": "popup", "explosionSound": "Boom", "healthText": "@Label",
               "explodeParticle": "@Explosion", "rend": ["@Body"]}],
            "children": [
              {"name": "Label", "components": [{"type": "WorldText"}]},
              {"name": "Explosion", "active": false, "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
              {"name": "Body", "components": [{"type": "MeshRenderer"}]}]}]})");
        const platform::TemplateDoc* doc = engine->assets().Template(name);
        // A template that failed to load is recorded here with its error, before the next line
        // dereferences it.
        EXPECT_NE(doc, nullptr) << engine->assets().lastError();
        return engine->assets().Instantiate(*doc, scene(), {1, 0, 5}, glm::quat(1, 0, 0, 0));
    }
    static platform::GameObject* Child(platform::GameObject* go, const char* name) {
        return go->transform().Find(name)->gameObject();
    }
};

TEST_F(ItemTest, CoinRewardIsHitPointsOverFiveTruncated) {
    struct Case {
        int32_t health, coins;
    };
    // Integer division drops the remainder toward zero: 14 / 5 is 2, 4 / 5 is 0 and -7 / 5 is -1,
    // not -2. The value is read with no frame in between, so it is set at creation.
    for (const Case c : {Case{10, 2}, Case{14, 2}, Case{4, 0}, Case{0, 0}, Case{-7, -1}}) {
        EXPECT_EQ(Item(c.health)->GetComponent<ItemHealth>()->coins, c.coins) << c.health;
    }
}

TEST_F(ItemTest, BreaksAtTheTenthPointPaysOnceAndNeverShowsANegativeLabel) {
    AddRewardScreen();
    platform::GameObject* item = Item(10);
    platform::Handle<platform::GameObject> handle = item;
    auto* h = item->GetComponent<ItemHealth>();
    auto* label = Child(item, "Label")->GetComponent<platform::WorldText>();
    // Must be fetched now: breaking the item takes the explosion out of its children, and Child
    // would no longer find it.
    platform::Handle<platform::GameObject> boom = Child(item, "Explosion");
    Frames(1);
    EXPECT_EQ(label->text, "10");
    for (int i = 0; i < 9; ++i) h->TakeItemDamage(1);
    Frames(1);
    EXPECT_EQ(label->text, "1");
    EXPECT_FALSE(h->dead);

    // The tenth point, and six more bullets of the same volley in the same step.
    for (int i = 0; i < 7; ++i) h->TakeItemDamage(1);
    EXPECT_TRUE(h->dead);
    EXPECT_FALSE(item->GetComponent<platform::BoxCollider>()->enabled());
    EXPECT_FALSE(label->enabled());
    // 10 / 5 = 2, paid once although seven hits landed on the last point.
    EXPECT_EQ(LevelDone::LEVELCOINS, 2);
    EXPECT_EQ(UIManager::COINS, 2);
    EXPECT_EQ(levelDone->bonusCount, 1);
    EXPECT_EQ(Plays("Boom"), 1);
    EXPECT_EQ(GameEvents::Get("items_broken"), 1);
    EXPECT_EQ(GameEvents::Get("kills"), 0);
    auto popups = scene().FindObjectsOfType<TextBonus>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->coinText->text, "+2");
    ASSERT_TRUE(boom);
    EXPECT_TRUE(boom->activeSelf());
    EXPECT_TRUE(boom->GetComponent<platform::ParticleSystem>()->isPlaying());
    // Without a parent it escapes the item's removal; the next check shows that detaching kept its
    // world position.
    EXPECT_EQ(boom->transform().parent(), nullptr) << "the explosion is taken out of the item";
    EXPECT_EQ(boom->transform().position(), glm::vec3(1, 0, 5)) << "and stays where the item was";
    EXPECT_FALSE(Child(item, "Body")->GetComponent<platform::MeshRenderer>()->enabled());

    // Gives the label a chance to refresh after the break, so a late write of zero or less would
    // be caught.
    Frames(1);
    EXPECT_EQ(label->text, "1") << "the hidden label keeps its last positive value";
    // Together with the frame above, the two waits fall on either side of the half second after
    // which the item is removed.
    Seconds(0.4f);
    EXPECT_TRUE(handle);
    Seconds(0.15f);
    EXPECT_FALSE(handle);
    // The item is gone after half a second; its explosion plays on and goes once it has faded.
    const auto& ps = *boom->GetComponent<platform::ParticleSystem>();
    // The template leaves duration and lifetime at their defaults, so the time is read from the
    // component rather than written out.
    const float faded = ps.duration + ps.startLifetime;
    // Guards the subtraction below: about 0.55 s have already passed, and the remaining wait must
    // stay positive.
    ASSERT_GT(faded, 0.6f);
    EXPECT_TRUE(boom);
    // Stops about 0.05 s before the explosion is due to go; the following 0.1 s carries the test
    // past that moment.
    Seconds(faded - 0.55f - 0.05f);
    EXPECT_TRUE(boom);
    Seconds(0.1f);
    EXPECT_FALSE(boom);
}

TEST_F(ItemTest, AFourPointItemPaysNothingAndSaysSo) {
    auto* h = Item(4)->GetComponent<ItemHealth>();
    // One blow of 4 uses up the item exactly. The reward is 4 / 5 = 0, but the popup still
    // appears, showing "+0".
    h->TakeItemDamage(4);  // in the menu: items take damage in any state
    EXPECT_TRUE(h->dead);
    EXPECT_EQ(UIManager::COINS, 0);
    auto popups = scene().FindObjectsOfType<TextBonus>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->coinText->text, "+0");
}

TEST_F(ItemTest, BulletsBreakItThroughThePhysics) {
    // With 5 damage a bullet, two of the seven are enough for 10 points; the others reach an item
    // that is already broken.
    store().SetInt("BULLETDAMAGE", 5);
    AddRewardScreen();
    platform::GameObject* item = Item(10);
    // Centres the item on the fourth of the seven muzzles. Its width of 4 spans the whole row, so
    // no bullet passes at the side.
    item->transform().SetPosition({kMuzzleSpacing * 3.0f, 0, 5});
    item->GetComponent<platform::BoxCollider>()->size = {4, 2, 0.5f};
    Frames(1);
    handler->Shoot(7);
    Seconds(0.5f);
    EXPECT_EQ(GameEvents::Get("items_broken"), 1);
    EXPECT_EQ(UIManager::COINS, 2);
    EXPECT_TRUE(Haptics().empty()) << "items give no haptic feedback";
}

// ---- bullet gates ----

TEST_F(ObstacleTest, GateReplacesTheCountAndFiresOneVolleyAtOnce) {
    platform::GameObject* g = Gate(3);
    Frames(1);
    EXPECT_EQ(g->GetComponent<platform::WorldText>()->text, "3");
    // Written straight to the field, which fires nothing. Starting from 5 also tells replacing
    // from adding, which would not end at 3.
    handler->bulletsCount = 5;
    Run({0, 0, 0}, {0, 0, 6});
    EXPECT_EQ(handler->bulletsCount, 3);
    EXPECT_EQ(BulletCount(), 3);
    EXPECT_EQ(Plays("Bonus"), 1);
    EXPECT_EQ(Plays(kShotSound), 1);
    EXPECT_EQ(g->GetComponent<BulletBonus>()->addAmount, 3);
    EXPECT_FALSE(g->GetComponent<platform::BoxCollider>()->enabled());
    EXPECT_EQ(GameEvents::Get("gates_passed"), 1);
    // Walking back crosses the same spot, but the gate's collider is off, so no second contact
    // arises.
    Run({0, 0, 6}, {0, 0, 0});  // one use per gate
    EXPECT_EQ(Plays("Bonus"), 1);
    EXPECT_EQ(BulletCount(), 3);
}

TEST_F(ObstacleTest, OnlyTheObjectNamedPlayerOpensAGate) {
    platform::GameObject* g = Gate(4);
    platform::GameObject* runner = scene().CreateObject("Runner");
    runner->tag = "Player";  // the tag alone is not enough
    runner->AddComponent<platform::SphereCollider>();
    runner->transform().SetPosition({0, 0, 10});
    Frames(1);
    for (int i = 0; i <= 30; ++i) {
        // The runner moves from z 10 to z 1 and so crosses the gate at z 3. The checks below
        // therefore mean that it was ignored, not that it missed.
        runner->transform().SetPosition({0, 0, 10.0f - i * 0.3f});
        Frames(1);
    }
    EXPECT_EQ(handler->bulletsCount, 0);
    EXPECT_TRUE(g->GetComponent<platform::BoxCollider>()->enabled());
    EXPECT_EQ(GameEvents::Get("gates_passed"), 0);
}

TEST_F(ObstacleTest, QuestionMarkGateGrantsOneToSixNeverSeven) {
    std::vector<platform::GameObject*> gates;
    // The gates stand from z 50 onward, clear of the squad, so none is used before the loop below
    // reaches it.
    for (int i = 0; i < 200; ++i) gates.push_back(Gate(BulletBonus::kRandomCount, 50.0f + i));
    Frames(1);
    EXPECT_EQ(gates[0]->GetComponent<platform::WorldText>()->text, "?");
    std::set<int32_t> seen;
    for (platform::GameObject* g : gates) {
        auto* b = g->GetComponent<BulletBonus>();
        // Calling OnContact directly spares a walk through 200 gates. Each gate makes its own
        // draw, which must match what the handler received.
        b->OnContact(ContactWith(player.Get()));
        ASSERT_GE(b->addAmount, 1);
        ASSERT_LE(b->addAmount, 6);
        EXPECT_EQ(handler->bulletsCount, b->addAmount);
        seen.insert(b->addAmount);
    }
    // With every amount already held between 1 and 6, six different values mean that each of them
    // was drawn.
    EXPECT_EQ(seen.size(), 6u);
}

// ---- door pairs ----

class DoorTest : public ObstacleTest {
protected:
    // A pair at z 3 with its doors on child objects: the right one at x 1.5, the left one at x 0.
    Door* Pair(Bonus right, Bonus left) {
        platform::GameObject* pair = scene().CreateObject("Doors");
        pair->transform().SetPosition({0, 0, 3});
        auto* door = pair->AddComponent<Door>();
        door->rightBonus = right;
        door->leftBonus = left;
        const float xs[] = {1.5f, 0.0f};
        // The sign of x decides name and label. The right door comes first, so its collider is
        // also first in doorsColliders, an order that the overlap test relies on.
        for (float x : xs) {
            platform::GameObject* d = scene().CreateObject(x > 0 ? "RightDoor" : "LeftDoor", &pair->transform());
            d->layer = 12;
            d->transform().SetLocalPosition({x, 0, 0});
            auto* col = d->AddComponent<platform::BoxCollider>();
            col->size = {1, 2, 0.2f};
            door->doorsColliders.push_back(col);
            auto* text = d->AddComponent<platform::WorldText>();
            (x > 0 ? door->rightDoorText : door->leftDoorText) = text;
        }
        return door;
    }
};

TEST_F(DoorTest, PassingADoorAddsItsAmountWithinOneToSevenAndFires) {
    struct Case {
        int32_t current;
        bool right;
        Bonus rightBonus, leftBonus;
        int32_t expected;
    };
    // Results are held between 1 and 7: 2 - 5 = -3 becomes 1, and 6 + 4 = 10 becomes 7. The last
    // case swaps the kinds, so the side decides and not the sign.
    const Case cases[] = {
        {0, true, {BonusType::Add, 3}, {BonusType::Minus, -2}, 3},
        {2, false, {BonusType::Add, 3}, {BonusType::Minus, -5}, 1},
        {6, true, {BonusType::Add, 4}, {BonusType::Minus, -1}, 7},
        {5, false, {BonusType::Add, 1}, {BonusType::Minus, -2}, 3},
        {1, false, {BonusType::Minus, -4}, {BonusType::Add, 2}, 3},  // x = 0 is the left door
    };
    int passed = 0;
    for (const Case& c : cases) {
        Door* door = Pair(c.rightBonus, c.leftBonus);
        Frames(1);
        EXPECT_EQ(door->rightDoorText->text, BonusUtils::GetBonusString(c.rightBonus));
        // Setting the field directly fires nothing, so the bullets counted below come from the
        // door.
        handler->bulletsCount = c.current;
        const int bulletsBefore = BulletCount();
        const float x = c.right ? 1.5f : 0.0f;
        Run({x, 0, 0}, {x, 0, 6});
        EXPECT_EQ(handler->bulletsCount, c.expected) << c.current;
        // The volley has the size of the new total, not of the amount added: from 5 with -2, three
        // bullets fly.
        EXPECT_EQ(BulletCount() - bulletsBefore, c.expected);
        EXPECT_EQ(GameEvents::Get("gates_passed"), ++passed);
        // Using one door switches off both, which is why the return through the other door finds
        // nothing to touch.
        for (const auto& col : door->doorsColliders) EXPECT_FALSE(col->enabled());

        // Single use: going back through the other door changes nothing.
        const float other = c.right ? 0.0f : 1.5f;
        Run({other, 0, 6}, {other, 0, 0});
        EXPECT_EQ(handler->bulletsCount, c.expected);
        EXPECT_EQ(GameEvents::Get("gates_passed"), passed);
        scene().Destroy(door->gameObject());
        Frames(1);
    }
}

TEST_F(DoorTest, ASquadOverlappingBothDoorsGetsTheDoorUnderItsCentre) {
    // The right door is created first, so its contact arrives first; it must not win for that reason.
    struct Case {
        float x;
        int32_t expected;  // from 2 bullets: +3 on the right, -1 on the left
    };
    // The doors stand at 0 and 1.5, so the dividing line is 0.75. The cases at 0.74 and 0.76 test
    // it from both sides: 2 - 1 = 1 on the left, 2 + 3 = 5 on the right.
    for (const Case c : {Case{0.6f, 1}, Case{0.9f, 5}, Case{0.74f, 1}, Case{0.76f, 5}}) {
        Door* door = Pair({BonusType::Add, 3}, {BonusType::Minus, -1});
        // The doors leave free space from x 0.5 to 1. At x 0.6 this sphere spans -0.6 to 1.8 and
        // touches both.
        player->GetComponent<platform::SphereCollider>()->radius = 1.2f;  // wider than the gap between the doors
        Frames(1);
        handler->bulletsCount = 2;
        Run({c.x, 0, 0}, {c.x, 0, 6});
        EXPECT_EQ(handler->bulletsCount, c.expected) << "squad at x " << c.x;
        scene().Destroy(door->gameObject());
        Frames(1);
    }
}

TEST_F(DoorTest, BothDoorsOnOneObjectAreToldApartByTheirCentres) {
    platform::GameObject* pair = scene().CreateObject("Doors");
    auto* door = pair->AddComponent<Door>();
    door->rightBonus = {BonusType::Add, 5};
    door->leftBonus = {BonusType::Minus, -3};
    auto* right = pair->AddComponent<platform::BoxCollider>();
    right->center = {1, 0, 0};
    auto* left = pair->AddComponent<platform::BoxCollider>();
    left->center = {-1, 0, 0};
    // Both colliders share one transform, so object positions cannot separate the sides; the
    // centres at 1 and -1 must.
    door->doorsColliders = {right, left};
    EXPECT_EQ(door->GetBulletAmountToAdd(right), 5);
    EXPECT_FALSE(right->enabled());
    EXPECT_FALSE(left->enabled());
    // The first call has already disabled this collider, yet the lookup still answers. Single use
    // comes from the missing contacts, not from a check in this method.
    EXPECT_EQ(door->GetBulletAmountToAdd(left), -3);
}

TEST_F(DoorTest, RandomPairsDrawBothDoorsAndLabelThem) {
    std::set<std::string> labels;
    for (int i = 0; i < 60; ++i) {
        Door* door = Pair({}, {});
        // Set before the pair's first frame, in which the draw takes place and the labels are
        // written. The empty bonuses passed above are replaced by it.
        door->randomBonuses = true;
        Frames(1);
        for (const Bonus& b : {door->rightBonus, door->leftBonus}) {
            if (b.GetBonusType() == BonusType::Add) {
                EXPECT_GE(b.GetValue(), 1);
                EXPECT_LE(b.GetValue(), 5);
            } else {
                EXPECT_GE(b.GetValue(), -5);
                EXPECT_LE(b.GetValue(), -1);
            }
        }
        labels.insert(door->rightDoorText->text);
        labels.insert(door->leftDoorText->text);
        scene().Destroy(door->gameObject());
    }
    EXPECT_TRUE(labels.count("+4") || labels.count("+3"));
    EXPECT_TRUE(labels.count("-2") || labels.count("-1"));
    // A sign and one digit make two characters, so a doubled sign such as "--3" would fail.
    for (const auto& l : labels) EXPECT_TRUE(l.size() == 2 && (l[0] == '+' || l[0] == '-')) << l;
}

TEST(BonusUtilsTest, DrawsEveryAmountWithEvenOddsPerKind) {
    // The fixed seed makes the counts the same on each run, so the tolerances below cannot fail by
    // chance.
    platform::Random random(7);
    std::map<int32_t, int> counts;
    int adds = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        const Bonus b = BonusUtils::GetRandomBonus(random);
        adds += b.GetBonusType() == BonusType::Add;
        EXPECT_EQ(b.GetBonusType() == BonusType::Add, b.GetValue() > 0);
        ++counts[b.GetValue()];
    }
    // Five positive and five negative amounts. Half the draws go to each kind, so one amount
    // should get 0.5 / 5 = 0.1 of them, about 400 of 4000, give or take 120.
    EXPECT_EQ(counts.size(), 10u);
    EXPECT_NEAR(adds / static_cast<double>(n), 0.5, 0.05);
    for (const auto& [v, c] : counts) EXPECT_NEAR(c / static_cast<double>(n), 0.1, 0.03) << v;
}

TEST(BonusUtilsTest, AmountsAreSignedAndLabelsShowTheSignOnce) {
    struct Case {
        Bonus bonus;
        int32_t amount;
        const char* label;
    };
    const Case cases[] = {
        {{BonusType::Add, 3}, 3, "+3"},
        {{BonusType::Minus, -3}, -3, "-3"},
        {{BonusType::Minus, -5}, -5, "-5"},
        {{BonusType::Minus, INT32_MIN}, INT32_MIN, "-2147483648"},
    };
    // The stored value already carries its sign, so the label must not add a second minus.
    // INT32_MIN is included because it has no positive counterpart in 32 bits: a label built by
    // negating the value would overflow.
    for (const Case& c : cases) {
        EXPECT_EQ(BonusUtils::GetBulletAmountToAdd(c.bonus), c.amount);
        EXPECT_EQ(BonusUtils::GetBonusString(c.bonus), c.label);
    }
}

// ---- stop barrier ----

TEST_F(ObstacleTest, StopBarrierSilencesTheClockButALaterGateStillFiresItsVolley) {
    platform::GameObject* barrier = scene().CreateObject("Stop");
    barrier->transform().SetPosition({0, 0, 3});
    barrier->AddComponent<platform::BoxCollider>()->size = {6, 2, 0.2f};
    barrier->AddComponent<StopBullets>();
    // Placed behind the barrier, so the squad reaches it after firing has been switched off.
    platform::GameObject* gate = Gate(4, 8.0f);
    Frames(1);
    handler->Shoot(2);
    SetGame();
    Seconds(1.0f);
    const int firing = Plays(kShotSound);
    // One sound comes from the direct Shoot and at least two from the clock, proving that it was
    // running before the barrier.
    EXPECT_GE(firing, 3);

    Run({0, 0, 0}, {0, 0, 5});
    // The barrier works by disabling the handler component; the gate below can still call its
    // Shoot.
    EXPECT_FALSE(handler->enabled());
    EXPECT_FALSE(barrier->GetComponent<platform::BoxCollider>()->enabled());
    // Read after the walk, since the clock may have fired on the way to the barrier.
    const int stopped = Plays(kShotSound);
    Seconds(1.0f);
    EXPECT_EQ(Plays(kShotSound), stopped);

    const int bullets = BulletCount();
    Run({0, 0, 5}, {0, 0, 10});
    EXPECT_EQ(handler->bulletsCount, 4);
    EXPECT_EQ(BulletCount() - bullets, 4);
    // The gate adds exactly one sound. The second of waiting below shows that the new count of 4
    // does not restart the clock.
    EXPECT_EQ(Plays(kShotSound), stopped + 1);
    Seconds(1.0f);
    EXPECT_EQ(Plays(kShotSound), stopped + 1);
    EXPECT_FALSE(gate->GetComponent<platform::BoxCollider>()->enabled());
}

TEST_F(ObstacleTest, StopBarrierIgnoresAnythingNotTaggedPlayerAndOffersItsSound) {
    platform::GameObject* barrier = scene().CreateObject("Stop");
    auto* stop = barrier->AddComponent<StopBullets>();
    Frames(1);
    platform::GameObject* enemy = scene().CreateObject("Player");  // the name does not count here
    enemy->tag = "Enemies";
    // Gives the enemy its own handler, the one a barrier judging by name would switch off.
    enemy->AddComponent<BulletsHandler>();
    stop->OnContact(ContactWith(enemy));
    EXPECT_TRUE(enemy->GetComponent<BulletsHandler>()->enabled());
    // Reached through the type registry, so the registered name has to stay the same.
    ASSERT_TRUE(platform::TypeRegistry::Get().Find("StopBullets")->Call(stop, "PlaySounds"));
    EXPECT_EQ(Plays("Crowd"), 1);
}

// ---- floating coin text ----

TEST_F(ObstacleTest, CoinTextPopsRisesShrinksAndGoes) {
    ASSERT_NE(engine->assets().AddDocument("templates/popup2.json", R"({"objects": [{"name": "Popup",
        "components": [{"type": "WorldText"},
          {"type": "TextBonus", "coinText": "@Popup", "scaleFactor": [2, 2, 2], "scaleTime": 0.2, "ease": "Linear",
           "positionOnY": 3, "posTime": 0.5, "scale2Factor": [0, 0, 0], "scale2Time": 0.5, "ease2": "Linear"}]}]})"),
              nullptr)
        << engine->assets().lastError();
    // Holding a handle lets the test see the popup remove itself. Its text is already set on
    // return, before a frame has run.
    platform::Handle<platform::GameObject> popup = TextBonus::Spawn(Ref("popup2"), {1, 0, 2}, "+7");
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->GetComponent<platform::WorldText>()->text, "+7");
    // Past both the 0.2 s growth and the 0.5 s rise but before the shrink, so scale and height
    // rest at their targets.
    Seconds(0.6f);
    EXPECT_NEAR(popup->transform().localScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(popup->transform().localPosition().y, 3.0f, 1e-4f);
    Seconds(0.5f);  // 1.1 s: shrinking since 0.75 s
    // Linear shrinking for 0.35 of its 0.5 s leaves about 2 * 0.3 = 0.6, well under the limit.
    EXPECT_LT(popup->transform().localScale().x, 1.5f);
    Seconds(0.3f);
    // The shrink ends at 1.25 s, but the popup still exists at 1.4 s and is gone by 1.55 s, so
    // removal follows the animation after a short delay.
    EXPECT_TRUE(popup);
    Seconds(0.15f);
    EXPECT_FALSE(popup);
}

}  // namespace
}  // namespace game
