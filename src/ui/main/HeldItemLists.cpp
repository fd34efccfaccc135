#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/records/RecordByKey.h"
#include "data/schema/ItemColumns.h"
#include "desk/Asking.h"
#include "mainmod/RecordTexts.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/ListBox.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RecordLists.h"

namespace ambrel::mainmod {

namespace {

// A row of six blanks stands for no item; opening it opens nothing.
const QStringList kBlankRow(6, QStringLiteral(" "));

// The rows of items whose `key` column holds the ID, filled by `cells`; nothing changes when the
// items database does not open.
template <class Cells>
void fillHeldItems(platform::ListBox* list, const QString& key, const QString& id, Cells cells) {
    if (list == nullptr) return;
    databaseutils::OpenDatabase items = desk::dbopen(init::itemsbase);
    if (!items) return;
    const auto rows =
        datastore::selectByKey(*items, datastore::recordKind(datastore::RecordKind::Item), id, {.match = key});
    list->deleteAllRows();
    // A refused query is no empty list: the operator reads the back end's words.
    if (!rows) platform::tell(rows.status());
    if (!rows || rows->eof()) {
        list->addRow(kBlankRow);
    } else {
        for (; !rows->eof(); rows->moveNext()) {
            const RecordSetColumns item(*rows);
            // A row that the database matched more loosely than the program's comparison is none.
            list->addRow(platform::sameText(item.column(key), id) ? cells(item) : kBlankRow);
        }
        rows->close();
    }
    items.close();
}

QStringList heldRow(const RecordColumns& item) {
    return {item.column(u"itemfield10"), item.column(u"itemfield11"), item.column(u"itemfield0"),
            heldItemDescription(item), item.column(u"itemfield9")};
}

}  // namespace

void getuseritems(ui::MainWindow& w, const QString& userId) {
    databaseutils::OpenDatabase log = desk::dbopen(init::logbase);
    fillHeldItems(w.control<platform::ListBox>(u"ListBox4"), databaseutils::kItemHolder.text(), userId,
                  [&](const RecordColumns& item) {
                      QStringList row = heldRow(item);
                      QString transaction;
                      if (log) {
                          const auto loans = databaseutils::datasqlselect(
                              *log, QStringLiteral("select dispnum from curlist where userid = ? and itemid = ?"),
                              {userId, item.column(u"itemfield0")});
                          if (loans && !loans->eof()) transaction = RecordSetColumns(*loans).column(u"dispnum");
                      }
                      return row << transaction;
                  });
    log.close();
}

void getlocitems(ui::MainWindow& w, const QString& locationId) {
    databaseutils::OpenDatabase log = desk::dbopen(init::logbase);
    fillHeldItems(w.control<platform::ListBox>(u"ListBox3"), databaseutils::kItemLocation.text(), locationId,
                  [&](const RecordColumns& item) {
                      QStringList row = heldRow(item);
                      // An item moved here and never booked: the date and time of its move here.
                      if (log && row.at(0).trimmed().isEmpty() && row.at(1).trimmed().isEmpty()) {
                          const auto moves = databaseutils::datasqlselect(
                              *log,
                              QStringLiteral("select date, time from loclist where itemid = ? and locid = ? "
                                             "order by seconds desc"),
                              {item.column(u"itemfield0"), locationId});
                          if (moves && !moves->eof()) {
                              const RecordSetColumns move(*moves);
                              row[0] = move.column(u"date");
                              row[1] = move.column(u"time");
                          }
                          if (moves) moves->close();
                      }
                      return row << item.column(u"itemfield17");
                  });
    log.close();
}

}  // namespace ambrel::mainmod
