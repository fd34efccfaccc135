#pragma once

#include "platform/Result.h"
#include "pos/SaleFigures.h"

#include <QImage>
#include <QString>

// The item that a code names, as the point of sale's product pane shows it.
namespace ambrel::pos {

struct Product {
    QString code;
    QString description;
    ProductPrices prices;
    // "<units> available": the count that every sale takes from, whether or not the item is marked
    // as one of several units; an empty count is one unit, as a booking out reads it.
    QString stock;
    QImage picture;  // null when the item has none
};

// The item whose ID is the code, bound as given. Not on file: NotFound with "No such " and the item
// title. A database that cannot be opened or a query that is refused carries the back end's words.
platform::Result<Product> lookupProduct(const QString& code);

}  // namespace ambrel::pos
