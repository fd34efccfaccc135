// Deleting a record with its picture and, on request, its history; counting records.
#include "data/RecordStore.h"

#include "core/Init.h"
#include "data/Gateway.h"
#include "data/RecordPictures.h"
#include "data/RecordStoreSupport.h"
#include "platform/RecordSet.h"
#include "platform/Text.h"
#include "prefs/SettingsFile.h"

#include <algorithm>

namespace ambrel::datastore {

namespace {

using detail::OpenDatabase;

// Runs the statements of one deletion in one transaction, stopping at the first refusal. The rows
// that the first statement deleted, or why the deletion failed.
platform::Result<int> deleteAll(platform::Database& db, const QList<std::pair<QString, QString>>& tablesAndColumns,
                                const QString& id) {
    if (!db.transaction()) return platform::Status::failure(db.errorMessage());
    int deleted = 0;
    for (qsizetype n = 0; n < tablesAndColumns.size(); ++n) {
        const auto& [table, column] = tablesAndColumns.at(n);
        const platform::Status done = databaseutils::datasqlexecute(
            db, QStringLiteral("delete from ") + table + QStringLiteral(" where ") + column + QStringLiteral(" = ?"),
            {detail::bound(id)});
        if (!done) {
            db.rollback();
            return done;
        }
        // A back end that does not say how many went is taken to have deleted the one asked for.
        if (n == 0) deleted = db.rowsAffected() < 0 ? 1 : db.rowsAffected();
    }
    if (!db.commit()) {
        const platform::Status failed = platform::Status::failure(db.errorMessage());
        db.rollback();
        return failed;
    }
    return deleted;
}

}  // namespace

platform::Status dbdelete(const QString& id, QStringView table, int withhistory) {
    const RecordKindRow* kind = recordKind(table);
    if (kind == nullptr) return platform::Status::success();
    platform::Result<int> deleted = platform::Status::failure(QString());
    {
        // The record first: its history goes only when the record itself went.
        OpenDatabase db(*kind->database);
        if (!db) return db.status();
        QList<std::pair<QString, QString>> rows = {{kind->table, kind->key()}};
        // A database without its picture table (the database server back end makes none) has no
        // picture to delete.
        const QString pictures = pictureTableName(*db, kind->kind);
        const QStringList tables = db->tables();
        if (std::any_of(tables.cbegin(), tables.cend(),
                        [&](const QString& name) { return platform::sameText(name, pictures); })) {
            rows.append({pictures, QStringLiteral("ID")});
        }
        deleted = deleteAll(*db, rows, id);
    }
    platform::Status outcome = deleted.status();
    if (deleted && withhistory == 1) {
        if (OpenDatabase log(init::logbase); log) {
            outcome.note(deleteAll(*log, kind->history, id).status());
        } else {
            outcome.note(log.status());
        }
    }

    RecordScreen* screen = recordScreen();
    const int removed = deleted.valueOr(0);
    int position = screen != nullptr ? screen->position(kind->kind) : 0;
    if (removed > 0 && position > 0) {
        --position;
        if (screen != nullptr) screen->setPosition(kind->kind, position);
    }
    *kind->count = std::max(0, *kind->count - removed);
    outcome.note(init::saveprefs());

    if (screen == nullptr) return outcome;
    const int shown = screen->page();
    for (RecordKind pageKind : {RecordKind::User, RecordKind::Item, RecordKind::Location}) {
        const RecordKindRow& onPage = recordKind(pageKind);
        if (shown != onPage.page) continue;
        if (*onPage.count < 1) {
            screen->setPage(init::mainscreen);
        } else {
            outcome.note(dbgoto(position, kind->table, 0));
        }
    }
    return outcome;
}

platform::Result<int> dbcount(QStringView table) {
    const RecordKindRow* kind = recordKind(table);
    if (kind == nullptr) return 0;
    OpenDatabase db(*kind->database);
    if (!db) return db.status();
    const auto rows = databaseutils::datasqlselect(*db, QStringLiteral("select count(*) from ") + kind->table);
    if (!rows) return rows.status();
    if (rows->eof()) return 0;
    const auto count = rows->idxField(1);
    return count ? int(count->integerValue()) : 0;
}

platform::Result<bool> holdsNoRecords(QStringView table) {
    const RecordKindRow* kind = recordKind(table);
    if (kind == nullptr) return true;
    bool none = true;
    {
        OpenDatabase db(*kind->database);
        if (!db) return db.status();
        // The rows holding the least key: both read through the key's index on every back end, so
        // a large table is not counted through, and the answer is a number on every back end.
        const auto rows = databaseutils::datasqlselect(
            *db, QStringLiteral("select count(*) from %2 where %1 = (select min(%1) from %2)")
                     .arg(kind->columnName(0), kind->table));
        if (!rows) return rows.status();
        const std::optional<platform::DatabaseField> held = rows->eof() ? std::nullopt : rows->idxField(1);
        none = !held || held->integerValue() == 0;
    }
    if (none) {
        *kind->count = 0;
    } else if (*kind->count < 1) {
        const platform::Result<int> counted = dbcount(table);
        if (!counted) return counted.status();
        *kind->count = *counted;
    }
    return none;
}

}  // namespace ambrel::datastore
