/*
 * Checks the text helpers. Val reads the leading number of a string and ignores what follows.
 * ToInt32 and ToSingle truncate and clamp to their type's limits. Str prints the shortest text
 * that reads back as the same number. Trim, Mid, Split, NthField and StrComp follow 1-based,
 * exact-match rules, and a Format pattern gives text that Val reads back as the original number.
 */
#include "framework/textfunctions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(TextFunctions, ValAndSaturatingConversions) {
    struct Case {
        const char* text;
        double value;
        std::int32_t asInt32;
    };
    // Val skips leading spaces, stops at the first character that cannot continue the number ("2e"
    // gives 2, ".5" gives 0.5) and gives 0 for no number. ToInt32 truncates toward zero (-3.9
    // gives -3), clamps values beyond int32, including infinity, to its limits, and maps NaN to 0.
    const Case cases[] = {
        {"12abc", 12, 12},
        {"", 0, 0},
        {"-5", -5, -5},
        {"1e12", 1e12, std::numeric_limits<std::int32_t>::max()},
        {"-1e12", -1e12, std::numeric_limits<std::int32_t>::min()},
        {"nan", 0, 0},
        {"3.9", 3.9, 3},
        {"-3.9", -3.9, -3},
        {"3.10", 3.1, 3},
        {"  42 ", 42, 42},
        {".5", 0.5, 0},
        {"2e", 2, 2},
        {"1e999", std::numeric_limits<double>::infinity(),
         std::numeric_limits<std::int32_t>::max()},
        {"abc", 0, 0},
        {"4.0\nmore", 4, 4},
    };
    for (const Case& c : cases) {
        const double v = fw::Val(QString::fromUtf8(c.text));
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(fw::ToInt32(v), c.asInt32) << c.text;
    }
    EXPECT_EQ(fw::ToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(fw::ToInt32(qint64(1) << 40), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(fw::ToSingle(1e300), std::numeric_limits<float>::max());
}

TEST(TextFunctions, TextHelpers) {
    EXPECT_EQ(fw::Str(-5), QStringLiteral("-5"));
    EXPECT_EQ(fw::Str(3.9), QStringLiteral("3.9"));
    EXPECT_EQ(fw::Str(600.0), QStringLiteral("600"));
    // Single precision reads as its own shortest text, not as the double it widens to.
    EXPECT_EQ(fw::Str(fw::ToSingle(3.9)), QStringLiteral("3.9"));
    EXPECT_EQ(fw::Str(fw::ToSingle(3.1)), QStringLiteral("3.1"));
    EXPECT_EQ(fw::Str(4.0f), QStringLiteral("4"));
    EXPECT_EQ(fw::Str(-0.25f), QStringLiteral("-0.25"));
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the 64-bit integer must print
    // exactly.
    EXPECT_EQ(fw::Str(qint64(9007199254740993)), QStringLiteral("9007199254740993"));
    EXPECT_EQ(fw::Trim(QStringLiteral(" \t a b \r\n")), QStringLiteral("a b"));
    // Mid counts from 1. A length past the end gives whatever is there, and leaving out the length
    // gives the rest of the string.
    EXPECT_EQ(fw::Mid(QStringLiteral("http://x"), 1, 4), QStringLiteral("http"));
    EXPECT_EQ(fw::Mid(QStringLiteral("ht"), 1, 4), QStringLiteral("ht"));
    EXPECT_EQ(fw::Mid(QStringLiteral("abc"), 2), QStringLiteral("bc"));
    EXPECT_EQ(fw::Split(QStringLiteral("A,,B"), QStringLiteral(",")), QStringList({"A", "", "B"}));
    EXPECT_EQ(fw::NthField(QStringLiteral("a,b,c"), QStringLiteral(","), 2), QStringLiteral("b"));
    // Field numbers count from 1, and a field past the last one gives an empty string.
    EXPECT_EQ(fw::NthField(QStringLiteral("a,b,c"), QStringLiteral(","), 4), QString());
    EXPECT_EQ(fw::StrComp(QStringLiteral("9306"), QStringLiteral("9306"), 0), 0);
    // With mode 0 the comparison is exact: case and trailing spaces both make strings differ.
    EXPECT_NE(fw::StrComp(QStringLiteral("Secret"), QStringLiteral("secret"), 0), 0);
    EXPECT_NE(fw::StrComp(QStringLiteral("secret"), QStringLiteral("secret "), 0), 0);
    EXPECT_EQ(fw::Chr(13), QStringLiteral("\r"));
    EXPECT_EQ(fw::EndOfLine(), QStringLiteral("\n"));
}

TEST(TextFunctions, FormatReadsBackAsTheNumber) {
    EXPECT_EQ(fw::Format(42, QStringLiteral("#")), QStringLiteral("42"));
    EXPECT_EQ(fw::Format(1234567, QStringLiteral("#")), QStringLiteral("1234567"));
    EXPECT_EQ(fw::Format(0, QStringLiteral("#")), QStringLiteral("0"));
    EXPECT_EQ(fw::Format(1234567, QStringLiteral("#,##0")), QStringLiteral("1,234,567"));
    EXPECT_EQ(fw::Format(-3.14159, QStringLiteral("0.00")), QStringLiteral("-3.14"));
    // For keys up to the int32 maximum, "#" prints the whole number, and Val of the trimmed text
    // gives back the same key.
    for (double key : {1.0, 99999.0, 2147483647.0})
        EXPECT_EQ(fw::Val(fw::Trim(fw::Format(key, QStringLiteral("#")))), key);
}

} // namespace
