// Writing the record on a record page: adding it as a new row, and saving it over its row.
#include "data/records/RecordStore.h"

#include "core/Init.h"
#include "data/Gateway.h"
#include "data/SqlDialect.h"
#include "data/Transactions.h"
#include "data/records/RecordByKey.h"
#include "data/records/RecordPictures.h"
#include "data/records/RecordStoreSupport.h"
#include "data/schema/ItemColumns.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "prefs/SettingsFile.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace ambrel::datastore {

namespace {

using detail::OpenDatabase;

// An update of the written columns of a kind, with their values, for the row of the ID.
struct Assignments {
    QStringList columns;
    QVariantList values;
    // The page's columns among them: what another client's change of the row can clash with.
    QList<int> fromPage;
    bool empty() const { return columns.isEmpty(); }
};

// Which columns a write takes: every one when a record is added; when it is saved, the page's
// columns that the operator changed since the page loaded the record, and the stamps with them,
// so that a field another client changed meanwhile (a booking, an edit at another desk) stays.
enum class Taken { All, Changed };

bool fromPage(WrittenColumn::From from) {
    return from == WrittenColumn::From::Page || from == WrittenColumn::From::Key || from == WrittenColumn::From::Units;
}

Assignments compose(const RecordScreen& screen, const RecordKindRow& kind, const QList<WrittenColumn>& written,
                    const detail::Stamps& stamps, Taken taken = Taken::All) {
    const auto changed = [&](int column) { return taken == Taken::All || detail::pageChanged(screen, kind, column); };
    // A changed picture is a change of the record too: it renews the stamps.
    bool anyChanged = taken == Taken::All || kind.picture->changed();
    for (const WrittenColumn& column : written)
        anyChanged = anyChanged || (fromPage(column.from) && changed(column.column));

    Assignments out;
    const QString units = detail::fieldText(screen, kind, databaseutils::kItemStock.position);
    for (const WrittenColumn& column : written) {
        QString value;
        switch (column.from) {
            case WrittenColumn::From::Page:
            case WrittenColumn::From::Key:
                // As typed, apostrophes and all, as an import stores a file's texts: every value is
                // bound, and a search for the typed text finds it.
                if (!changed(column.column)) continue;
                value = detail::fieldText(screen, kind, column.column);
                break;
            case WrittenColumn::From::NewStatus:
                value = QStringLiteral("NEW");
                break;
            case WrittenColumn::From::ChangedDate:
                if (!anyChanged) continue;
                value = stamps.date;
                break;
            case WrittenColumn::From::ChangedTime:
                if (!anyChanged) continue;
                value = stamps.time;
                break;
            case WrittenColumn::From::ChangedCount:
                if (!anyChanged) continue;
                value = stamps.seconds;
                break;
            case WrittenColumn::From::Created:
                value = stamps.created();
                break;
            case WrittenColumn::From::Units:
                if (!changed(column.column)) continue;
                value = units.isEmpty() ? QStringLiteral("1") : units;
                break;
            case WrittenColumn::From::UnitsMarker:
                // The marker follows the stock that the page shows.
                if (!changed(databaseutils::kItemStock.position)) continue;
                if (units.isEmpty() || platform::leadingNumber(units) <= 1) continue;
                value = QStringLiteral("M");
                break;
        }
        out.columns.append(kind.columnName(column.column) + QStringLiteral(" = ?"));
        out.values.append(detail::bound(value));
        if (fromPage(column.from)) out.fromPage.append(column.column);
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

using detail::rowTexts;

// A write that other connections' locks held up past the wait (an outside client's change of the
// table, a backup's read lock) at every try: rolled back, and the page keeps its edit.
platform::Status busyRefusal(const QString& cause) {
    return platform::Status::failure(
        platform::withCause(QStringLiteral("The database was busy; nothing has been changed."), cause));
}

platform::Status noLongerExists() {
    return platform::Status::failure(
        platform::Code::NotFound, QStringLiteral("This record no longer exists: it was deleted elsewhere. The changes "
                                                 "were not saved; save again to add it as a new record."));
}

// A page column that another client changed since the page loaded the record, and what it holds now.
struct Clash {
    int column;
    QString now;
};

// What one attempt of a save did: written (with the row as it then stood), failed, or stopped
// before writing anything because the operator's changes clash with another client's.
struct Attempt {
    platform::Status status = platform::Status::success();
    QHash<int, QString> written;
    QList<Clash> clashes;
};

// One attempt, inside the caller's transaction: the row is read and held, the page's changes are
// checked against it, then written. A row that is not there is no save. MySQL counts a row that
// the update left as it was as no row, so a count of none is checked against the table.
Attempt writeChanges(platform::Database& db, const RecordScreen& screen, const RecordKindRow& kind,
                     const Assignments& assignments, const QString& id) {
    const auto before = rowTexts(db, kind, id, true);
    if (!before) return {.status = before.status()};
    if (!*before) return {.status = noLongerExists()};
    Attempt attempt;
    if (detail::holdsLoadedCopy(screen, kind)) {
        for (int column : assignments.fromPage) {
            const QString now = (**before).value(column);
            // A column that already holds what the page writes is no clash: the same change was
            // made, by another desk or by this one's save whose answer was lost.
            if (now != detail::storedWhenLoaded(kind, column) && now != detail::fieldText(screen, kind, column)) {
                attempt.clashes.append({column, now});
            }
        }
    }
    if (!attempt.clashes.isEmpty()) return attempt;
    attempt.status = update(db, kind, assignments, id);
    if (attempt.status && db.rowsAffected() <= 0) {
        const platform::Result<bool> stored = recordStored(db, kind, detail::bound(id));
        if (!stored) {
            attempt.status = stored.status();
        } else if (!*stored) {
            attempt.status = noLongerExists();
        }
    }
    if (!attempt.status) return attempt;
    const auto after = rowTexts(db, kind, id, false);
    if (!after) return {.status = after.status()};
    if (*after) attempt.written = **after;
    return attempt;
}

// A text of a record in a question: its first line, cut short when long.
QString briefly(const QString& text) {
    constexpr qsizetype kLongest = 60;
    qsizetype end = text.indexOf(u'\r');
    if (const qsizetype newline = text.indexOf(u'\n'); newline >= 0 && (end < 0 || newline < end)) end = newline;
    QString shown = end < 0 ? text : text.left(end);
    if (shown.size() > kLongest || end >= 0) {
        qsizetype cut = std::min(shown.size(), kLongest - 3);
        if (cut > 0 && shown.at(cut - 1).isHighSurrogate()) --cut;
        shown = shown.left(cut) + QStringLiteral("...");
    }
    return u'"' + shown + u'"';
}

QString clashQuestion(const RecordKindRow& kind, const QList<Clash>& clashes) {
    QStringList changes;
    for (const Clash& clash : clashes) {
        changes << briefly(detail::shownText(kind, clash.column, detail::storedWhenLoaded(kind, clash.column))) +
                       QStringLiteral(" is now ") + briefly(detail::shownText(kind, clash.column, clash.now));
    }
    return QStringLiteral("This record was changed elsewhere while it was open here: ") +
           changes.join(QStringLiteral("; ")) +
           QStringLiteral(". Are you sure you wish to overwrite it with your changes");
}

// Writes the page's changes over the row of the ID, each attempt one transaction. Changes that clash
// with another client's are asked about before anything is written, outside the transaction so
// that no row stays locked while the operator reads: a Yes writes the page's text over them, a No
// takes theirs onto the page. Then the changes are checked again against the row as it now stands.
platform::Status saveChanges(OpenDatabase& held, RecordScreen& screen, const RecordKindRow& kind,
                             const SaveDecisions& decisions, const detail::Stamps& stamps, const QString& id) {
    for (;;) {
        platform::Database& db = *held;
        const Assignments assignments = compose(screen, kind, kind.saved, stamps, Taken::Changed);
        if (assignments.empty()) return platform::Status::success();
        Attempt attempt;
        bool answerLost = false;
        bool busy = false;
        // An attempt that another connection's lock or a deadlock refused wrote nothing: it is
        // tried again from its start, as a booking is.
        std::ignore = Transactions::retriedWhileLocked([&] {
            const bool own = db.transaction();
            attempt = writeChanges(db, screen, kind, assignments, id);
            answerLost = false;
            busy = false;
            if (own) {
                if (attempt.status && attempt.clashes.isEmpty() && !db.commit()) {
                    attempt.status = platform::Status::failure(db.errorMessage());
                    answerLost = db.errorIsConnectionLost();
                }
                busy = !attempt.status && !answerLost && db.errorIsBusy();
                if (!attempt.status || !attempt.clashes.isEmpty()) db.rollback();
            }
            return busy && own;
        });
        if (busy) return busyRefusal(attempt.status.reason());
        if (answerLost) {
            // The connection went away: what follows the save goes on a new one.
            held.close();
            held = OpenDatabase(*kind.database);
            // Saved when the row holds what this save wrote in the page's columns.
            const auto now = detail::rowAfterLostAnswer(kind, id);
            const std::optional<bool> saved =
                now ? std::optional(detail::holdsTexts(*now, attempt.written, assignments.fromPage)) : std::nullopt;
            platform::Status told =
                detail::lostRecordAnswer(kind, id, QStringLiteral("saved"), saved, attempt.status.reason());
            if (saved == true) detail::rememberWritten(screen, kind, **now, assignments.fromPage);
            return told;
        }
        if (!attempt.status) return attempt.status;
        if (attempt.clashes.isEmpty()) {
            detail::rememberWritten(screen, kind, attempt.written, assignments.fromPage);
            return attempt.status;
        }
        const bool overwrite = decisions.changedElsewhere({.text = clashQuestion(kind, attempt.clashes)});
        for (const Clash& clash : attempt.clashes) {
            if (overwrite) {
                detail::acceptStored(kind, clash.column, clash.now);
            } else {
                detail::takeStored(screen, kind, clash.column, clash.now);
            }
        }
    }
}

// The insert of the key and the writing of the page, in one transaction: an insert that fails
// leaves every row as it was, the row of another record with that ID included. `written` takes the
// new row as stored.
platform::Status insertRow(OpenDatabase& held, const RecordKindRow& kind, const QString& id,
                           const Assignments& assignments, QHash<int, QString>* written) {
    platform::Database& db = *held;
    platform::Status done = platform::Status::success();
    bool answerLost = false;
    bool busy = false;
    bool duplicate = false;
    bool begun = false;
    // An attempt that another connection's lock or a deadlock refused wrote nothing: it is tried
    // again from its start.
    std::ignore = Transactions::retriedWhileLocked([&] {
        begun = db.transaction();
        if (!begun) {
            done = platform::Status::failure(db.errorMessage());
            busy = db.errorIsBusy();
            return busy;
        }
        done = databaseutils::datasqlexecute(db,
                                             QStringLiteral("insert into ") + kind.table + QStringLiteral(" (") +
                                                 kind.key() + QStringLiteral(") values (?)"),
                                             {detail::bound(id)});
        if (done) done = update(db, kind, assignments, id);
        if (done) {
            const auto row = rowTexts(db, kind, id, false);
            if (!row) {
                done = row.status();
            } else if (*row) {
                *written = **row;
            }
        }
        answerLost = false;
        if (done && !db.commit()) {
            done = platform::Status::failure(db.errorMessage());
            answerLost = db.errorIsConnectionLost();
        }
        busy = !done && !answerLost && db.errorIsBusy();
        duplicate = !done && !answerLost && db.errorIsDuplicateKey();
        if (!done && !answerLost) db.rollback();
        return busy;
    });
    if (answerLost) {
        // The connection went away: what follows the insert goes on a new one.
        held.close();
        held = OpenDatabase(*kind.database);
        // Added when its row holds what this insert wrote.
        const auto now = detail::rowAfterLostAnswer(kind, id);
        const std::optional<bool> added =
            now ? std::optional(detail::holdsTexts(*now, *written, detail::pageColumns(kind))) : std::nullopt;
        if (added != true) written->clear();
        return detail::lostRecordAnswer(kind, id, QStringLiteral("added"), added, done.reason());
    }
    if (busy) return busyRefusal(done.reason());
    if (!begun) return done;
    if (!done) {
        // Another client's row under the same ID is a refusal of the ID, as one found before the insert.
        return platform::Status::failure(
            duplicate ? platform::Code::Refused : platform::Code::Failed,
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
    QHash<int, QString> written;
    platform::Status added =
        insertRow(db, *kind, id, compose(*screen, *kind, kind->added, stamps), &written).after(taken.notes);
    if (added) {
        // Counted only once it is there; its generated ID is used up.
        ++*kind->count;
        // The page's copy of the creation stamp, which a later save of the page writes back.
        detail::setFieldText(*screen, *kind, kind->createdColumn, stamps.created());
        // The page now holds the record as added: a later save writes only what is changed again.
        detail::forgetLoadedCopy(*kind);
        detail::rememberWritten(*screen, *kind, written, detail::pageColumns(*kind));
        if (generated) serialinc(kind->counterWord);
        // A new record's row always gets the page's picture, or loses one left under its ID (on a
        // connection made again where the insert's went away).
        if (db) {
            added.note(pictureStore().AddPictureToDatabase(*db, id, kind->picture->image(), kind->kind, QString()));
            kind->picture->markStored();
        }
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
    // A page that the operator left as it was loaded writes nothing, not even the stamps.
    if (compose(*screen, *kind, kind->saved, stamps, Taken::Changed).empty()) return platform::Status::success();
    OpenDatabase db(*kind->database);
    if (!db) return db.status();
    platform::Status saved = saveChanges(db, *screen, *kind, decisions, stamps, id);
    if (!saved) return saved;
    // The stored picture changes only with the page's: one that could not be read back stays.
    if (kind->picture->changed() && db) {
        saved.note(pictureStore().AddPictureToDatabase(*db, id, kind->picture->image(), kind->kind, QString()));
        kind->picture->markStored();
    }
    return saved;
}

}  // namespace ambrel::datastore
