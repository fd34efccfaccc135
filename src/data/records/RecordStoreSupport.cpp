/*
 * Moves record texts between database rows and the record pages, and keeps one copy per record
 * kind of what its page was loaded with. fillPage builds that copy while filling the page,
 * pageChanged compares the page with it so that a save can leave untouched columns alone, and
 * rememberWritten renews it after a write. The copies are static and outlive each call, so
 * pageChanged checks the record's ID before using one. rowTexts reads a row inside the caller's
 * transaction, while rowAfterLostAnswer opens its own to learn what became of a commit.
 */
#include "data/records/RecordStoreSupport.h"

#include "core/Init.h"
#include "core/RecordWords.h"
#include "data/Gateway.h"
#include "data/SqlDialect.h"
#include "data/records/RecordByKey.h"
#include "data/records/RecordPictures.h"
#include "data/schema/ItemColumns.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/RecordSet.h"
#include "platform/Text.h"
#include "prefs/SettingsFile.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <tuple>

namespace ambrel::datastore::detail {

namespace {

// The detail view that an opened item shows, by the setting "itemdefault" (the list position of the
// settings window); nothing for a value outside the list.
std::optional<int> itemDetailView(int itemdefault) {
    // The index is the setting itself, so 4 gives view 12, and both 1 and 3 give view 11. A 7 is
    // past the end and gives nothing, which makes makeCurrent leave the view as it is.
    static constexpr int kViews[] = {0, 11, 2, 11, 12, 13, 14};
    if (itemdefault < 0 || itemdefault >= int(std::size(kViews))) return std::nullopt;
    return kViews[itemdefault];
}

// The record's copy on each kind's page, by RecordKind.
struct LoadedCopy {
    QString id;                  // the page's ID that the copy belongs to; empty for none
    QHash<int, QString> shown;   // each column as the page showed it
    QHash<int, QString> stored;  // each column as the row held it
};

// Hands out the kept copy itself, not a duplicate, so callers change the shared state through the
// reference. The array has one slot for each of three kinds; a further kind needs a larger array,
// or at() throws.
LoadedCopy& loadedCopy(RecordKind kind) {
    static std::array<LoadedCopy, 3> kept;
    return kept.at(static_cast<std::size_t>(kind));
}

}  // namespace

std::optional<QString> columnText(const RecordKindRow& kind, const platform::RecordSet& row, int column) {
    const auto field = row.field(kind.columnName(column));
    if (!field) return std::nullopt;
    return field->stringValue();
}

QList<int> pageColumns(const RecordKindRow& kind) {
    QList<int> columns;
    for (const FillStep& step : kind.fill) {
        // Only these two steps name a range of columns to show; the others work on a caption or on
        // fields already filled. Both ends of a range count: first 3 and last 5 give 3, 4 and 5.
        if (step.what != FillStep::What::Cleaned && step.what != FillStep::What::AsStored) continue;
        for (int column = step.first; column <= step.last; ++column) columns.append(column);
    }
    return columns;
}

QString shownText(const RecordKindRow& kind, int column, const QString& stored) {
    for (const FillStep& step : kind.fill) {
        if (step.what == FillStep::What::AsStored && column >= step.first && column <= step.last) return stored;
    }
    return cleaned(stored);
}

bool holdsLoadedCopy(const RecordScreen& screen, const RecordKindRow& kind) {
    // Without the test for an empty ID, a dropped copy would match a page whose ID field is empty.
    const LoadedCopy& copy = loadedCopy(kind.kind);
    // The page's ID names the same row as the copy's by the program's one comparison, as the save
    // and the program's own writes that keep the copy take it.
    return !copy.id.isEmpty() && platform::sameText(copy.id, fieldText(screen, kind, 0));
}

bool pageChanged(const RecordScreen& screen, const RecordKindRow& kind, int column) {
    const LoadedCopy& copy = loadedCopy(kind.kind);
    // With nothing to compare against, the column counts as changed, so a save writes it instead
    // of silently leaving it out.
    if (!holdsLoadedCopy(screen, kind) || !copy.shown.contains(column)) return true;
    // Compared with the shown text, not the stored one: a row's " A " shown as "A" is no edit by
    // the operator.
    return copy.shown.value(column) != fieldText(screen, kind, column);
}

// The ID is not checked here, so ask holdsLoadedCopy first, as writeChanges does. A column the
// copy lacks gives an empty text.
QString storedWhenLoaded(const RecordKindRow& kind, int column) { return loadedCopy(kind.kind).stored.value(column); }

void rememberWritten(const RecordScreen& screen, const RecordKindRow& kind, const QHash<int, QString>& row,
                     const QList<int>& columns) {
    LoadedCopy& copy = loadedCopy(kind.kind);
    // Must be settled before the copy's ID is replaced below, or every copy would seem to belong
    // to this record.
    const bool same = holdsLoadedCopy(screen, kind);
    if (!same) copy = LoadedCopy{};
    copy.id = fieldText(screen, kind, 0);
    for (int column : same ? columns : pageColumns(kind)) {
        copy.shown.insert(column, fieldText(screen, kind, column));
        copy.stored.insert(column, row.value(column));
    }
}

// Only the stored side moves. Loaded "A", typed "B", now "C" elsewhere: stored becomes "C", so the
// next attempt sees no clash, while the page's "B" still differs from the shown "A" and is
// written.
void acceptStored(const RecordKindRow& kind, int column, const QString& stored) {
    loadedCopy(kind.kind).stored.insert(column, stored);
}

// Page and copy get the same text, so the column no longer counts as changed and the next attempt
// of the save leaves it out.
void takeStored(RecordScreen& screen, const RecordKindRow& kind, int column, const QString& stored) {
    LoadedCopy& copy = loadedCopy(kind.kind);
    const QString shown = shownText(kind, column, stored);
    setFieldText(screen, kind, column, shown);
    copy.shown.insert(column, shown);
    copy.stored.insert(column, stored);
}

void forgetLoadedCopy(const RecordKindRow& kind) { loadedCopy(kind.kind) = LoadedCopy{}; }

void keepAsLoaded(const RecordKindRow& kind, const QString& id, int column, const QString& text) {
    LoadedCopy& copy = loadedCopy(kind.kind);
    if (copy.id.isEmpty() || !platform::sameText(copy.id, id)) return;
    copy.shown.insert(column, text);
    copy.stored.insert(column, text);
}

void keepShownAs(const RecordScreen& screen, const RecordKindRow& kind, int column, const QString& before,
                 const QString& now) {
    LoadedCopy& copy = loadedCopy(kind.kind);
    // A differing text means that the operator had edited the column, and that edit must stay
    // pending. If the copy shows "5" and the page turns "5" into "5.00", the copy follows; if "6"
    // had been typed, it stays at "5".
    if (!holdsLoadedCopy(screen, kind) || !copy.shown.contains(column) || copy.shown.value(column) != before) return;
    copy.shown.insert(column, now);
}

// Qt binds a null QString as NULL, which as a key in a where clause would match no row.
QVariant bound(const QString& text) { return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text); }

