#include "framework/date.h"
#include "framework/random.h"

#include <gtest/gtest.h>
#include <set>

namespace {

TEST(Random, RangeHitsBothEndsAndNothingElse) {
    fw::Random random;
    std::set<std::int32_t> seen;
    for (int i = 0; i < 5000; ++i) {
        const std::int32_t v = random.InRange(0, 9);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 9);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 10u);
    for (int i = 0; i < 200; ++i) {
        const std::int32_t v = random.InRange(-2, -1);
        ASSERT_TRUE(v == -2 || v == -1);
    }
    EXPECT_EQ(random.InRange(7, 7), 7);
    const std::int32_t wide = random.InRange(INT32_MIN, INT32_MAX);
    (void)wide; // any value is in range; the point is no overflow.
}

// Passwords are drawn from these numbers, so a generator seeded from the clock (every fresh one
// in the same tick repeats the others) or reduced with % (small results more likely) would make
// them guessable.
TEST(Random, FreshGeneratorsDrawIndependentlyAndWithoutModuloBias) {
    std::set<std::int32_t> firstDraws;
    for (int i = 0; i < 64; ++i)
        firstDraws.insert(fw::Random().InRange(0, INT32_MAX));
    EXPECT_EQ(firstDraws.size(), 64u); // a repeat among 64 honest draws: about 1 in a million

    // A span of 3 * 2^30: taking a 32-bit number modulo it puts the first third of the range at
    // one half instead of one third. With 3000 draws the two are more than ten deviations apart.
    const std::int32_t lo = INT32_MIN;
    const std::int32_t hi =
        static_cast<std::int32_t>(std::int64_t(INT32_MIN) + 3 * (1LL << 30) - 1);
    const std::int64_t firstThirdEnd = std::int64_t(lo) + (1LL << 30);
    int inFirstThird = 0;
    const int draws = 3000;
    for (int i = 0; i < draws; ++i)
        inFirstThird += fw::Random().InRange(lo, hi) < firstThirdEnd;
    EXPECT_GT(inFirstThird, draws * 0.28);
    EXPECT_LT(inFirstThird, draws * 0.40);
}

TEST(Random, TestSourceReplacesTheGenerator) {
    std::vector<std::pair<int, int>> asked;
    fw::SetRandomSourceForTesting([&](std::int32_t lo, std::int32_t hi) {
        asked.emplace_back(lo, hi);
        return hi;
    });
    EXPECT_EQ(fw::Random().InRange(0, 61), 61);
    EXPECT_EQ(fw::Random().InRange(0, 24), 24);
    fw::SetRandomSourceForTesting(nullptr);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 61}, {0, 24}}));
}

TEST(Date, NowIsPlausibleAndReplaceable) {
    const fw::Date now;
    EXPECT_GE(now.Year(), 2024);
    EXPECT_GE(now.Month(), 1);
    EXPECT_LE(now.Month(), 12);
    EXPECT_LE(now.Hour(), 23);

    fw::SetNowForTesting(fw::Date(2013, 5, 7, 9, 5, 3));
    const fw::Date fixed;
    fw::SetNowForTesting(std::nullopt);
    EXPECT_EQ(fixed.Year(), 2013);
    EXPECT_EQ(fixed.Month(), 5);
    EXPECT_EQ(fixed.Day(), 7);
    EXPECT_EQ(fixed.Hour(), 9);
    EXPECT_EQ(fixed.Minute(), 5);
    EXPECT_EQ(fixed.Second(), 3);
}

} // namespace
