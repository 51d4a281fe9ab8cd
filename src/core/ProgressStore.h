#pragma once
// The player's progress: named 32-bit integers in the engine's settings store. One getter and one setter
// per key; a key that was never written reads 0. Nothing is cached here and nothing is clamped: the only
// in-memory copy of a stored value is the coin total of UIManager.
#include <cstdint>
#include <string>

namespace game {

class ProgressStore {
public:
    static inline const std::string COINSKEY = "COINS";
    static inline const std::string LEVELCOINSKEY = "LEVELCOINS";
    static inline const std::string SOUNDKEY = "SOUNDS";
    static inline const std::string LEVELKEY = "LEVEL";
    static inline const std::string SHOCKKEY = "SHOCK";
    static inline const std::string BULLETSLEVELKEY = "BULLETLEVEL";
    static inline const std::string BULLETSUPGRADECOINSKEY = "BULLETSUPGRADECOINS";
    static inline const std::string BULLETDAMAGEKEY = "BULLETDAMAGE";
    static inline const std::string WEAOPNSLEVELKEY = "WEAOPNLEVEL";
    static inline const std::string WEAOPNSUPGRADECOINSKEY = "WEAOPNSUPGRADECOINS";
    static inline const std::string LEVELCOUNTERKEY = "LEVELCOUNTER";
    static inline const std::string INDEXCOUNTKEY = "INDEXCOUNT";
    static inline const std::string ENEMYHEALTHPOINT = "ENEMYHEALTHPOINTKEY";
    static inline const std::string BIGENEMYHEALTHPOINT = "BIGENEMYHEALTHPOINTKEY";
    static inline const std::string FLYENEMYHEALTHPOINT = "FLYENEMYHEALTHPOINTKEY";
    // Keys used directly by other components; listed here so the whole key table lives in one place.
    static inline const std::string ITEMSELECTEDKEY = "ITEMSELECTED";
    static inline const std::string LOGOKEY = "Logo";

    static int32_t GetCoins() { return Get(COINSKEY); }
    static void SaveCoins(int32_t coinsAmount) { Set(COINSKEY, coinsAmount); }
    static int32_t GetLevelCoins() { return Get(LEVELCOINSKEY); }
    static void SaveLevelCoins(int32_t coinsAmount) { Set(LEVELCOINSKEY, coinsAmount); }
    static int32_t GetSoundState() { return Get(SOUNDKEY); }
    static void SetSoundState(int32_t state) { Set(SOUNDKEY, state); }
    static int32_t GetLevel() { return Get(LEVELKEY); }
    static void SaveLevel(int32_t level) { Set(LEVELKEY, level); }
    static int32_t GetShock() { return Get(SHOCKKEY); }
    static void SetShock(int32_t state) { Set(SHOCKKEY, state); }
    static int32_t GetBulletsLevel() { return Get(BULLETSLEVELKEY); }
    static void SaveBulletsLevel(int32_t level) { Set(BULLETSLEVELKEY, level); }
    static int32_t GetBulletsUpgradeCoins() { return Get(BULLETSUPGRADECOINSKEY); }
    static void SaveBulletsUpgradeCoins(int32_t coinsAmount) { Set(BULLETSUPGRADECOINSKEY, coinsAmount); }
    static int32_t GetBulletDamage() { return Get(BULLETDAMAGEKEY); }
    static void SaveBulletDamage(int32_t damage) { Set(BULLETDAMAGEKEY, damage); }
    static int32_t GetWeaponLevel() { return Get(WEAOPNSLEVELKEY); }
    static void SaveWeaponLevel(int32_t level) { Set(WEAOPNSLEVELKEY, level); }
    static int32_t GetWeaponsUpgradeCoins() { return Get(WEAOPNSUPGRADECOINSKEY); }
    static void SaveWeaponsUpgradeCoins(int32_t coinsAmount) { Set(WEAOPNSUPGRADECOINSKEY, coinsAmount); }
    static int32_t GetLevelCounter() { return Get(LEVELCOUNTERKEY); }
    static void SaveLevelCounter(int32_t level) { Set(LEVELCOUNTERKEY, level); }
    static int32_t GetIndexCount() { return Get(INDEXCOUNTKEY); }
    static void SaveIndexCounter(int32_t indexCounter) { Set(INDEXCOUNTKEY, indexCounter); }
    static int32_t GetEnemyHealthPoint() { return Get(ENEMYHEALTHPOINT); }
    static void SaveEnemyHealthPoint(int32_t point) { Set(ENEMYHEALTHPOINT, point); }
    static int32_t GetBigEnemyHealthPoint() { return Get(BIGENEMYHEALTHPOINT); }
    static void SaveBigEnemyHealthPoint(int32_t point) { Set(BIGENEMYHEALTHPOINT, point); }
    static int32_t GetFlyEnemyHealthPoint() { return Get(FLYENEMYHEALTHPOINT); }
    static void SaveFlyEnemyHealthPoint(int32_t point) { Set(FLYENEMYHEALTHPOINT, point); }

    // The theme index as every per-theme list must read it: a value outside 0..4 (a 5 left behind when the
    // game was killed between the cycle step and the next repair) counts as theme 0.
    static int32_t GetThemeIndex() {
        const int32_t i = GetIndexCount();
        return i >= 0 && i <= 4 ? i : 0;
    }

    // Direct access for the keys that components use by literal (the level, character records).
    static int32_t Get(const std::string& key);
    static void Set(const std::string& key, int32_t value);
    // The explicit save that the game asks for after a login-flag write.
    static void Save();
};

}  // namespace game
