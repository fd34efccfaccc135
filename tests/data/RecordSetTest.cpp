// Reading fields: by name in any letter case, by position from 1, as text, number or bytes.
#include "support/QtPrinters.h"

#include "platform/DatabaseField.h"
#include "platform/MemoryRecordSet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ambrel::platform::DatabaseField;
using ambrel::platform::MemoryRecordSet;

TEST(DatabaseFieldTest, ReadsEveryKindOfValueAsTextNumberAndBytes) {
    struct Row {
        const char* name;
        QVariant value;
        QString text;
        qint64 integer;
        double number;
        QByteArray bytes;
    };
    // A number is read from the start of a text as far as it goes: "12.50 GBP" gives 12 and 12.5,
    // while "Drill" gives 0. A null value reads as empty text, zero and no bytes.
    const Row rows[] = {
        {"null", QVariant(), QString(), 0, 0, QByteArray()},
        {"null text", QVariant(QString()), QString(), 0, 0, QByteArray()},
        {"text with a leading number", QStringLiteral("12.50 GBP"), QStringLiteral("12.50 GBP"), 12, 12.5, "12.50 GBP"},
        {"text without a number", QStringLiteral("Drill"), QStringLiteral("Drill"), 0, 0, "Drill"},
        {"whole number", QVariant(qint64(42)), QStringLiteral("42"), 42, 42, "42"},
        {"decimal written with a point", QVariant(2.5), QStringLiteral("2.5"), 2, 2.5, "2.5"},
        {"bytes of UTF-8 text", QVariant(QByteArray("Zo\xc3\xab")), QStringLiteral("Zoë"), 0, 0, "Zo\xc3\xab"},
    };
    // Each value goes through all four readings, so a change to one conversion that upsets another
    // shows up under the row's name.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DatabaseField field(QStringLiteral("f"), row.value);
        EXPECT_EQ(field.stringValue(), row.text);
        EXPECT_EQ(field.integerValue(), row.integer);
        EXPECT_DOUBLE_EQ(field.doubleValue(), row.number);
        EXPECT_EQ(field.bytes(), row.bytes);
    }
}

TEST(RecordSetTest, FieldsByNameInAnyCaseAndByPositionFromOne) {
    // The bytes are given with their length of 2 because the first is zero, where a plain C string
    // would end. The second row holds one value for two columns.
    MemoryRecordSet rows({QStringLiteral("itemfield0"), QStringLiteral("Picture")},
                         {{QStringLiteral("A1"), QByteArray("\x00\x01", 2)}, {QStringLiteral("A2")}});
    EXPECT_EQ(rows.fieldCount(), 2);
    EXPECT_EQ(rows.field(u"PICTURE")->bytes(), QByteArray("\x00\x01", 2));
    EXPECT_EQ(rows.idxField(1)->stringValue(), QStringLiteral("A1"));
    EXPECT_EQ(rows.idxField(2)->name(), QStringLiteral("Picture"));
    // Positions 0 and 3 lie just outside the two columns and itemfield1 names none. Each gives no
    // field at all, unlike a column without a value, which gives a null field.
    EXPECT_FALSE(rows.idxField(0));
    EXPECT_FALSE(rows.idxField(3));
    EXPECT_FALSE(rows.field(u"itemfield1"));
    rows.moveNext();
    EXPECT_EQ(rows.field(u"itemfield0")->stringValue(), QStringLiteral("A2"));
    EXPECT_TRUE(rows.field(u"picture")->isNull());  // a short row
    // Past the last row even a known name gives no field, and a further move stays at the end.
    rows.moveNext();
    EXPECT_TRUE(rows.eof());
    EXPECT_FALSE(rows.field(u"itemfield0"));
    rows.moveNext();
    EXPECT_TRUE(rows.eof());
}

}  // namespace
