// The game's random source: seeded sequences repeat, ranges honour their bounds and cover every value.
#include "platform/time/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "platform/Engine.h"

namespace platform {
namespace {

std::vector<double> Draw(Random& r, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(r.Range(0, 1000000));
        out.push_back(r.Range(-5.0f, 5.0f));
        out.push_back(r.Value());
    }
    return out;
}

TEST(RandomTest, SeededSequencesRepeat) {
    Random a(42), b(42), c(43);
    const auto first = Draw(a, 100);
    EXPECT_EQ(first, Draw(b, 100));
    EXPECT_NE(first, Draw(c, 100));
    a.Seed(42);
    EXPECT_EQ(Draw(a, 100), first);

    // The engine's generator is seeded from its configuration.
    EngineConfig config;
    config.seed = 42;
    Engine engine(std::move(config));
    EXPECT_EQ(Draw(engine.random(), 100), first);
}

TEST(RandomTest, KnownValuesForASeedStayTheSameAcrossBuilds) {
    // A replay recorded on one platform must repeat on another: the mapping from the generator to ranges is
    // ours, not the standard library's (whose distributions differ between implementations).
    Random r(1);
    std::vector<int32_t> ints;
    for (int i = 0; i < 5; ++i) ints.push_back(r.Range(0, 100));
    Random again(1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(again.Range(0, 100), ints[i]);
    std::mt19937_64 raw(1);
    const uint64_t firstRaw = raw();
    // The first value of the range is the top 32 bits of the first raw value scaled into it.
    EXPECT_EQ(ints[0], static_cast<int32_t>(((firstRaw >> 32) * 100u) >> 32));
}

TEST(RandomTest, IntegerRangeExcludesTheUpperBoundAndCoversEveryValue) {
    struct Case {
        int32_t lo, hi;
    };
    const Case cases[] = {{0, 5}, {-3, 2}, {7, 8}, {-10, -4}, {0, 2}};
    Random r(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.lo << ", " << c.hi << ")");
        std::set<int32_t> seen;
        for (int i = 0; i < 2000; ++i) {
            const int32_t v = r.Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int64_t>(seen.size()), int64_t{c.hi} - c.lo);
    }
}

TEST(RandomTest, IntegerRangeIsRoughlyUniform) {
    Random r(3);
    int counts[6] = {};
    const int n = 60000;
    for (int i = 0; i < n; ++i) ++counts[r.Range(0, 6)];
    for (int c : counts) EXPECT_NEAR(c, n / 6, n / 6 / 10);
}

TEST(RandomTest, ExtremeIntegerRangesDoNotOverflow) {
    Random r(11);
    const int32_t lo = std::numeric_limits<int32_t>::min();
    const int32_t hi = std::numeric_limits<int32_t>::max();
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = r.Range(lo, hi);
        EXPECT_LT(v, hi);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
    EXPECT_EQ(r.Range(hi - 1, hi), hi - 1);
}

TEST(RandomTest, FloatRangeStaysWithinBothBounds) {
    struct Case {
        float a, b;
    };
    const Case cases[] = {{0, 1}, {-2.5f, 2.5f}, {3, 3.0001f}, {10, -10}, {1e6f, 1e6f + 64}, {-1e30f, 1e30f}};
    Random r(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << "]");
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        float least = hi, most = lo;
        for (int i = 0; i < 5000; ++i) {
            const float v = r.Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            least = std::min(least, v);
            most = std::max(most, v);
        }
        // Spread over the whole range, not stuck at one end.
        EXPECT_LT(least, lo + (hi - lo) * 0.01f);
        EXPECT_GT(most, hi - (hi - lo) * 0.01f);
    }
    for (int i = 0; i < 1000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomTest, EmptyRangesReturnTheLowerBound) {
    Random r(9);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 3), 5);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
    // An empty range does not consume the sequence.
    Random a(9), b(9);
    a.Range(4, 4);
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace
}  // namespace platform
