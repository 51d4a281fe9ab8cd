#pragma once
// The signed amount on one door of a bonus door pair: its kind (Add or Minus) and its value, positive
// for Add and negative for Minus. Both are editable in the scene.
#include <cstdint>
#include <utility>

#include "platform/data/TypeRegistry.h"

namespace game {

enum class BonusType : int32_t { Add = 0, Minus = 1 };

class Bonus {
public:
    BonusType bonusType = BonusType::Add;
    int32_t value = 0;

    Bonus() = default;
    Bonus(BonusType bonusType, int32_t value) : bonusType(bonusType), value(value) {}

    BonusType GetBonusType() const { return bonusType; }
    int32_t GetValue() const { return value; }

    static void Describe(platform::FieldList<Bonus>& f) {
        f.Add("bonusType", &Bonus::bonusType).Add("value", &Bonus::value);
    }
    friend bool operator==(const Bonus&, const Bonus&) = default;
};

}  // namespace game

template <>
struct platform::EnumNames<game::BonusType> {
    static constexpr std::pair<const char*, game::BonusType> values[] = {{"Add", game::BonusType::Add},
                                                                         {"Minus", game::BonusType::Minus}};
};
