#pragma once

#include "data/Connections.h"
#include "data/records/RecordScreen.h"
#include "data/schema/RecordKinds.h"
#include "platform/Result.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace ambrel::platform {
class RecordSet;
}

// What the record operations share among themselves.
namespace ambrel::datastore::detail {

using databaseutils::OpenDatabase;

// A text as a bound value: an empty text is stored as "", never as NULL.
QVariant bound(const QString& text);
// A stored text as a record page shows it: trimmed, without the character 194 ("Â", which an older
// reading of UTF-8 text as single bytes left before characters such as "£").
QString cleaned(const QString& text);

// The text of the field that shows a column of the kind.
QString fieldText(const RecordScreen& screen, const RecordKindRow& kind, int column);
void setFieldText(RecordScreen& screen, const RecordKindRow& kind, int column, const QString& text);

// The columns that the kind's page shows, in the order it is filled.
QList<int> pageColumns(const RecordKindRow& kind);
// A stored text of a column as the page shows it (trimmed and cleaned, or as stored).
QString shownText(const RecordKindRow& kind, int column, const QString& stored);
// The text of a column in the current row; nothing when the row has no such column.
std::optional<QString> columnText(const RecordKindRow& kind, const platform::RecordSet& row, int column);

// The copy of the record on a kind's page that the page loaded: for each column the page's text
// as filled from the row (or last written) and the row's text then. A save writes only the
// columns whose page text the operator changed since, and tells another client's change of one of
// them by the row's text. A page that holds no copy of its record (a new record, an ID typed over
// another one, a page filled some other way) is written as it stands.
bool holdsLoadedCopy(const RecordScreen& screen, const RecordKindRow& kind);
bool pageChanged(const RecordScreen& screen, const RecordKindRow& kind, int column);
// The row's text of a column when the page loaded it.
QString storedWhenLoaded(const RecordKindRow& kind, int column);
// After a write: the columns written now show on the page as they are and are stored as the row
// (its texts by column) holds them. A copy of another record is dropped first, and all the page's
// columns taken.
void rememberWritten(const RecordScreen& screen, const RecordKindRow& kind, const QHash<int, QString>& row,
                     const QList<int>& columns);
// Another client's change of a column, taken over as what the page loaded: written over when the
// operator keeps the page's text, or also shown on the page when the operator takes it.
void acceptStored(const RecordKindRow& kind, int column, const QString& stored);
void takeStored(RecordScreen& screen, const RecordKindRow& kind, int column, const QString& stored);
void forgetLoadedCopy(const RecordKindRow& kind);
// A column that the page shows as the row now holds it, when the copy is of the record of the ID.
void keepAsLoaded(const RecordKindRow& kind, const QString& id, int column, const QString& text);
// The page's own new form of a column's text: where the page showed the column as it loaded or last
// wrote it, the new form stands for the same stored text.
void keepShownAs(const RecordScreen& screen, const RecordKindRow& kind, int column, const QString& before,
                 const QString& now);

// The record title of a kind in title case ("Item", or the personality's word).
QString title(const RecordKindRow& kind);

// The texts of the page's columns in the row of an ID, read inside the caller's transaction: with
// `locked`, a locking read that holds the row until the transaction ends. Nothing when no row has
// the ID.
platform::Result<std::optional<QHash<int, QString>>> rowTexts(platform::Database& db, const RecordKindRow& kind,
                                                              const QString& id, bool locked);
// After a commit of the row whose answer was lost with the connection: the row as it now stands
// (nothing inside when there is no such row), read locked on a connection of its own, so that the
// transaction that the lost connection left has ended first; nothing when the database cannot be
// reached yet.
std::optional<std::optional<QHash<int, QString>>> rowAfterLostAnswer(const RecordKindRow& kind, const QString& id);
// Whether the row holds the texts of these columns.
bool holdsTexts(const std::optional<QHash<int, QString>>& row, const QHash<int, QString>& texts,
                const QList<int>& columns);
// What the operator reads of a record saved, added or deleted (`done`) whose commit's answer was
// lost: it was, it was not, or that is not known yet.
platform::Status lostRecordAnswer(const RecordKindRow& kind, const QString& id, const QString& done,
                                  std::optional<bool> written, const QString& cause);

// Fills the kind's page from the current row; false when a column is missing, which ends the
// operation where it stands.
bool fillPage(RecordScreen& screen, const RecordKindRow& kind, const platform::RecordSet& row);

// Makes the record on the page the current one of its kind: its ID global, and the item detail view
// or the list of items that the user holds or that are at the location.
void makeCurrent(RecordScreen& screen, const RecordKindRow& kind, const QString& id);
// Shows the row the records stand on as paging does: fills the page, reads its picture by the ID now
// on the page, gives the database back, makes it current and draws the window anew.
void showReachedRow(RecordScreen& screen, const RecordKindRow& kind, OpenDatabase& db, const platform::RecordSet& row);

// The counter's width: the setting "serialdigits" as a whole number, none below 0.
int serialWidth();
// The counter in its width: the last `width` characters of 21 zeros and the counter. Unlike
// barcodes::setlen it never adds more than 21 zeros, so a width above that gives a shorter counter,
// so that a counter keeps the form of those already stored.
QString paddedCounter(const QString& counter, int width);
// Stores a kind's counter in its global and its setting.
void storeCounter(const RecordKindRow& kind, const QString& counter);

// The moment's stamps as the record columns keep them.
struct Stamps {
    QString date;     // short date
    QString time;     // short time
    QString seconds;  // seconds count
    QString created() const { return date + u'|' + time; }
};
Stamps stampsOf(const QDateTime& moment);

// A new item's page fields: one unit in stock, no reorder level, at no location, status "NEW",
// changed now.
void setNewItemFields(RecordScreen& screen, const RecordKindRow& items, const Stamps& stamps);

}  // namespace ambrel::datastore::detail
