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
