#include "platform/PString.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

using namespace ambrel::platform;

TEST(Text, OneComparisonIgnoresCase) {
    EXPECT_TRUE(sameText(u"ItemID", u"itemid"));
    EXPECT_TRUE(sameText(u"STRASSE", u"strasse"));
    EXPECT_FALSE(sameText(u"abc", u"abd"));
    EXPECT_TRUE(startsWithText(u"Unknown database", u"unknown"));
    EXPECT_EQ(foldedText(u"ÉCOLE"), foldedText(u"école"));
}

TEST(Text, TitleCase) {
    EXPECT_EQ(titleCase(u"the quick BROWN fox"), QStringLiteral("The Quick Brown Fox"));
    EXPECT_EQ(titleCase(u"don't stop-me"), QStringLiteral("Don't Stop-Me"));
    EXPECT_EQ(titleCase(u"élan 2nd"), QStringLiteral("Élan 2nd"));
}

TEST(PString, LengthByteCountsBytesAndCutsWholeCharacters) {
    // "£" is two bytes: 200 of them are 400 bytes, cut to 127 whole characters (254 bytes).
    const QString pounds(200, QChar(0x00A3));
    const QByteArray record = encodePString(pounds);
    EXPECT_EQ(static_cast<unsigned char>(record[0]), 254);
    PStringReader reader(record);
    EXPECT_EQ(reader.next(), QString(127, QChar(0x00A3)));
    EXPECT_TRUE(reader.atEnd());

    // A three-byte character at the boundary is left out whole.
    const QString euros = QString(84, u'a') + QString(2, QChar(0x20AC));  // 84 + 6 = 90 bytes
    EXPECT_EQ(utf8Prefix(euros, 88).size(), 87);
}

TEST(PString, ReaderStopsAtACutRecord) {
    QByteArray bytes = encodePString(u"first") + encodePString(u"second");
    bytes.append(char(40)).append("short");
    PStringReader reader(bytes);
    EXPECT_EQ(reader.next(), QStringLiteral("first"));
    EXPECT_EQ(reader.next(), QStringLiteral("second"));
    EXPECT_EQ(reader.next(), std::nullopt);
    EXPECT_TRUE(reader.truncated());
    EXPECT_EQ(reader.recordsRead(), 2);
}

TEST(PString, BytesOfAnOlderOneByteSetAreKept) {
    QByteArray bytes;
    bytes.append(char(3)).append(
        "\xA3"
        "12");  // "£12" in Latin-1, invalid as UTF-8
    PStringReader reader(bytes);
    EXPECT_EQ(reader.next(), QStringLiteral("\u00A312"));
}

}  // namespace
