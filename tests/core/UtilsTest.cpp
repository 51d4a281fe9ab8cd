/*
 * Checks the short coin labels and the wrapping 32-bit arithmetic at their edges.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/Utils.h"
#include "core/WrapMath.h"

namespace game {
namespace {

TEST(FormatAmountString, CoinLabels) {
    struct Case {
        int32_t amount;
        const char* text;
    };
    // Digits are cut, not rounded: 1999999 gives 1.9M. Thousands are grouped for positive amounts,
    // while negative ones stay plain.
    const Case cases[] = {
        {0, "0"},           {999, "999"},         {1000, "1 000"},      {1005, "1 005"},
        {999999, "999 999"}, {-5, "-5"},          {-1500, "-1500"},     {INT32_MIN, "-2147483648"},
        {1000000, "1M"},    {1250000, "1.2M"},    {1999999, "1.9M"},    {999999999, "999.9M"},
        {1000000000, "1B"}, {INT32_MAX, "2.1B"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::FormatAmountString(c.amount), c.text) << c.amount;
}

TEST(FormatAmountString, NeverEmptyAndShort) {
    // The 64-bit counter can pass INT32_MAX and so end the loop.
    for (int64_t a = 999000; a <= INT32_MAX; a += 7919 * 1013) {
        const std::string s = Utils::FormatAmountString(static_cast<int32_t>(a));
        EXPECT_FALSE(s.empty()) << a;
        EXPECT_LE(s.size(), 7u) << a;
    }
}

TEST(WrapMath, WrapsLikeThirtyTwoBitCounters) {
    EXPECT_EQ(WrapAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(WrapSub(INT32_MIN, 1), INT32_MAX);
    EXPECT_EQ(WrapSub(0, 5), -5);
    // 65536 * 65536 is 2^32, whose low 32 bits are 0.
    EXPECT_EQ(WrapMul(65536, 65536), 0);
}

}  // namespace
}  // namespace game
