#include "sharing/SqlShare.h"

#include "core/Init.h"
#include "data/Gateway.h"
#include "data/RowWindow.h"
#include "data/records/RecordStore.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace ambrel::sharing {

namespace {

// Held to int before counting from 0, so that the lowest 64-bit number cannot wrap.
int rowIndex(const QString& field) {
    const qint64 record =
        std::clamp<qint64>(platform::leadingInteger(field.trimmed()), qint64(std::numeric_limits<int>::min()) + 1,
                           qint64(std::numeric_limits<int>::max()) + 1);
    return static_cast<int>(record - 1);
}

// The record table whose count the program keeps, when the statement's third word names one
// ("insert into items ...", "delete from users ...").
int* countOf(const QString& table) {
    if (platform::sameText(table, u"items")) return &init::numitems;
    if (platform::sameText(table, u"users")) return &init::numusers;
    if (platform::sameText(table, u"locations")) return &init::numlocations;
    return nullptr;
}

}  // namespace

std::optional<SqlRequest> parseSqlRequest(const QString& text) {
    const QStringList fields = text.split(u'|');
    SqlRequest request{.database = fields.value(0)};
    if (fields.size() == 2) {
        request.statement = fields[1];
    } else if (fields.size() == 4) {
        request.first = std::max(0, rowIndex(fields[1]));
        request.last = rowIndex(fields[2]);
        // A last row of 1 or less asks for the first hundred.
        if (request.last <= 0) request.last = 99;
        request.statement = fields[3];
    } else {
        return std::nullopt;
    }
    return request;
}

std::optional<QString> ownDatabase(const QString& name) {
    // The despatch database is not served: the set-up never makes it.
    for (const QString* configured : {&init::itemsbase, &init::userbase, &init::locbase, &init::logbase}) {
        if (platform::sameText(name, *configured)) return *configured;
    }
    return std::nullopt;
}

bool isQuery(const QString& statement) { return platform::sameText(QStringView(statement).left(6), u"select"); }

std::optional<QString> runSqlQuery(const SqlRequest& request, const SqlOpener& open) {
    const std::optional<QString> database = ownDatabase(request.database);
    if (!database) return std::nullopt;
    if (request.statement.trimmed().isEmpty()) return QString::fromUtf16(kNoStatementReply);
    databaseutils::OpenDatabase db = open(*database);
    // A database that cannot be opened: its cause is the reply.
    if (!db) return db.status().reason();
    QString reply;
    int row = 0;
    databaseutils::Rows rows;
    if (request.first > 0 && request.last >= request.first) {
        // The back end skips the rows before the window itself where it can, far faster than
        // reading each one; a statement that cannot be wrapped so is run as sent.
        if (std::optional<databaseutils::Rows> window = databaseutils::windowselect(
                *db, request.statement, {}, request.first, qint64(request.last) - request.first + 1);
            window && *window) {
            rows = std::move(*window);
            row = request.first;
        }
    }
    if (!rows) rows = databaseutils::datasqlselect(*db, request.statement);
    if (rows && rows->fieldCount() > 0) {
        // Rows before the window are stepped over; reading stops at its end.
        for (; !rows->eof() && row <= request.last; ++row, rows->moveNext()) {
            if (row < request.first) continue;
            for (int column = 1; column <= rows->fieldCount(); ++column) {
                const std::optional<platform::DatabaseField> field = rows->idxField(column);
                reply += platform::withoutCode194(field ? field->stringValue().trimmed() : QString()) + u'|';
            }
            reply += u'\r';
        }
        rows->close();
    } else if (!rows) {
        reply = rows.reason();
    }
    if (reply.trimmed().isEmpty()) reply = QStringLiteral("No Records Returned");
    db.close();
    return reply;
}

std::optional<QString> runSqlStatement(const SqlRequest& request, const SqlOpener& open) {
    const std::optional<QString> database = ownDatabase(request.database);
    if (!database) return std::nullopt;
    if (request.statement.trimmed().isEmpty()) return QString::fromUtf16(kNoStatementReply);
    const QString table = request.statement.split(u' ').value(2);
    int* count = countOf(table);
    if (count != nullptr && platform::containsText(request.statement, u"insert")) {
        // "insert into items values ('A1', ...": the first quoted value is the record's ID.
        const QString id = request.statement.section(u'\'', 1, 1);
        if (datastore::recordalreadyexists(table.toLower(), id, datastore::ExistenceCheck::Silent).exists)
            return QStringLiteral("Record already exists");
    }
    databaseutils::OpenDatabase db = open(*database);
    // A database that cannot be opened: its cause is the reply.
    if (!db) return db.status().reason();
    // The back end's refusal is the reply: the sender is told, not the operator at the host.
    const platform::Status done = databaseutils::datasqlexecute(*db, request.statement);
    // A statement runs as sent, in no transaction of ours: one whose answer the connection lost
    // cannot be looked up, and the sender is told that it may have been carried out.
    const bool answerLost = !done && db->errorIsConnectionLost();
    db.close();
    if (answerLost) {
        return platform::withCause(QStringLiteral("The statement may or may not have been carried out: the connection "
                                                  "to the database was lost before the database answered."),
                                   done.reason());
    }
    if (!done) return done.reason();
    if (count != nullptr) {
        if (const platform::Result<int> stored = datastore::dbcount(table.toLower())) *count = *stored;
    }
    return QStringLiteral("OK");
}

QString shareReply(const QString& line) {
    const std::optional<SqlRequest> request = parseSqlRequest(line);
    if (!request) return QString::fromUtf16(kSqlSyntaxReply);
    if (request->database.isEmpty()) return QString::fromUtf16(kInvalidCommandReply);
    if (platform::startsWithText(request->database, u"GET"))
        return QString::fromUtf16(kInvalidCommandReply) +
               QStringLiteral(", if you are using a web browser to access this interface it will not work.");
    // Any other name than the program's own databases is no command of this service.
    if (!ownDatabase(request->database)) return QString::fromUtf16(kInvalidCommandReply);
    const SqlOpener open = [](const QString& database) { return databaseutils::OpenDatabase(database); };
    const std::optional<QString> reply =
        isQuery(request->statement) ? runSqlQuery(*request, open) : runSqlStatement(*request, open);
    return reply.value_or(QString());
}

}  // namespace ambrel::sharing
