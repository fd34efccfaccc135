#pragma once

#include "platform/Result.h"
#include "pos/SaleFigures.h"

#include <QImage>
#include <QString>

#include <optional>

// The item that a code names, as the point of sale's product pane shows it.
namespace ambrel::pos {

struct Product {
    QString code;
    QString description;
    ProductPrices prices;
    // "<units> available" for an item counted in units when the settings count stock ("batchmode");
    // nothing otherwise.
    std::optional<QString> stock;
    QImage picture;  // null when the item has none
};

// The item whose ID is the code, bound as given. Not on file: NotFound with "No such " and the item
// title. A database that cannot be opened or a query that is refused carries the back end's words.
platform::Result<Product> lookupProduct(const QString& code);

}  // namespace ambrel::pos
