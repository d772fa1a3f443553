/*
 * Tests that Random repeats its sequence for a seed, keeps its draws inside the requested bounds
 * and spreads them evenly. Fixed seeds make the statistical checks give the same outcome on each
 * run, so a failure points to changed code and not to chance. Int ranges leave out their upper
 * bound, while float ranges may include either bound and accept them in reverse order.
 */
#include "core/random.h"

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace sw {
namespace {

// Mixes the three kinds of draw so that a sequence comparison covers them all; n rounds give 3 * n
// numbers. Floats and ints both convert to double without loss, so comparing two results with ==
// is exact.
std::vector<double> draws(Random& r, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(r.value());
        out.push_back(r.range(-5.0f, 5.0f));
        out.push_back(r.range(0, 1000));
    }
    return out;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    Random a(42), b(42);
    EXPECT_EQ(draws(a, 100), draws(b, 100));
}

TEST(RandomTest, DifferentSeedsGiveDifferentSequences) {
    Random a(1), b(2);
    EXPECT_NE(draws(a, 20), draws(b, 20));
}

TEST(RandomTest, ReseedingRestartsTheSequence) {
    Random r(7);
    const auto first = draws(r, 20);
    r.seed(7);
    EXPECT_EQ(draws(r, 20), first);
    // A generator made without a seed must behave as one seeded with 0.
    Random defaulted;
    Random zero(0);
    EXPECT_EQ(draws(defaulted, 20), draws(zero, 20));
}

// Replays and seeded levels depend on these exact values on every platform; a change here means
// the derivation changed (for instance a std distribution crept in).
TEST(RandomTest, OutputIsPinned) {
    Random r(12345);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(r.range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{46, 21, 85, 54, 96, 45, 8, 36}));
    // Starting over makes the floats independent of the eight int draws above. Nine significant
    // digits in the literals are enough to name one float exactly.
    r.seed(12345);
    std::vector<float> floats;
    for (int i = 0; i < 4; ++i) floats.push_back(r.value());
    EXPECT_EQ(floats,
              (std::vector<float>{0.357629746f, 0.40044263f, 0.689383328f, 0.559735596f}));
}

struct IntRangeCase {
    int min;
    int max;
};

class RandomIntRangeTest : public testing::TestWithParam<IntRangeCase> {};

// With all draws in [min, max), a set of max - min different values means that no integer was
// missed: for {-3, 4} that is the seven values from -3 to 3. The widest row has 97 values, so
// 20000 draws give each about 200 chances.
TEST_P(RandomIntRangeTest, StaysInsideHalfOpenRangeAndReachesBothEnds) {
    const auto [min, max] = GetParam();
    Random r(99);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int v = r.range(min, max);
        ASSERT_GE(v, min);
        ASSERT_LT(v, max);
        seen.insert(v);
    }
    EXPECT_EQ(*seen.begin(), min);
    EXPECT_EQ(*seen.rbegin(), max - 1);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(max - min));
}

INSTANTIATE_TEST_SUITE_P(Table, RandomIntRangeTest,
                         testing::Values(IntRangeCase{0, 1}, IntRangeCase{0, 2},
                                         IntRangeCase{-3, 4}, IntRangeCase{10, 17},
                                         IntRangeCase{-100, -90}, IntRangeCase{0, 97},
                                         IntRangeCase{INT_MAX - 3, INT_MAX},
                                         IntRangeCase{INT_MIN, INT_MIN + 5}));

TEST(RandomTest, EmptyOrInvertedIntRangeReturnsMin) {
    Random r(3);
    // In the last row max - min does not fit an int, so the order of the bounds has to be settled
    // without a plain int subtraction.
    for (const auto& [min, max] :
         std::vector<IntRangeCase>{{5, 5}, {5, 4}, {0, -10}, {INT_MAX, INT_MIN}}) {
        EXPECT_EQ(r.range(min, max), min) << min << ".." << max;
    }
}

// The span here is 4294967295, more than an int holds. The upper bound stays excluded even at
// INT_MAX.
TEST(RandomTest, FullIntRangeCoversBothSigns) {
    Random r(5);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = r.range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

struct FloatRangeCase {
    float a;
    float b;
};

class RandomFloatRangeTest : public testing::TestWithParam<FloatRangeCase> {};

TEST_P(RandomFloatRangeTest, StaysBetweenTheBoundsInEitherOrder) {
    const auto [a, b] = GetParam();
    const float lo = std::fmin(a, b), hi = std::fmax(a, b);
    Random r(11);
    // Each starts at the opposite bound, so the first draw inside the range can already replace
    // it.
    float smallest = hi, largest = lo;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.range(a, b);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
        smallest = std::fmin(smallest, v);
        largest = std::fmax(largest, v);
    }
    // Draws should cover the range, not cluster at one end.
    const float width = hi - lo;
    EXPECT_LE(smallest, lo + width * 0.01f);
    EXPECT_GE(largest, hi - width * 0.01f);
}

// The span from -3e38 to 3e38 is larger than the largest float, so a draw that overflowed to
// infinity would fail the bounds check. The pairs 5, -5 and 1000.5, 1000.25 are given high bound
// first.
INSTANTIATE_TEST_SUITE_P(Table, RandomFloatRangeTest,
                         testing::Values(FloatRangeCase{0, 1}, FloatRangeCase{-5, 5},
                                         FloatRangeCase{5, -5}, FloatRangeCase{1, 1.0001f},
                                         FloatRangeCase{-3e38f, 3e38f},
                                         FloatRangeCase{1000.5f, 1000.25f}));

TEST(RandomTest, EqualFloatBoundsReturnThatValue) {
    Random r(4);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, ValuesSpreadEvenly) {
    Random r(2024);
    constexpr int kBuckets = 10, kDraws = 100000;
    int unitCounts[kBuckets] = {}, intCounts[kBuckets] = {};
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        // value() may return exactly 1, which would give index 10, one past the array; min puts it
        // in the last bucket. The int draw below needs no such step because its upper bound is
        // excluded.
        ++unitCounts[std::min(kBuckets - 1, static_cast<int>(v * kBuckets))];
        ++intCounts[r.range(0, kBuckets)];
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    // Expected 10000 per bucket; ±5% is far outside what chance produces at this size.
    for (int b = 0; b < kBuckets; ++b) {
        EXPECT_NEAR(unitCounts[b], kDraws / kBuckets, kDraws / kBuckets / 20) << "bucket " << b;
        EXPECT_NEAR(intCounts[b], kDraws / kBuckets, kDraws / kBuckets / 20) << "bucket " << b;
    }
}

TEST(RandomTest, SuccessiveValuesAreNotCorrelated) {
    Random r(77);
    int above = 0;
    float previous = r.value();
    for (int i = 0; i < 10000; ++i) {
        const float v = r.value();
        above += v > previous;
        previous = v;
    }
    // For independent draws the next is larger than the last about half the time, hence 5000 of
    // 10000. A sequence that mostly climbs or mostly falls lands far from that.
    EXPECT_NEAR(above, 5000, 300);
}

}  // namespace
}  // namespace sw
