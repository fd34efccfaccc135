/*
 * Fills the item page's detail lists from what stands in the page's own fields. Each list method
 * reads the ID, and where needed the holder or date range, from the controls, has a databaseentry
 * function fetch the rows, and passes the result to showDetailList. That tags each row with its
 * record kind, and detailRowRecord later turns the tag and column 2 back into a record.
 */
#include "ui/main/ItemDetailLists.h"

#include "data/schema/ItemColumns.h"
#include "details/Depreciation.h"
#include "platform/Dates.h"
#include "platform/Responder.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "ui/main/MainWindow.h"

namespace ambrel::ui {

namespace {

QString detailListText(const MainWindow& window, QStringView control, int index = platform::kNoIndex) {
    const platform::Control* found =
        index == platform::kNoIndex ? window.control(control) : window.control(control, index);
    // A missing control reads as empty text, just like an empty field, so callers need no null
    // test but cannot tell the two apart.
    return found != nullptr ? found->text() : QString();
}

QString itemId(const MainWindow& window) { return detailListText(window, u"Itemfield", 0); }

databaseentry::DateRange dateRange(const MainWindow& window) {
    return {.start = detailListText(window, u"datesearchstart"), .end = detailListText(window, u"datesearchend")};
}

QString holderId(const MainWindow& window) {
    return detailListText(window, u"Itemfield", databaseutils::kItemHolder.position);
}

}  // namespace

void showDetailList(MainWindow& window, const databaseentry::DetailList& list) {
    // A list that could not be read says why, rather than standing empty.
    platform::tell(list.status);
    platform::ListBox& box = window.ListBox2();
    // Runs over the box's columns, not the list's headings: with three headings, column 3 and
    // those after it get an empty one, so none stays from the list shown before.
    for (int column = 0; column < box.columnCount(); ++column) box.setHeading(column, list.headings.value(column));
    box.deleteAllRows();
    for (const QStringList& cells : list.rows) {
        box.addRow(cells);
        // The row just added is the last: after the third addRow the count is 3 and the tag goes
        // to row 2.
        box.setRowTag(box.rowCount() - 1, static_cast<int>(list.rowRecord));
    }
    // A list without a holder leaves the text of superuser as it was.
    if (list.holder) {
        if (platform::Control* superuser = window.control(u"superuser")) superuser->setText(*list.holder);
    }
}

void getitemhistory(MainWindow& window) {
    showDetailList(window, databaseentry::getitemhistory(itemId(window), QStringLiteral("seconds"), dateRange(window),
                                                         holderId(window)));
}

void getlocationhistory(MainWindow& window) {
    showDetailList(window, databaseentry::getlocationhistory(itemId(window), dateRange(window)));
}

void getitemusers(MainWindow& window) { showDetailList(window, databaseentry::getitemusers(itemId(window))); }

void getcomponentlist(MainWindow& window) { showDetailList(window, databaseentry::getcomponentlist(itemId(window))); }

void getreservationlist(MainWindow& window) {
    showDetailList(window, databaseentry::getreservationlist(itemId(window), holderId(window)));
}

void calcdepreciation(MainWindow& window) {
    const QString schedule = datastore::depreciationSchedule({.cost = detailListText(window, u"Itemfield", 32),
                                                              .rates = detailListText(window, u"Itemfield", 33),
                                                              .purchaseDate = detailListText(window, u"Itemfield", 34)},
                                                             platform::now().date().year());
    if (platform::Control* values = window.control(u"depvalues")) values->setText(schedule);
}

std::optional<DetailRowRecord> detailRowRecord(const platform::ListBox& list, int row) {
    if (row < 0 || row >= list.rowCount()) return std::nullopt;
    const QVariant tag = list.rowTag(row);
    const QString id = list.cell(row, 2);
    // An invalid tag must be caught here, because its toInt() would give 0 and pass for a record
    // kind.
    if (!tag.isValid() || id.trimmed().isEmpty()) return std::nullopt;
    return DetailRowRecord{.kind = static_cast<databaseentry::RowRecord>(tag.toInt()), .id = id};
}

}  // namespace ambrel::ui
