/*
 * Checks the reading of a number from the start of a text, the formatting of numbers by a pattern,
 * and money counted in whole cents. Most cases are rows of a table, with SCOPED_TRACE naming the
 * row that fails. Together they fix two rules that callers can lean on: halves round away from
 * zero, and what passes the range of 64 bits never wraps.
 */
#include "platform/Money.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace ambrel::platform;
using namespace Qt::StringLiterals;

// Reading stops at the first character that cannot carry the number on, and a text that starts
// with no number gives 0. An exponent counts only with its digits, so "1e" is 1, and a comma is no
// decimal point, so "12,5" is 12.
TEST(Numbers, LeadingNumberOfAText) {
    const struct {
        const char* text;
        double expected;
    } rows[] = {
        {"12", 12},    {"12.5kg", 12.5}, {"  -3", -3}, {"abc", 0}, {"", 0},      {".5", 0.5},
        {"1e3", 1000}, {"1e", 1},        {"7.", 7},    {"-", 0},   {"12,5", 12}, {"+4", 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(row.text)), row.expected);
    }
}

// The fraction is cut toward zero, so -12.7 gives -12, but only after the exponent is applied:
// "2.5e1" is 25, not 2. A number past either end of the range gives that end.
TEST(Numbers, LeadingIntegerOfAText) {
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
    constexpr qint64 kSmallest = std::numeric_limits<qint64>::min();
    const struct {
        const char* text;
        qint64 expected;
    } rows[] = {
        {"12.7", 12},
        {"-12.7kg", -12},
        {" +4", 4},
        {"\t 10as", 10},
        {".5", 0},
        {"abc", 0},
        {"1e3", 1000},
        {"2.5e1", 25},
        // Past 2^53 two numbers stay apart (a double reads both as 9007199254740992).
        {"9007199254740993", 9007199254740993},
        {"9223372036854775806", kLargest - 1},
        {"9223372036854775807", kLargest},
        {"-9223372036854775808", kSmallest},
        {"99999999999999999999", kLargest},
        {"-99999999999999999999", kSmallest},
        {"1e30", kLargest},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(leadingInteger(QString::fromUtf8(row.text)), row.expected);
    }
}

// In a pattern 0 always prints a digit and # only a needed one, so 0.5 is ".50" under "#.00"; a
// plain "#" still shows zero as "0". A value that rounds to zero loses its minus sign.
TEST(Numbers, FormatsByPattern) {
    const struct {
        double value;
        const char* pattern;
        const char* expected;
    } rows[] = {
        {0.5, "#.00", ".50"},
        {0.5, "0.00", "0.50"},
        {12.345, "0.00", "12.35"},  // half up
        {2.675, "0.00", "2.68"},
        {-1.005, "0.00", "-1.01"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {7, "00000", "00007"},
        {0, "#", "0"},
        {-0.001, "0.00", "0.00"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        // 2.675 is held in binary as slightly less than that, so rounding the stored value would
        // give 2.67. The expected 2.68 needs the rounding to work on the number's short decimal
        // digits.
        EXPECT_EQ(formatNumber(row.value, QString::fromUtf8(row.pattern)), QString::fromUtf8(row.expected));
    }
}

// No size of number or of pattern overflows: the digits are rounded as text.
TEST(Numbers, FormatsNumbersAndPatternsOfAnySize) {
    EXPECT_EQ(formatNumber(1e300, u"0.00"), QString::number(1e300, 'f', 0) + u".00"_s);
    // 1e300 has 301 digits before the point, and the minus sign makes 302.
    EXPECT_EQ(formatNumber(-1e300, u"0").size(), 302);
    EXPECT_EQ(formatNumber(0.5, u"0."_s + QString(20, u'0')), u"0.5"_s + QString(19, u'0'));
    EXPECT_EQ(formatNumber(99.995, u"#,##0.00"), QStringLiteral("100.00"));  // the carry runs into the whole part
    // Above 2^53 doubles lie two apart, so this literal is already 10,000,000,000,000,000 before
    // it is formatted.
    EXPECT_EQ(formatNumber(9999999999999999.0, u"#,##0"), QStringLiteral("10,000,000,000,000,000"));
    // Infinity has no digits to round and is formatted as zero.
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::infinity(), u"0.00"), QStringLiteral("0.00"));
    // Two characters for "0." and the 300 decimals asked for, far more than a double holds.
    EXPECT_EQ(formatNumber(1.0 / 3, u"0."_s + QString(300, u'0')).size(), 302);
}

