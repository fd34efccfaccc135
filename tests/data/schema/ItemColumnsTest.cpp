#include "data/schema/ItemColumns.h"
#include "data/schema/Schema.h"

#include <gtest/gtest.h>

namespace ambrel::databaseutils {
namespace {

// A name and a position that disagree would read one column and show or write another.
TEST(ItemColumns, EachNamedColumnIsTheItemsTablesColumnAtItsPosition) {
    const SchemaTable* items = schemaTable(u"items");
    ASSERT_NE(items, nullptr);
    QStringList columns;
    for (const SchemaColumn& column : items->created) columns << column.name;
    for (const SchemaUpgrade& upgrade : items->upgrades) {
        for (const SchemaColumn& column : upgrade.columns) columns << column.name;
    }
    for (const ItemColumn& column : {kItemStatus, kItemHolder, kItemStock, kItemLocation}) {
        SCOPED_TRACE(column.text().toStdString());
        EXPECT_EQ(column.text(), QStringLiteral("itemfield") + QString::number(column.position));
        EXPECT_EQ(columns.value(column.position), column.text());
    }
}

}  // namespace
}  // namespace ambrel::databaseutils
