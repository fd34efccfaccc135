#include "data/booking/LocationMove.h"

#include "core/Init.h"
#include "data/booking/MainWindowFields.h"
#include "data/booking/RecordLookup.h"
#include "data/booking/Transactions.h"
#include "platform/Application.h"
#include "platform/Dates.h"
#include "platform/Responder.h"
#include "platform/Text.h"

namespace ambrel::datastore {

namespace {

bool move() {
    MainWindowFields& page = mainWindowFields();
    const QString locationId = page.text(Field::userid);
    // Written as a text, also when there is none.
    QString description = QStringLiteral("");
    if (!locationId.trimmed().isEmpty()) {
        const RecordLookup location =
            RecordLookup::location(locationId, {QStringLiteral("locfield1"), QStringLiteral("locfield2")});
        if (location.unavailable()) return false;
        if (!location.found()) {
            platform::responder().message(QStringLiteral("No such Location"));
            page.setFocus(Field::userid);
            return false;
        }
        description = location.value(0) + u',' + location.value(1);
    }
    const QString itemId = page.text(Field::itemid);
    const RecordLookup item = RecordLookup::item(itemId, {QStringLiteral("itemfield35")});
    if (item.unavailable()) return false;
    if (!item.found()) {
        platform::responder().message(QStringLiteral("No such item"));
        page.setFocus(Field::itemid);
        return false;
    }

    // Blanks count: a location typed with a trailing blank is another location.
    if (!platform::sameText(item.value(0), locationId)) {
        const bool copyDescription = init::prefsdictionary.boolean(QStringLiteral("copyloc"));
        const QDateTime now = platform::now();
        // The item is committed first: a move that stops between the two databases has moved the
        // item without its history row, and moving it again changes nothing.
        Transactions work;
        if (!work.begin({init::itemsbase, init::logbase})) return false;
        if (copyDescription) {
            work.execute(init::itemsbase,
                         QStringLiteral("update items set itemfield35 = ?, itemfield2 = ? where itemfield0 = ?"),
                         {locationId, description, itemId});
        } else {
            work.execute(init::itemsbase, QStringLiteral("update items set itemfield35 = ? where itemfield0 = ?"),
                         {locationId, itemId});
        }
        work.execute(init::logbase,
                     QStringLiteral("insert into loclist (date, time, seconds, itemid, locid, username) values (?, ?, "
                                    "?, ?, ?, ?)"),
                     {platform::shortDate(now.date()), platform::shortTime(now.time()), platform::secondsText(now),
                      itemId, locationId, description});
        switch (work.commit()) {
            case Transactions::Committed::None:
                platform::responder().message(
                    platform::withCause(QStringLiteral("The ") + init::data1title + u' ' + itemId +
                                            QStringLiteral(" could not be moved. Nothing has been changed."),
                                        work.cause()));
                return false;
            case Transactions::Committed::Part:
                platform::responder().message(platform::withCause(
                    QStringLiteral("The ") + init::data1title + u' ' + itemId +
                        QStringLiteral(" has been moved, but its location history could not be written."),
                    work.cause()));
                break;
            case Transactions::Committed::All:
                break;
        }
        // The item page shows the new column 2 when it shows this item; another item's page keeps
        // its own.
        if (copyDescription && platform::sameText(page.text(Field::Itemfield0), itemId)) {
            page.setText(Field::Itemfield2, description);
        }
    }
    page.resetbookingscreen();
    return true;
}

}  // namespace

bool dbchangelocation() {
    try {
        return move();
    } catch (...) {
        const QString cause = platform::currentFailure();
        platform::responder().message(platform::withCause(QStringLiteral("dbchange location exception"), cause));
        return false;
    }
}

}  // namespace ambrel::datastore
