#pragma once

#include "data/Connections.h"

#include <QString>

#include <functional>
#include <optional>

// SQL from other programs (the IP share and the scripting interface): "database|statement", or
// "database|first row|last row|statement" for a window of the rows. Only the program's own
// configured databases are served, so that a sender can neither reach another file nor make one;
// the statement is run exactly as sent, which is the service.
namespace ambrel::sharing {

inline constexpr const char16_t* kSqlSyntaxReply = u"|nvalid Syntax   database|startrec|endrec|sql";
// The reply to a request that names no database of the program, and to a peer it does not serve.
inline constexpr const char16_t* kInvalidCommandReply = u"Invalid Command";
// The reply to a client that a full share cannot place: it may try again in a moment.
inline constexpr const char16_t* kShareBusyReply = u"The IP share is busy; try again in a moment";
// The reply to a request whose statement is empty or white space: nothing is sent to the database.
inline constexpr const char16_t* kNoStatementReply = u"No SQL statement was sent";
// The longest request the IP share takes (without its CR LF), and the reply to a longer one.
inline constexpr qsizetype kShareRequestBytes = 1024 * 1024;
inline constexpr const char16_t* kShareTooLongReply = u"The statement is longer than the IP share takes (1 MB at most)";

struct SqlRequest {
    QString database;
    int first = 0;  // rows counted from 0, both ends included
    int last = 99;
    QString statement;
};

// Nothing for a request of the wrong shape (not 2 or 4 fields after splitting at every "|").
std::optional<SqlRequest> parseSqlRequest(const QString& text);
// The configured database that the sender names (in the configured spelling), or nothing.
std::optional<QString> ownDatabase(const QString& name);
// Whether the statement is answered with rows: its first six characters are "select".
bool isQuery(const QString& statement);

// How the caller opens a database: silently for a peer, with the operator told at the desk.
using SqlOpener = std::function<databaseutils::OpenDatabase(const QString& database)>;

// The rows of the window, each value trimmed and without the character 194, followed by "|", each
// row ended by CR; the back end's refusal; or "No Records Returned". Nothing when the database is
// not one of the program's or did not open. An empty statement gets kNoStatementReply before the
// database is opened.
std::optional<QString> runSqlQuery(const SqlRequest& request, const SqlOpener& open);
// "OK", the back end's refusal, or "Record already exists" for an insert of a taken record ID
// (nothing is run then). The record counts are taken again after a statement on a record table
// succeeded, so that they follow inserts and deletes. Nothing as for runSqlQuery.
std::optional<QString> runSqlStatement(const SqlRequest& request, const SqlOpener& open);

// The IP share's whole reply to one request line (without its CR LF). Empty when the database
// did not open.
QString shareReply(const QString& line);

}  // namespace ambrel::sharing
