/*
 * Makes a door bonus in two draws, the kind and then an entry of that kind's table, and turns a
 * finished bonus into a bullet amount or a label. It keeps no state of its own; the generator
 * passed in is what advances.
 */
#include "combat/BonusUtils.h"

#include <cstdlib>

#include "platform/Engine.h"
#include "platform/time/Random.h"

namespace game {

namespace {
constexpr BonusType kBonusTypes[] = {BonusType::Add, BonusType::Minus};
}

BonusType BonusUtils::GetRandomBonusType(platform::Random& random) {
    constexpr int32_t count = static_cast<int32_t>(std::size(kBonusTypes));
    // The upper bound of Range is exclusive, so a count of 2 yields index 0 or 1.
    return kBonusTypes[random.Range(0, count)];
}

Bonus BonusUtils::GetRandomBonus() { return GetRandomBonus(platform::Engine::Current().random()); }

Bonus BonusUtils::GetRandomBonus(platform::Random& random) {
    // The kind is drawn before the index; swapping them would change the bonuses a given seed
    // produces. Minus with index 2 gives -3.
    const BonusType type = GetRandomBonusType(random);
    const auto& table = type == BonusType::Add ? addValues : minesValues;
    const int32_t index = random.Range(0, static_cast<int32_t>(table.size()));
    return Bonus(type, table[static_cast<size_t>(index)]);
}

int32_t BonusUtils::GetBulletAmountToAdd(const Bonus& bonus) { return bonus.GetValue(); }

std::string BonusUtils::GetBonusString(const Bonus& bonus) {
    // A minus shows its magnitude, formed in 64 bits so that of the smallest 32-bit value is exact too.
    const bool add = bonus.GetBonusType() == BonusType::Add;
    std::string text(1, add ? '+' : '-');
    text.append(add ? std::to_string(bonus.GetValue())
                    : std::to_string(std::llabs(static_cast<long long>(bonus.GetValue()))));
    return text;
}

}  // namespace game
