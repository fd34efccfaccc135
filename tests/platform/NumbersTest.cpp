#include "platform/Money.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

namespace {

using namespace ambrel::platform;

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
    EXPECT_EQ(leadingInteger(u"12.7"), 12);
}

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
        EXPECT_EQ(formatNumber(row.value, QString::fromUtf8(row.pattern)), QString::fromUtf8(row.expected));
    }
}

TEST(Money, ExactCentsAndHalfUpRounding) {
    EXPECT_EQ(Money::fromText(u"12.5").cents(), 1250);
    EXPECT_EQ(Money::fromText(u"£7.125").cents(), 713);
    EXPECT_EQ(Money::fromText(u"-$0.005").cents(), -1);
    EXPECT_EQ(Money::fromText(u"abc").cents(), 0);
    // 0.1 + 0.2 is 0.3 in cents, unlike binary floating point.
    EXPECT_EQ((Money::fromText(u"0.1") + Money::fromText(u"0.2")).toText(), QStringLiteral("0.30"));
    EXPECT_EQ(Money::fromText(u"10.00").percent(u"17.5").toText(), QStringLiteral("1.75"));
    EXPECT_EQ(Money::fromText(u"0.10").percent(u"5").toText(), QStringLiteral("0.01"));  // 0.005 rounds up
    EXPECT_EQ(Money::fromText(u"-0.10").percent(u"5").toText(), QStringLiteral("-0.01"));
    EXPECT_EQ(Money::fromText(u"10").scaled(1, 3).toText(), QStringLiteral("3.33"));
    EXPECT_EQ((Money::fromText(u"2.50") * 3).toText(), QStringLiteral("7.50"));
    EXPECT_EQ(Money::fromCents(-5).toText(), QStringLiteral("-0.05"));
}

}  // namespace
