// Writing the record on a record page: adding it as a new row, and saving it over its row.
#include "data/RecordStore.h"

#include "core/Init.h"
#include "data/Gateway.h"
#include "data/ItemColumns.h"
#include "data/RecordByKey.h"
#include "data/RecordPictures.h"
#include "data/RecordStoreSupport.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "prefs/SettingsFile.h"

#include <QStringList>

namespace ambrel::datastore {

namespace {

using detail::OpenDatabase;

// An update of the written columns of a kind, with their values, for the row of the ID.
struct Assignments {
    QStringList columns;
    QVariantList values;
};

// Which columns a write leaves out: none when a record is added; when it is saved, the booking
// columns that the operator left as they were.
enum class Unchanged { Written, Kept };

Assignments compose(const RecordScreen& screen, const RecordKindRow& kind, const QList<WrittenColumn>& written,
                    const detail::Stamps& stamps, Unchanged unchanged = Unchanged::Written) {
    Assignments out;
    const QString units = detail::fieldText(screen, kind, databaseutils::kItemStock.position);
    for (const WrittenColumn& column : written) {
        const int shown =
            column.from == WrittenColumn::From::UnitsMarker ? databaseutils::kItemStock.position : column.column;
        if (unchanged == Unchanged::Kept && kind.bookingColumns.contains(shown) &&
            !detail::bookingTextChanged(screen, kind, shown)) {
            continue;
        }
        QString value;
        switch (column.from) {
            case WrittenColumn::From::Page:
                value = detail::fieldText(screen, kind, column.column).remove(u'\'');
                break;
            case WrittenColumn::From::Key:
                // The ID selects the row as typed; it is stored as typed too, apostrophes and all.
                value = detail::fieldText(screen, kind, column.column);
                break;
            case WrittenColumn::From::NewStatus:
                value = QStringLiteral("NEW");
                break;
            case WrittenColumn::From::ChangedDate:
                value = stamps.date;
                break;
            case WrittenColumn::From::ChangedTime:
                value = stamps.time;
                break;
            case WrittenColumn::From::ChangedCount:
                value = stamps.seconds;
                break;
            case WrittenColumn::From::Created:
                value = stamps.created();
                break;
            case WrittenColumn::From::Units:
                value = units.isEmpty() ? QStringLiteral("1") : QString(units).remove(u'\'');
                break;
            case WrittenColumn::From::UnitsMarker:
                if (units.isEmpty() || platform::leadingNumber(units) <= 1) continue;
                value = QStringLiteral("M");
                break;
        }
        out.columns.append(kind.columnName(column.column) + QStringLiteral(" = ?"));
        out.values.append(detail::bound(value));
    }
    return out;
}

platform::Status update(platform::Database& db, const RecordKindRow& kind, Assignments assignments, const QString& id) {
    const QString statement = QStringLiteral("update ") + kind.table + QStringLiteral(" set ") +
                              assignments.columns.join(QStringLiteral(", ")) + QStringLiteral(" where ") + kind.key() +
                              QStringLiteral(" = ?");
    assignments.values.append(detail::bound(id));
    return databaseutils::datasqlexecute(db, statement, assignments.values);
}

// The writing of the page over a row that may have gone since it was looked for (another client
// deleted the record): a row that is not there is no save. MySQL counts a row that the update left
// as it was as no row, so a count of none is checked against the table in the same transaction.
platform::Status updateExisting(platform::Database& db, const RecordKindRow& kind, Assignments assignments,
                                const QString& id) {
    const bool own = db.transaction();
    platform::Status done = update(db, kind, std::move(assignments), id);
    if (done && db.rowsAffected() <= 0) {
        const platform::Result<bool> stored = recordStored(db, kind, detail::bound(id));
        if (!stored) {
            done = stored.status();
        } else if (!*stored) {
            done = platform::Status::failure(
                platform::Code::NotFound,
                QStringLiteral("This record no longer exists: it was deleted elsewhere. The changes were not "
                               "saved; save again to add it as a new record."));
        }
    }
    if (!own) return done;
    if (done && !db.commit()) done = platform::Status::failure(db.errorMessage());
    if (!done) db.rollback();
    return done;
}

// The insert of the key and the writing of the page, in one transaction: an insert that fails
// leaves every row as it was, the row of another record with that ID included.
platform::Status insertRow(platform::Database& db, const RecordKindRow& kind, const QString& id,
                           Assignments assignments) {
    if (!db.transaction()) return platform::Status::failure(db.errorMessage());
    platform::Status done =
        databaseutils::datasqlexecute(db,
                                      QStringLiteral("insert into ") + kind.table + QStringLiteral(" (") + kind.key() +
                                          QStringLiteral(") values (?)"),
                                      {detail::bound(id)});
    if (done) done = update(db, kind, std::move(assignments), id);
    if (done && !db.commit()) done = platform::Status::failure(db.errorMessage());
    if (!done) {
        const bool duplicate = db.errorIsDuplicateKey();
        db.rollback();
        return platform::Status::failure(
            platform::withCause(duplicate ? QStringLiteral("Duplicated ID number. Could not add record. Please check "
                                                           "serial number settings.")
                                          : QStringLiteral("Error adding record"),
                                done.reason()));
    }
    return done;
}

}  // namespace

platform::Status dbaddrecord(QStringView table) {
    RecordScreen* screen = recordScreen();
    const RecordKindRow* kind = recordKind(table);
    if (screen == nullptr || kind == nullptr) return platform::Status::failure(QString());
    const QString id = detail::fieldText(*screen, *kind, 0);
    const databaseutils::Presence taken = recordalreadyexists(kind->table, id, ExistenceCheck::Report);
    if (taken || id.trimmed().isEmpty()) {
        screen->setPage(init::mainscreen);
        return platform::Status::failure(platform::Code::Refused, QString()).after(taken.notes).note(init::saveprefs());
    }
    *kind->currentId = id;
    OpenDatabase db(*kind->database);
    if (!db) return db.status().after(taken.notes).note(init::saveprefs());
    const detail::Stamps stamps = detail::stampsOf(platform::now());
    const bool generated = platform::sameText(id, *kind->prefix + *kind->body + *kind->suffix);
    platform::Status added = insertRow(*db, *kind, id, compose(*screen, *kind, kind->added, stamps)).after(taken.notes);
    if (added) {
        // Counted only once it is there; its generated ID is used up.
        ++*kind->count;
        // The page's copy of the creation stamp, which a later save of the page writes back.
        detail::setFieldText(*screen, *kind, kind->createdColumn, stamps.created());
        detail::rememberBookingTexts(*screen, *kind);
        if (generated) serialinc(kind->counterWord);
        // A new record's row always gets the page's picture, or loses one left under its ID.
        added.note(pictureStore().AddPictureToDatabase(*db, id, kind->picture->image(), kind->kind, QString()));
        kind->picture->markStored();
    }
    db.close();
    return added.note(init::saveprefs());
}

platform::Status dbupdate(QStringView table, const SaveDecisions& decisions) {
    RecordScreen* screen = recordScreen();
    const RecordKindRow* kind = recordKind(table);
    if (screen == nullptr || kind == nullptr) return platform::Status::failure(QString());
    const QString id = detail::fieldText(*screen, *kind, 0);
    const databaseutils::Presence existing = recordalreadyexists(kind->table, id, ExistenceCheck::Update);
    if (!existing) {
        // A No leaves the record out on purpose: nothing is pending any more.
        if (!decisions.addNew(
                {.text = QStringLiteral("Are you sure you wish to add a new record"), .before = existing.notes})) {
            return platform::Status::success();
        }
        return dbaddrecord(kind->table);
    }
    if (id.trimmed().isEmpty()) {
        *kind->currentId = id;
        return platform::Status::failure(platform::Code::Invalid, QStringLiteral("You cannot enter empty id numbers"));
    }
    // The ID field now names another record than the one shown: its row would be overwritten.
    // A No writes nothing and leaves the page's edits pending: the operator has not settled them.
    if (!platform::sameText(id, *kind->currentId) &&
        !decisions.overwrite({.text = QStringLiteral("Another record has the ID ") + id +
                                      QStringLiteral(". Are you sure you wish to overwrite it with this one")})) {
        return platform::Status::failure(platform::Code::Declined, QString());
    }
    *kind->currentId = id;
    const detail::Stamps stamps = detail::stampsOf(platform::now());
    OpenDatabase db(*kind->database);
    if (!db) return db.status();
    platform::Status saved =
        updateExisting(*db, *kind, compose(*screen, *kind, kind->saved, stamps, Unchanged::Kept), id);
    if (!saved) return saved;
    detail::rememberBookingTexts(*screen, *kind);
    // The stored picture changes only with the page's: one that could not be read back stays.
    if (kind->picture->changed()) {
        saved.note(pictureStore().AddPictureToDatabase(*db, id, kind->picture->image(), kind->kind, QString()));
        kind->picture->markStored();
    }
    return saved;
}

}  // namespace ambrel::datastore
