/*
 * Pins down how saved progress is read and written: which key an accessor uses, that an unset
 * value reads as 0, and which values are corrected on the way out. Most accessors pass the stored
 * number through unchanged, GetThemeIndex filters it, and loading the game scene writes usable
 * starting values into the store. The tests compare the accessors with direct reads and writes of
 * the same store.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "core/ProgressStore.h"
#include "platform/Engine.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using testing::GameFixture;

class ProgressStoreTest : public GameFixture {};

// Every key pairs its getter with its setter under the stored literal the saved games use.
TEST_F(ProgressStoreTest, EachAccessorUsesItsKey) {
    struct Case {
        const char* key;
        int32_t (*get)();
        void (*set)(int32_t);
    };
    // The keys are compared letter by letter, spelling included. Changing one would make its
    // getter read 0 for a player whose value lies under the old key.
    const Case cases[] = {
        {"COINS", ProgressStore::GetCoins, ProgressStore::SaveCoins},
        {"LEVELCOINS", ProgressStore::GetLevelCoins, ProgressStore::SaveLevelCoins},
        {"SOUNDS", ProgressStore::GetSoundState, ProgressStore::SetSoundState},
        {"LEVEL", ProgressStore::GetLevel, ProgressStore::SaveLevel},
        {"SHOCK", ProgressStore::GetShock, ProgressStore::SetShock},
        {"BULLETLEVEL", ProgressStore::GetBulletsLevel, ProgressStore::SaveBulletsLevel},
        {"BULLETSUPGRADECOINS", ProgressStore::GetBulletsUpgradeCoins, ProgressStore::SaveBulletsUpgradeCoins},
        {"BULLETDAMAGE", ProgressStore::GetBulletDamage, ProgressStore::SaveBulletDamage},
        {"WEAOPNLEVEL", ProgressStore::GetWeaponLevel, ProgressStore::SaveWeaponLevel},
        {"WEAOPNSUPGRADECOINS", ProgressStore::GetWeaponsUpgradeCoins, ProgressStore::SaveWeaponsUpgradeCoins},
        {"LEVELCOUNTER", ProgressStore::GetLevelCounter, ProgressStore::SaveLevelCounter},
        {"INDEXCOUNT", ProgressStore::GetIndexCount, ProgressStore::SaveIndexCounter},
        {"ENEMYHEALTHPOINTKEY", ProgressStore::GetEnemyHealthPoint, ProgressStore::SaveEnemyHealthPoint},
        {"BIGENEMYHEALTHPOINTKEY", ProgressStore::GetBigEnemyHealthPoint, ProgressStore::SaveBigEnemyHealthPoint},
        {"FLYENEMYHEALTHPOINTKEY", ProgressStore::GetFlyEnemyHealthPoint, ProgressStore::SaveFlyEnemyHealthPoint},
    };
    // The value grows by 13 per row (17, 30, 43), so a getter tied to another row's key does not
    // match by chance.
    int32_t value = 17;
    for (const auto& c : cases) {
        // This also catches an earlier setter that wrote to this row's key.
        EXPECT_EQ(c.get(), 0) << c.key << " must read 0 on a fresh install";
        c.set(value);
        EXPECT_EQ(store().GetInt(c.key), value) << c.key;
        EXPECT_EQ(c.get(), value) << c.key;
        store().SetInt(c.key, -value);  // negative values round-trip unchanged
        EXPECT_EQ(c.get(), -value) << c.key;
        value += 13;
    }
    ProgressStore::SaveCoins(INT32_MIN);
    EXPECT_EQ(ProgressStore::GetCoins(), INT32_MIN);
}

TEST_F(ProgressStoreTest, ThemeIndexOutsideRangeReadsAsZero) {
    for (int32_t stored : {0, 1, 4}) {
        ProgressStore::SaveIndexCounter(stored);
        EXPECT_EQ(ProgressStore::GetThemeIndex(), stored);
    }
    // Valid indices are 0 to 4, so 5 is the first one past the end.
    for (int32_t stored : {5, 6, -1, INT32_MAX}) {
        ProgressStore::SaveIndexCounter(stored);
        EXPECT_EQ(ProgressStore::GetThemeIndex(), 0) << stored;
    }
}

TEST_F(ProgressStoreTest, GameSceneRepairsDefaultsOnAFreshInstall) {
    // Loading the scene replaces the zeros of a fresh store where 0 is no usable start, such as
    // damage. COINS stays 0, since an empty purse is a valid state.
    LoadGame();
    EXPECT_EQ(store().GetInt("BULLETDAMAGE"), 1);
    EXPECT_EQ(store().GetInt("BULLETSUPGRADECOINS"), 300);
    EXPECT_EQ(store().GetInt("WEAOPNSUPGRADECOINS"), 300);
    EXPECT_EQ(store().GetInt("LEVELCOINS"), 1);
    EXPECT_EQ(store().GetInt("COINS"), 0);
}

}  // namespace
}  // namespace game
