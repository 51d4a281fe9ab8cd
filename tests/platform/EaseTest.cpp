/*
 * Checks the curves behind EaseValue as plain functions of t, with no engine or scene involved.
 * The tests sweep or sample a curve and compare it with its end values, a neighbouring sample, a
 * number worked out by hand or another curve of its family. EnumNames supplies the labels for
 * failure traces, and the last test checks that table itself against the enum.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/tween/Tween.h"

namespace platform {
namespace {

// Relies on the enum running from 0 without gaps and ending in Punch. A curve added after Punch
// would be missing from this count and from AllCurves(), and once named would make seen.at() throw
// in the last test.
constexpr int kCurveCount = static_cast<int>(Ease::Punch) + 1;

std::vector<Ease> AllCurves() {
    std::vector<Ease> all;
    for (int i = 0; i < kCurveCount; ++i) all.push_back(static_cast<Ease>(i));
    return all;
}

// Falls back to the number for a curve missing from the table, so a trace still tells which one
// failed.
std::string NameOf(Ease e) {
    for (const auto& [name, value] : EnumNames<Ease>::values)
        if (value == e) return name;
    return "unnamed " + std::to_string(static_cast<int>(e));
}

// (In, Out, InOut) of each family.
struct Family {
    Ease in, out, inOut;
};
// Linear and Punch are absent because they have no In, Out and InOut variants to compare.
const Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},         {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},         {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

TEST(EaseTest, EveryCurveButPunchRunsFromExactlyZeroToExactlyOneAndClampsOutside) {
    for (Ease e : AllCurves()) {
        // Punch ends at 0 instead of 1, so it has a test of its own.
        if (e == Ease::Punch) continue;
        SCOPED_TRACE(NameOf(e));
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        // Compared without tolerance: a formula that lands a rounding error short of 1 at the end
        // fails here.
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 7.0f), 1.0f);
        // NaN compares false with both bounds, so a clamp made only of t < 0 and t > 1 would let
        // it through. The expected result is the start of the curve.
        EXPECT_EQ(EaseValue(e, std::nanf("")), 0.0f);
    }
}

// No curve may jump: a wrong constant in a piecewise formula (Bounce, the InOut halves) shows up as a step.
// The bound leaves room for the Circ curves, whose slope is unbounded where they meet 1 (or 0.5).
TEST(EaseTest, EveryCurveIsContinuous) {
    for (Ease e : AllCurves()) {
        SCOPED_TRACE(NameOf(e));
        float previous = EaseValue(e, 0.0f);
        for (int i = 1; i <= 10000; ++i) {
            const float v = EaseValue(e, i / 10000.0f);
            // InCirc sets the limit: between t = 0.9999 and 1 it rises by sqrt(1 - 0.9999^2),
            // about 0.0141.
            ASSERT_LT(std::abs(v - previous), 0.02f) << "at t=" << i / 10000.0f;
            previous = v;
        }
    }
}

TEST(EaseTest, StandardValuesAndTheShapeOfEachFamily) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Two of these by hand: InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and InOutQuint at 0.75 is 1
    // - 0.5^5 / 2 = 0.984375.
    for (Case c : {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
                   Case{Ease::InOutCubic, 0.25f, 0.0625f}, Case{Ease::InQuart, 0.5f, 0.0625f},
                   Case{Ease::InOutQuint, 0.75f, 0.984375f}, Case{Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
                   Case{Ease::OutExpo, 0.5f, 0.96875f}, Case{Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
                   Case{Ease::OutBounce, 0.5f, 0.765625f}, Case{Ease::InBack, 0.5f, -0.0876975f}}) {
        SCOPED_TRACE(NameOf(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
    // Out is In played backwards, and InOut is In on the first half and Out on the second.
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(NameOf(f.in));
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            // For the Quad family at t = 0.3: Out gives 0.51, In at 0.7 gives 0.49, and 1 - 0.49 =
            // 0.51.
            EXPECT_NEAR(EaseValue(f.out, t), 1.0f - EaseValue(f.in, 1.0f - t), 1e-5f) << t;
            // Symmetry about the midpoint: InOutQuad gives 0.18 at 0.3 and 0.82 at 0.7.
            EXPECT_NEAR(EaseValue(f.inOut, t) + EaseValue(f.inOut, 1.0f - t), 1.0f, 1e-5f) << t;
        }
        EXPECT_NEAR(EaseValue(f.inOut, 0.5f), 0.5f, 1e-5f);
    }
}

TEST(EaseTest, BackAndElasticOvershootWhileTheOthersStayInRange) {
    auto extremes = [](Ease e) {
        // Starting from the normal range means a curve that stays inside it reports exactly 0 and
        // 1, so only an overshoot moves either value.
        float lo = 0.0f, hi = 1.0f;
        for (int i = 0; i <= 1000; ++i) {
            const float v = EaseValue(e, i / 1000.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    EXPECT_GT(extremes(Ease::OutBack).second, 1.05f);
    EXPECT_LT(extremes(Ease::InBack).first, -0.05f);
    EXPECT_GT(extremes(Ease::InOutBack).second, 1.05f);
    EXPECT_LT(extremes(Ease::InOutBack).first, -0.05f);
    EXPECT_GT(extremes(Ease::OutElastic).second, 1.1f);
    EXPECT_LT(extremes(Ease::InElastic).first, -0.1f);
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutCubic, Ease::OutExpo, Ease::InOutCirc, Ease::OutBounce,
                   Ease::InOutSine}) {
        SCOPED_TRACE(NameOf(e));
        const auto [lo, hi] = extremes(e);
        EXPECT_GE(lo, 0.0f);
        EXPECT_LE(hi, 1.0f);
    }
}

TEST(EaseTest, PunchSwingsOutEarlyAndSettlesBackToZero) {
    EXPECT_EQ(EaseValue(Ease::Punch, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(Ease::Punch, 1.0f), 0.0f);
    float peak = 0.0f, peakAt = 0.0f;
    for (int i = 1; i < 1000; ++i) {
        const float t = i / 1000.0f;
        const float v = EaseValue(Ease::Punch, t);
        if (v > peak) {
            peak = v;
            peakAt = t;
        }
    }
    EXPECT_GT(peak, 0.85f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_LT(peakAt, 0.2f);
    // The swing may be on either side of zero, hence the absolute value.
    for (float t : {0.05f, 0.1f, 0.25f, 0.4f, 0.6f}) EXPECT_GT(std::abs(EaseValue(Ease::Punch, t)), 0.1f) << t;
    EXPECT_LT(std::abs(EaseValue(Ease::Punch, 0.95f)), 0.1f);  // nearly settled at the end
}

// Data documents name curves and loop types; every curve needs exactly one name, and the names of the
// few that data files use most must be spelled as designers write them.
TEST(EaseTest, EveryCurveAndLoopTypeHasOneDataName) {
    std::set<std::string> names;
    std::vector<int> seen(kCurveCount, 0);
    for (const auto& [name, value] : EnumNames<Ease>::values) {
        names.insert(name);
        // at() throws on a value outside the curve range instead of writing past the vector.
        ++seen.at(static_cast<size_t>(value));
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(kCurveCount));
    // Needed besides the name count: if two names shared one curve and another had none, the set
    // would still be full, but two entries here would not be 1.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), kCurveCount);
    for (const char* n : {"Linear", "OutQuad", "OutBack", "InOutSine", "OutBounce", "Punch"}) EXPECT_TRUE(names.count(n)) << n;
    EXPECT_EQ(NameOf(kDefaultEase), "OutQuad");
    EXPECT_STREQ(EnumNames<LoopType>::values[1].first, "PingPong");
}

}  // namespace
}  // namespace platform
