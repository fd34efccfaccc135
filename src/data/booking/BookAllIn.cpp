#include "data/booking/BookAllIn.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/BookIn.h"
#include "data/booking/BookOut.h"
#include "data/booking/MainWindowFields.h"
#include "platform/Application.h"
#include "platform/Responder.h"

#include <optional>

namespace ambrel::datastore {

namespace {

// The items of the user's current loans, read once: the book-ins remove the rows they list.
std::optional<QStringList> heldItems(const QString& userId) {
    const databaseutils::Connection db = databaseutils::dbopen(init::logbase);
    if (!db) return std::nullopt;
    QStringList items;
    auto records =
        databaseutils::datasqlselect(*db, QStringLiteral("select itemid from curlist where userid = ?"), {userId});
    for (; records && !records->eof(); records->moveNext()) {
        const auto item = records->field(u"itemid");
        items.append(item ? item->stringValue() : QString());
    }
    if (records) records->close();
    databaseutils::dbclose(db);
    return items;
}

}  // namespace

bool dbbookallin(const QString& userId) {
    try {
        const std::optional<QStringList> items = heldItems(userId);
        if (!items) return false;
        if (items->isEmpty()) {
            platform::responder().message(QStringLiteral("No ") + init::data1title +
                                          QStringLiteral("s allocated to this ") + init::data2title);
            return false;
        }
        MainWindowFields& page = mainWindowFields();
        bool last = false;
        for (const QString& itemId : *items) {
            page.setText(Field::itemid, itemId);
            page.setText(Field::userid, userId);
            if (itemId.isEmpty()) continue;
            last = dbbookin(kBookingPage);
        }
        return last;
    } catch (...) {
        std::ignore = platform::currentFailure();
        return false;
    }
}

}  // namespace ambrel::datastore