QString cleaned(const QString& text) { return platform::withoutCode194(text.trimmed()); }

QString fieldText(const RecordScreen& screen, const RecordKindRow& kind, int column) {
    return screen.text(kind.fields, kind.field(column));
}

void setFieldText(RecordScreen& screen, const RecordKindRow& kind, int column, const QString& text) {
    screen.setText(kind.fields, kind.field(column), text);
}

void setNewItemFields(RecordScreen& screen, const RecordKindRow& items, const Stamps& stamps) {
    setFieldText(screen, items, databaseutils::kItemStock.position, QStringLiteral("1"));
    setFieldText(screen, items, 15, QStringLiteral("0"));
    setFieldText(screen, items, databaseutils::kItemLocation.position, QString());
    setFieldText(screen, items, databaseutils::kItemStatus.position, QStringLiteral("NEW"));
    setFieldText(screen, items, 13, stamps.date);
    setFieldText(screen, items, 14, stamps.time);
}

// Three outcomes to keep apart: a failed status, success with nothing inside for no such row, and
// success with the texts.
platform::Result<std::optional<QHash<int, QString>>> rowTexts(platform::Database& db, const RecordKindRow& kind,
                                                              const QString& id, bool locked) {
    QString statement = keyStatement(kind);
    if (locked)
        statement = databaseutils::SqlDialect::of(db.backend(), databaseutils::servertype).lockedSelect(statement);
    auto row = databaseutils::datasqlselect(db, statement, {bound(id)});
    if (!row) return row.status();
    if (row->eof()) return std::optional<QHash<int, QString>>();
    QHash<int, QString> texts;
    // A column missing from the row reads as empty here, whereas fillPage stops at one.
    for (int column : pageColumns(kind)) texts.insert(column, columnText(kind, *row, column).value_or(QString()));
    row->close();
    return std::optional<QHash<int, QString>>(std::move(texts));
}

std::optional<std::optional<QHash<int, QString>>> rowAfterLostAnswer(const RecordKindRow& kind, const QString& id) {
    OpenDatabase db(*kind.database);
    if (!db || !db->transaction()) return std::nullopt;
    auto row = rowTexts(*db, kind, id, true);
    // Nothing was written; the rollback just releases the row's lock, and it comes before the
    // result is checked so that a failed read releases it too.
    std::ignore = db->rollback();
    if (!row) return std::nullopt;
    return std::move(row).value();
}

bool holdsTexts(const std::optional<QHash<int, QString>>& row, const QHash<int, QString>& texts,
                const QList<int>& columns) {
    if (!row) return false;
    // A column absent from either side equals an empty text, since Qt compares null and empty
    // strings as equal. With no columns to compare, an existing row is enough.
    return std::all_of(columns.cbegin(), columns.cend(),
                       [&](int column) { return row->value(column) == texts.value(column); });
}

