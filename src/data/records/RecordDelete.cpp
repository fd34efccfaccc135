// Deleting a record with its picture and, on request, its history; counting records.
#include "data/records/RecordStore.h"

#include "core/Init.h"
#include "data/Gateway.h"
#include "data/records/RecordPictures.h"
#include "data/records/RecordStoreSupport.h"
#include "platform/RecordSet.h"
#include "platform/Text.h"
#include "prefs/SettingsFile.h"

#include <algorithm>
#include <variant>

namespace ambrel::datastore {

namespace {

using detail::OpenDatabase;

// A commit of the deletion whose answer was lost with the connection, with the back end's words.
struct AnswerLost {
    QString cause;
};

// Runs the statements of one deletion in one transaction, stopping at the first refusal. The rows
// that the first statement deleted, or why the deletion failed.
std::variant<platform::Result<int>, AnswerLost> deleteAll(platform::Database& db,
                                                          const QList<std::pair<QString, QString>>& tablesAndColumns,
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
        const bool answerLost = db.errorIsConnectionLost();
        db.rollback();
        if (answerLost) return AnswerLost{failed.reason()};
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
        auto done = deleteAll(*db, rows, id);
        if (const AnswerLost* lost = std::get_if<AnswerLost>(&done)) {
            // Deleted when its row is gone.
            const auto now = detail::rowAfterLostAnswer(*kind, id);
            const std::optional<bool> gone = now ? std::optional(!now->has_value()) : std::nullopt;
            const platform::Status told =
                detail::lostRecordAnswer(*kind, id, QStringLiteral("deleted"), gone, lost->cause);
            if (gone != true) return told;
            deleted = platform::Result<int>(1, told);
        } else {
            deleted = std::get<platform::Result<int>>(std::move(done));
        }
    }
    platform::Status outcome = deleted.status();
    if (deleted && withhistory == 1) {
        if (OpenDatabase log(init::logbase); log) {
            auto history = deleteAll(*log, kind->history, id);
            if (const AnswerLost* lost = std::get_if<AnswerLost>(&history)) {
                outcome.note(platform::withCause(
                    QStringLiteral("The history of ") + id +
                        QStringLiteral(" may or may not have been deleted: the connection to the database was lost "
                                       "before the database answered."),
                    lost->cause));
            } else {
                outcome.note(std::get<platform::Result<int>>(history).status());
            }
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
