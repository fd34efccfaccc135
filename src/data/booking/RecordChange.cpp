#include "data/booking/RecordChange.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/MoneyBox.h"
#include "data/booking/PendingItems.h"
#include "data/booking/WriteMarks.h"
#include "data/records/RecordByKey.h"
#include "data/schema/ItemColumns.h"
#include "platform/Text.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <array>

namespace ambrel::datastore {

namespace {

using platform::Code;
using platform::Status;

// What differs between the kinds of change.
struct ChangeKindRow {
    RecordChange::Kind kind;
    QString word;  // in a pending row's kind column
    WriteKind lost;
    RecordKind record;
    QString column;  // of the record, as its kind's statements name it
    QString journalInsert;
    QString journalName;  // "the log", "the journal"
    QString (*recordName)();
    QString notFound;
    BookingInput about;
    QString nothing;  // what is left when nothing could be changed
};

const std::array<ChangeKindRow, 2>& changeKinds() {
    static const std::array<ChangeKindRow, 2> rows{{
        {.kind = RecordChange::Kind::Location,
         .word = QStringLiteral("LOC"),
         .lost = WriteKind::Move,
         .record = RecordKind::Item,
         .column = databaseutils::kItemLocation.text(),
         .journalInsert = QStringLiteral(
             "insert into loclist (date, time, seconds, itemid, locid, username) values (?, ?, ?, ?, ?, ?)"),
         .journalName = QStringLiteral("log"),
         .recordName = [] { return init::data1title + QStringLiteral(" record"); },
         .notFound = QStringLiteral("No such item"),
         .about = BookingInput::Item,
         .nothing = QStringLiteral("Nothing has been changed.")},
        {.kind = RecordChange::Kind::Balance,
         .word = QStringLiteral("BAL"),
         .lost = WriteKind::Balance,
         .record = RecordKind::User,
         .column = QStringLiteral("userfield24"),
         .journalInsert = QStringLiteral("insert into depositlist (date, time, userid, units) values (?, ?, ?, ?)"),
         .journalName = QStringLiteral("journal"),
         .recordName = [] { return QStringLiteral("balance"); },
         .notFound = QStringLiteral("No such User"),
         .about = BookingInput::User,
         .nothing = QStringLiteral("Nothing has been written.")},
    }};
    return rows;
}

const ChangeKindRow& changeKind(RecordChange::Kind kind) {
    return changeKinds()[kind == RecordChange::Kind::Location ? 0 : 1];
}

// The record's column, read locked; nothing when it is not there or the read failed.
std::optional<QString> heldColumn(Transactions& work, const ChangeKindRow& row, const QString& id) {
    const RecordKindRow& kind = recordKind(row.record);
    auto records = work.selectForUpdate(*kind.database, keyStatement(kind, {.columns = {row.column}}), {id});
    if (!records || records->eof()) return std::nullopt;
    const auto field = records->field(row.column);
    QString value = field ? field->stringValue() : QString();
    records->close();
    return value;
}

}  // namespace

QString RecordChange::text() const {
    if (kind == Kind::Location) {
        return QStringLiteral("The move of ") + init::data1title + u' ' + recordId + QStringLiteral(" to ") + location;
    }
    if (amount < platform::Money()) {
        return QStringLiteral("The withdrawal of ") + balanceText(-amount) + QStringLiteral(" from ") + recordId;
    }
    return QStringLiteral("The deposit of ") + balanceText(amount) + QStringLiteral(" for ") + recordId;
}

QString RecordChange::kindText() const { return changeKind(kind).word; }

QString RecordChange::toJson() const {
    QJsonObject object;
    if (kind == Kind::Location) {
        object.insert(QStringLiteral("location"), location);
        if (column2) object.insert(QStringLiteral("column2"), *column2);
    } else {
        object.insert(QStringLiteral("amount"), amount.toText());
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<RecordChange> RecordChange::fromRow(const QString& kindText, const QString& recordId,
                                                  const QString& json) {
    const ChangeKindRow* row = nullptr;
    for (const ChangeKindRow& candidate : changeKinds()) {
        if (candidate.word == kindText) row = &candidate;
    }
    if (row == nullptr) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    RecordChange change{.kind = row->kind, .recordId = recordId};
    if (row->kind == Kind::Location) {
        if (!object.value(u"location").isString()) return std::nullopt;
        change.location = object.value(u"location").toString();
        if (object.value(u"column2").isString()) change.column2 = object.value(u"column2").toString();
    } else {
        if (!object.value(u"amount").isString()) return std::nullopt;
        change.amount = platform::Money::fromText(object.value(u"amount").toString());
    }
    return change;
}

const QString& RecordChange::database() const { return *recordKind(changeKind(kind).record).database; }

bool RecordChange::apply(Transactions& work) const {
    const ChangeKindRow& row = changeKind(kind);
    const std::optional<QString> held = heldColumn(work, row, recordId);
    if (!held) return false;
    if (kind == Kind::Balance) {
        return work.execute(init::userbase, QStringLiteral("update users set userfield24 = ? where userfield0 = ?"),
                            {balanceText(platform::Money::fromText(*held) + amount), recordId});
    }
    const QString set = QStringLiteral("update items set %1 = ?").arg(databaseutils::kItemLocation.name);
    if (column2) {
        return work.execute(init::itemsbase, set + QStringLiteral(", itemfield2 = ? where itemfield0 = ?"),
                            {location, *column2, recordId});
    }
    return work.execute(init::itemsbase, set + QStringLiteral(" where itemfield0 = ?"), {location, recordId});
}

namespace {

// The commit was sent and its answer lost with the connection: looked up by its mark at once (what
// it left completed first), or kept for the next change of its kind when the database cannot be
// reached yet.
ChangeDone answerLost(const ChangeAsked& asked, const ChangeKindRow& row, const PendingItems& pending,
                      const QString& mark, const QString& cause, platform::Status told) {
    const LostWrite lost{.kind = row.lost,
                         .databases = PendingItems::databasesInForce(),
                         .token = pending.token().isEmpty() ? mark : pending.token(),
                         .mark = mark,
                         .what = asked.change.text()};
    Status completed = Status::success();
    const auto [found, text, kept] = lookUpAtOnce(lost, completed);
    told.note(completed);
    ChangeDone done;
    if (found == LostAnswerFound::Written) {
        done.outcome.status = told.note(text);
        done.written = true;
        done.answerLost = true;
        return done;
    }
    done.outcome.status = Status::failure(found ? text : platform::withCause(text, cause)).after(told).note(kept);
    return done;
}

// One attempt of the change; `lostToAnother` when another desk's lock or a deadlock refused it
// before its commit, which rolled it back whole.
ChangeDone attemptChange(const ChangeAsked& asked, bool& lostToAnother) {
    const ChangeKindRow& row = changeKind(asked.change.kind);
    const RecordChange& change = asked.change;
    ChangeDone done;
    const auto stop = [&done](Status status, BookingInput about = BookingInput::None) {
        done.outcome = {.status = std::move(status), .about = about};
        return done;
    };
    const QString notChanged = asked.notDone + u' ' + row.nothing;
    // The journal's database first: its commit holds the journal row and the change, which the next
    // change of its kind completes when the record's commit never comes (PendingItems.h).
    std::ignore = PendingItems::prepare();
    Transactions work;
    if (const Status begun = work.begin({init::logbase, change.database()}); !begun) {
        // Whether a database did not open or a transaction did not begin, the operator hears of the
        // change with the cause.
        return stop(Status::failure(platform::withCause(notChanged, begun.reason())));
    }
    PendingItems pending(work);
    Status told = pending.complete(false, rememberedTokens(row.lost));
    // Changes of this desk whose answer was lost are looked up first and told.
    LookedUp looked;
    told.note(lookUpRememberedWrites(work, row.lost, looked));
    // Decided on the record as it is held until the change commits: a change made meanwhile at
    // another desk is counted.
    const std::optional<QString> held = heldColumn(work, row, change.recordId);
    if (work.failed()) {
        lostToAnother = work.lostToAnotherConnection();
        return stop(Status::failure(platform::withCause(notChanged, work.cause())).after(told));
    }
    // What was completed on the way is kept, and told with what was looked up.
    const auto unchanged = [&](const Status& status, BookingInput about) {
        if (work.commit() == Transactions::Committed::All) told.note(settleLookedUp(looked));
        return stop(status.after(told), about);
    };
    if (!held) return unchanged(Status::failure(Code::NotFound, row.notFound), row.about);
    done.held = held;
    if (const std::optional<Status> decided = asked.decide(*held)) return unchanged(*decided, BookingInput::None);
    work.execute(init::logbase, row.journalInsert, asked.journalRow);
    pending.record(change);
    // Last, so that without transactions (the database server) a record is never changed without
    // its journal row.
    if (!work.failed() && !change.apply(work) && !work.failed()) work.fail(row.notFound);
    WriteMark mark(work);
    const Transactions::Committed committed = work.commit();
    mark.committed(committed);
    switch (committed) {
        case Transactions::Committed::None:
            lostToAnother = work.lostToAnotherConnection();
            return stop(Status::failure(platform::withCause(
                                            asked.notDone + u' ' + Transactions::leftBehind(row.nothing), work.cause()))
                            .after(told));
        case Transactions::Committed::Unknown: {
            ChangeDone lost = answerLost(asked, row, pending, mark.token(), work.cause(), told);
            lost.held = held;
            return lost;
        }
        case Transactions::Committed::Part:
            return stop(
                Status::failure(platform::withCause(change.text() + QStringLiteral(" is in the ") + row.journalName +
                                                        QStringLiteral(", but the ") + row.recordName() +
                                                        QStringLiteral(" could not be brought up to date. The next ") +
                                                        writeKind(row.lost).next + QStringLiteral(" completes it."),
                                                    work.cause()))
                    .after(told));
        case Transactions::Committed::All:
            break;
    }
    done.outcome.status = told.note(settleLookedUp(looked));
    done.written = true;
    return done;
}

}  // namespace

ChangeDone changeRecord(const ChangeAsked& asked) {
    // An attempt that lost to another desk wrote nothing: it starts again from the record as it is
    // then held, as the other writers do; where every try lost, the last one's words are told. The
    // database server keeps what ran before a failure, so there it is not tried twice.
    ChangeDone done;
    std::ignore = Transactions::retriedWhileLocked([&] {
        bool lostToAnother = false;
        done = attemptChange(asked, lostToAnother);
        return lostToAnother && datastore::server != platform::DatabaseBackend::Server;
    });
    return done;
}

}  // namespace ambrel::datastore