TEST(Money, ExactCentsAndHalfUpRounding) {
    EXPECT_EQ(Money::fromText(u"12.5").cents(), 1250);
    // The currency sign is skipped, and 712.5 cents round up to 713.
    EXPECT_EQ(Money::fromText(u"£7.125").cents(), 713);
    // Half a cent below zero rounds away from zero, to -1 and not to 0.
    EXPECT_EQ(Money::fromText(u"-$0.005").cents(), -1);
    EXPECT_EQ(Money::fromText(u"abc").cents(), 0);
    // 0.1 + 0.2 is 0.3 in cents, unlike binary floating point.
    EXPECT_EQ((Money::fromText(u"0.1") + Money::fromText(u"0.2")).toText(), QStringLiteral("0.30"));
    // 1000 cents times 17.5 over 100 is 175 cents.
    EXPECT_EQ(Money::fromText(u"10.00").percent(u"17.5").toText(), QStringLiteral("1.75"));
    EXPECT_EQ(Money::fromText(u"0.10").percent(u"5").toText(), QStringLiteral("0.01"));  // 0.005 rounds up
    EXPECT_EQ(Money::fromText(u"-0.10").percent(u"5").toText(), QStringLiteral("-0.01"));
    // 1000 cents over 3 is 333.33, which rounds to 333.
    EXPECT_EQ(Money::fromText(u"10").scaled(1, 3).toText(), QStringLiteral("3.33"));
    EXPECT_EQ((Money::fromText(u"2.50") * 3).toText(), QStringLiteral("7.50"));
    EXPECT_EQ(Money::fromCents(-5).toText(), QStringLiteral("-0.05"));
}

// Amounts beyond 64 bits of cents are no number, as an unreadable text is; results that would
// pass the range stop at its end instead of wrapping; only ASCII digits are digits.
TEST(Money, NothingOverflowsOrWraps) {
    // As an amount this is 92233720368547758.07. A text ending in .075 rounds to .08, one cent too
    // many, and so reads as 0.
    constexpr qint64 kMost = std::numeric_limits<qint64>::max();
    const struct {
        const char* name;
        Money amount;
        qint64 cents;
    } rows[] = {
        {"17 digits", Money::fromText(u"12345678901234567"), 1234567890123456700},
        {"the largest amount", Money::fromText(u"92233720368547758.07"), kMost},
        {"one cent more", Money::fromText(u"92233720368547758.08"), 0},
        {"18 digits", Money::fromText(u"123456789012345678"), 0},
        {"rounding past the end", Money::fromText(u"92233720368547758.075"), 0},
        {"a 16-digit rate", Money::fromText(u"100").percent(u"1234567890123456"), 0},
        {"a rate in Arabic-Indic digits", Money::fromText(u"100").percent(u"\u0665"), 0},
        {"Arabic-Indic digits", Money::fromText(u"\u0665\u0660"), 0},
        {"a rate that overflows the result", Money::fromCents(kMost).percent(u"200"), kMost},
        {"sum", Money::fromCents(kMost) + Money::fromCents(1), kMost},
        {"difference", Money::fromCents(-kMost) - Money::fromCents(2), -kMost},
        {"product", Money::fromCents(kMost / 2) * 3, kMost},
        {"negated lowest", -Money::fromCents(std::numeric_limits<qint64>::min()), kMost},
        {"scaled", Money::fromCents(std::numeric_limits<qint64>::min()).scaled(std::numeric_limits<qint64>::min(), 1),
         kMost},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The low end for results is -kMost, one above the smallest qint64: -kMost less 2 stops
        // there. Negating the smallest qint64 would give kMost + 1, so it stops at kMost.
        EXPECT_EQ(row.amount.cents(), row.cents);
    }
    // fromCents() does keep the smallest qint64, and its text must be right although its positive
    // counterpart does not fit in 64 bits.
    EXPECT_EQ(Money::fromCents(std::numeric_limits<qint64>::min()).toText(), QStringLiteral("-92233720368547758.08"));
    EXPECT_EQ(Money::fromCents(kMost).toText(), QStringLiteral("92233720368547758.07"));
}

}  // namespace
