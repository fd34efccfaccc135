#pragma once

#include "platform/Database.h"
#include "platform/RecordSet.h"

#include <QString>

#include <memory>

namespace ambrel::databaseutils {

class ServerHandle;

// What the gateway needs of the database server back end (3): handles for database names, and
// requests on them. The built-in client speaks to the server over the program's one socket
// (TcpServerClient); tests plug in their own through setServerClient().
class ServerClient {
public:
    virtual ~ServerClient();

    // A ServerHandle for the database, or nullptr after the client has shown why it could not
    // reach the server.
    virtual std::shared_ptr<platform::Database> open(const QString& host, const QString& databaseName,
                                                     const QString& userName, const QString& password) = 0;
    // A query's answer, or nullptr (callers take it as no rows). The statement is complete text.
    virtual std::unique_ptr<platform::RecordSet> query(const ServerHandle& handle, const QString& statement) = 0;
    // A statement; the answer is not examined and nothing is shown.
    virtual void execute(const ServerHandle& handle, const QString& statement) = 0;
};

ServerClient& serverClient();
// Not owned; nullptr restores the built-in client.
void setServerClient(ServerClient* client);

}  // namespace ambrel::databaseutils
