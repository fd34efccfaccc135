/*
 * Looks an item up by its code in the items database and turns its row into what the product pane
 * shows. A database that does not open, a refused query and an empty result each return before a
 * Product is built.
 */
#include "pos/ProductLookup.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/RecordLookup.h"
#include "data/records/RecordByKey.h"
#include "data/records/RecordPictures.h"
#include "data/schema/ItemColumns.h"

namespace ambrel::pos {

platform::Result<Product> lookupProduct(const QString& code) {
    databaseutils::OpenDatabase items(init::itemsbase);
    if (!items) return items.status();
    const datastore::RecordKindRow& kind = datastore::recordKind(datastore::RecordKind::Item);
    // The fields are read back by their place in this list, counted from 1, so a column added in
    // the middle would shift the stock, price and cost.
    auto rows = datastore::selectByKey(*items, kind, code,
                                       {.columns = {QStringLiteral("itemfield1"), databaseutils::kItemStock.text(),
                                                    QStringLiteral("itemfield31"), QStringLiteral("itemfield32")}});
    if (!rows) return datastore::RecordLookup::refusal(code, kind.table, rows.status());
    if (rows->eof()) {
        return platform::Result<Product>::failure(platform::Code::NotFound,
                                                  QStringLiteral("No such ") + init::data1title);
    }
    const auto column = [&rows](int n) {
        const auto field = rows->idxField(n);
        return field ? field->stringValue() : QString();
    };
    Product product{
        .code = code,
        .description = column(1),
        .prices = productPrices(column(3), column(4), init::prefsdictionary.text(QStringLiteral("vatrate")))};
    const QString units = column(2);
    product.stock = (units.isEmpty() ? QStringLiteral("1") : units) + QStringLiteral(" available");
    // column() reads through the open rows, so every field must be taken before this.
    rows->close();
    product.picture = datastore::readPicture(*items, datastore::RecordKind::Item, code);
    return product;
}

}  // namespace ambrel::pos
