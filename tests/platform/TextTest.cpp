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

// Character 194 goes only as the lead of a UTF-8 pair read one byte a character (followed by
// U+0080 to U+00BF); everywhere else it is a letter.
TEST(Text, OnlyAStrayCharacter194IsRemoved) {
    const struct {
        const char* name;
        QString text;
        QString cleaned;
    } rows[] = {
        {"a word keeps its letter", u"C\u00c2BLE \u00c2ge"_qs, u"C\u00c2BLE \u00c2ge"_qs},
        {"before a pound sign", u"\u00c2\u00a35"_qs, u"\u00a35"_qs},
        {"before a no-break space and a degree sign", u"a\u00c2\u00a0b 40\u00c2\u00b0"_qs, u"a\u00a0b 40\u00b0"_qs},
        {"the last character", u"Main St \u00c2"_qs, u"Main St \u00c2"_qs},
        {"before U+007F and U+00C0", u"\u00c2\u007f\u00c2\u00c0"_qs, u"\u00c2\u007f\u00c2\u00c0"_qs},
        {"twice read: only the lead of the pair", u"\u00c2\u00c2\u00a3"_qs, u"\u00c2\u00a3"_qs},
        {"the pair's ends", u"\u00c2\u0080\u00c2\u00bf"_qs, u"\u0080\u00bf"_qs},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(withoutCode194(row.text), row.cleaned);
    }
}

TEST(PString, LengthByteCountsBytesAndCutsWholeCharacters) {
    // "£" is two bytes of UTF-8: 200 of them are 400 bytes. They go back in the one-byte form of
    // an earlier version, which the reader takes as such; with one "€" (no one-byte form) among
    // them the text is cut to 127 whole characters (254 bytes).
    const struct {
        const char* name;
        QString text;
        int length;
        QString read;
    } rows[] = {
        {"one-byte form", QString(200, QChar(0x00A3)), 200, QString(200, QChar(0x00A3))},
        {"cut", QString(200, QChar(0x00A3)) + QChar(0x20AC), 254, QString(127, QChar(0x00A3))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray record;
        EXPECT_EQ(appendPString(record, row.text), row.text == row.read);
        EXPECT_EQ(static_cast<unsigned char>(record[0]), row.length);
        PStringReader reader(record);
        EXPECT_EQ(reader.next(), row.read);
        EXPECT_TRUE(reader.atEnd());
    }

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
