#include "app/Scripting.h"

#include "app/ShellCalls.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "platform/Application.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <QStringList>

#include <array>
#include <limits>
#include <optional>

namespace ambrel::app {

namespace {

// The character that the rows' clean-up removes (a stray lead byte of old text, read as Latin-1).
constexpr QChar kStrayCharacter(0xC2);

// Held to int before counting from 0, so that the lowest 64-bit number cannot wrap.
int rowIndex(const QString& field) {
    const qint64 record =
        std::clamp<qint64>(platform::leadingInteger(field.trimmed()), qint64(std::numeric_limits<int>::min()) + 1,
                           qint64(std::numeric_limits<int>::max()) + 1);
    return static_cast<int>(record - 1);
}

// The configured database that the sender names, or nothing for any other name. Only the databases
// that the set-up makes are served (not the despatch database, which nothing creates).
std::optional<QString> ownDatabase(const QString& name) {
    for (const QString* configured : {&init::itemsbase, &init::userbase, &init::locbase, &init::logbase}) {
        if (platform::sameText(name, *configured)) return *configured;
    }
    return std::nullopt;
}

struct Request {
    QString database;
    int first = 0;
    int last = 99;
    QString statement;
};

ScriptReply query(const Request& request) {
    const std::optional<QString> database = ownDatabase(request.database);
    if (!database) return {};
    // A database that cannot be opened is the sender's answer; nothing is shown at the host.
    const databaseutils::Connection db = databaseutils::dbopen(*database);
    if (!db) return {.handled = true, .reply = db.status().reason()};
    QString reply;
    auto rows = databaseutils::datasqlselect(*db, request.statement);
    if (rows && rows->fieldCount() > 0 && !rows->eof()) {
        for (int row = 0; !rows->eof() && row <= request.last; ++row, rows->moveNext()) {
            if (row < request.first) continue;
            for (int column = 1; column <= rows->fieldCount(); ++column) {
                const std::optional<platform::DatabaseField> field = rows->idxField(column);
                QString value = field ? field->stringValue().trimmed() : QString();
                value.remove(kStrayCharacter);
                reply += value + u'|';
            }
            reply += u'\r';
        }
        rows->close();
    } else if (!rows) {
        reply = rows.reason();
    } else if (db->error()) {
        reply = db->errorMessage();
    }
    if (reply.trimmed().isEmpty()) reply = QStringLiteral("No Records Returned");
    databaseutils::dbclose(db);
    return {.handled = true, .reply = reply};
}

struct CountedTable {
    QStringView name;
    int* count;
};

// The record table that an insert writes to, when it is one whose count the program keeps; the
// sender may spell it in any letter case.
std::optional<CountedTable> countedTable(const QString& table) {
    for (const CountedTable& row : {CountedTable{u"items", &init::numitems}, CountedTable{u"users", &init::numusers},
                                    CountedTable{u"locations", &init::numlocations}}) {
        if (platform::sameText(table, row.name)) return row;
    }
    return std::nullopt;
}

ScriptReply statement(const Request& request) {
    if (request.database.isEmpty()) return {};
    const std::optional<QString> database = ownDatabase(request.database);
    if (!database) return {};
    int* count = nullptr;
    if (platform::containsText(request.statement, u"insert")) {
        // "insert into items values ('A1', ...": the third word names the table, the first quoted
        // value is the record's ID.
        if (const std::optional<CountedTable> table = countedTable(request.statement.split(u' ').value(2))) {
            count = table->count;
            const QString id = request.statement.section(u'\'', 1, 1);
            const auto& exists = shellCalls().recordalreadyexists;
            if (exists && exists(table->name.toString(), id, 2))
                return {.handled = true, .reply = QStringLiteral("Record already exists")};
        }
    }
    const databaseutils::Connection db = databaseutils::dbopen(*database);
    if (!db) return {.handled = true, .reply = db.status().reason()};
    // The back end's refusal is the reply: the caller is told, not the operator at the host.
    const platform::Status done = databaseutils::datasqlexecute(*db, request.statement);
    const bool failed = !done;
    const QString reply = failed ? done.reason() : QStringLiteral("OK");
    databaseutils::dbclose(db);
    // Counted only once the row is really there.
    if (count != nullptr && !failed) ++*count;
    return {.handled = true, .reply = reply};
}

ScriptReply dispatch(const QString& eventClass, const QString& eventId, const QString& parameter) {
    if (platform::sameText(eventClass, u"core") && platform::sameText(eventId, u"pdoz")) {
        return {.handled = !parameter.isEmpty()};
    }
    const QStringList fields = parameter.split(u'|');
    Request request{.database = fields.value(0)};
    if (fields.size() == 2) {
        request.statement = fields[1];
    } else if (fields.size() == 4) {
        request.first = std::max(0, rowIndex(fields[1]));
        request.last = rowIndex(fields[2]);
        if (request.last <= 0) request.last = 99;
        request.statement = fields[3];
    } else {
        return {.handled = true, .reply = QString::fromUtf16(kScriptSyntaxMessage)};
    }
    if (platform::sameText(eventId, u"sqls")) return request.database.isEmpty() ? ScriptReply{} : query(request);
    if (platform::sameText(eventId, u"sqle")) return statement(request);
    if (platform::sameText(eventId, u"book")) return {.handled = !request.database.isEmpty()};
    return {};
}

}  // namespace

ScriptReply handleAppleEvent(const QString& eventClass, const QString& eventId, const QString& parameter) {
    ScriptReply result;
    try {
        result = dispatch(eventClass, eventId, parameter);
    } catch (...) {
        // A quit goes on; any other failure leaves the event not handled.
        std::ignore = platform::currentFailure();
        return {};
    }
    return result;
}

}  // namespace ambrel::app
