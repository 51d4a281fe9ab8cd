#pragma once
// Draws and formats door bonuses. A random bonus is Add or Minus with probability 1/2 each, then one of
// five amounts of that kind with equal chance: 1..5 or -1..-5. Draws come from the engine's seeded
// generator, so a headless run repeats.
#include <array>
#include <cstdint>
#include <string>

#include "combat/Bonus.h"

namespace platform {
class Random;
}

namespace game {

class BonusUtils {
public:
    static constexpr std::array<int32_t, 5> addValues{1, 2, 3, 4, 5};
    static constexpr std::array<int32_t, 5> minesValues{-1, -2, -3, -4, -5};

    // From the current engine's generator.
    static Bonus GetRandomBonus();
    static Bonus GetRandomBonus(platform::Random& random);
    // The signed value, for Add and Minus alike (a minus bonus yields a negative amount).
    static int32_t GetBulletAmountToAdd(const Bonus& bonus);
    // "+3" for Add 3, "-3" for Minus -3 (a minus shows the value's magnitude after its sign).
    static std::string GetBonusString(const Bonus& bonus);

private:
    static BonusType GetRandomBonusType(platform::Random& random);
};

}  // namespace game