platform::Status lostRecordAnswer(const RecordKindRow& kind, const QString& id, const QString& done,
                                  std::optional<bool> written, const QString& cause) {
    const QString record = QStringLiteral("The ") + title(kind) + u' ' + id;
    const QString lost = QStringLiteral("the connection to the database was lost before the database answered.");
    if (!written) {
        return platform::Status::failure(
            platform::withCause(record + QStringLiteral(" may or may not have been ") + done + QStringLiteral(": ") +
                                    lost + QStringLiteral(" Look at it once the database can be reached."),
                                cause));
    }
    // A success with a note, so that the caller carries on as after an ordinary write;
    // dbaddrecord, for one, still counts the record.
    if (*written)
        return platform::Status::success().note(record + QStringLiteral(" was ") + done +
                                                QStringLiteral(", although ") + lost);
    return platform::Status::failure(record + QStringLiteral(" could not be ") + done + QStringLiteral(": ") + lost +
                                     QStringLiteral(" Nothing has been changed."));
}

QString title(const RecordKindRow& kind) {
    switch (kind.kind) {
        case RecordKind::Item:
            return init::itemWord();
        case RecordKind::User:
            return init::userWord();
        case RecordKind::Location:
            break;
    }
    return init::locationWord();
}

bool fillPage(RecordScreen& screen, const RecordKindRow& kind, const platform::RecordSet& row) {
    // Taken column by column as filled: a text that the filling itself moves (an earlier version's
    // notes) is a change of the page, written by its next save.
    LoadedCopy filled;
    // Dropped before the first field changes: if a missing column ends the filling halfway, the
    // mixed page is not compared with the previous record's copy.
    forgetLoadedCopy(kind);
    for (const FillStep& step : kind.fill) {
        switch (step.what) {
            case FillStep::What::Cleaned:
            case FillStep::What::AsStored:
                for (int column = step.first; column <= step.last; ++column) {
                    const auto text = columnText(kind, row, column);
                    if (!text) return false;
                    const QString shown = step.what == FillStep::What::Cleaned ? cleaned(*text) : *text;
                    setFieldText(screen, kind, column, shown);
                    filled.shown.insert(column, shown);
                    filled.stored.insert(column, *text);
                }
                break;
            case FillStep::What::CreatedCaption: {
                const auto created = columnText(kind, row, kind.createdColumn);
                if (!created) return false;
                // The column holds date and time joined by a bar, as Stamps::created writes them;
                // the caption takes the part before the bar.
                screen.setText(u"ScreenText", kind.createdCaption,
                               QStringLiteral("Created: ") + created->section(u'|', 0, 0));
                break;
            }
            case FillStep::What::MoveOldNotes:
                // Reads the page, not the row, so the step that fills column 8 has to come earlier
                // in the list. The copy keeps the texts from before the move, which is what makes
                // both columns count as changed.
                if (const QString old = fieldText(screen, kind, 8); !old.isEmpty()) {
                    setFieldText(screen, kind, 36, old);
                    setFieldText(screen, kind, 8, QString());
                }
                break;
        }
    }
    // Taken from the page after filling, in the same form that holdsLoadedCopy later compares it
    // with.
    filled.id = fieldText(screen, kind, 0);
    loadedCopy(kind.kind) = std::move(filled);
    return true;
}

void makeCurrent(RecordScreen& screen, const RecordKindRow& kind, const QString& id) {
    switch (kind.kind) {
        case RecordKind::Item:
            *kind.currentId = id;
            if (const auto view = itemDetailView(init::prefsdictionary.integer(QStringLiteral("itemdefault")))) {
                screen.doitemslayer(*view);
            }
            return;
        case RecordKind::User:
            screen.getuseritems(id);
            break;
        case RecordKind::Location:
            screen.getlocitems(id);
            break;
    }
    *kind.currentId = id;
}

void showReachedRow(RecordScreen& screen, const RecordKindRow& kind, OpenDatabase& db, const platform::RecordSet& row) {
    // On a missing column the picture and the current ID stay as they were, and the connection is
    // left to the caller.
    if (!fillPage(screen, kind, row)) return;
    const QString id = fieldText(screen, kind, 0);
    kind.picture->load(readPicture(*db, kind.kind, id));
    // Closed only now because the picture is read through this connection.
    db.close();
    makeCurrent(screen, kind, id);
    screen.redraw();
}

int serialWidth() {
    // A negative setting becomes 0, for which paddedCounter returns an empty text.
    return int(
        std::max<qint64>(0, platform::leadingInteger(init::prefsdictionary.text(QStringLiteral("serialdigits")))));
}

QString paddedCounter(const QString& counter, int width) {
    // "42" in width 5 gives "00042"; "123456" in width 4 loses its front and gives "3456". Width
    // 30 gives "42" only 23 characters.
    return (QStringLiteral("000000000000000000000") + counter).right(width);
}

// Global and setting change together: dbaddrecord recognises a generated ID by the global, so it
// must match the counter that is kept.
void storeCounter(const RecordKindRow& kind, const QString& counter) {
    *kind.body = counter;
    init::prefsdictionary.setValue(kind.counterKey, counter);
}

Stamps stampsOf(const QDateTime& moment) {
    // All three come from one moment, so date and time cannot fall on different sides of midnight.
    return {.date = platform::shortDate(moment.date()),
            .time = platform::shortTime(moment.time()),
            .seconds = platform::secondsText(moment)};
}

}  // namespace ambrel::datastore::detail
