#pragma once

#include "platform/Database.h"
#include "platform/RecordSet.h"
#include "platform/Result.h"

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

    // A ServerHandle for the database, or why the client could not reach the server.
    virtual platform::Result<std::shared_ptr<platform::Database>> open(const QString& host, const QString& databaseName,
                                                                       const QString& userName,
                                                                       const QString& password) = 0;
    // A query's answer, or why there is none (refused, no answer in time). The statement is
    // complete text. Nothing is shown.
    virtual platform::Result<std::unique_ptr<platform::RecordSet>> query(const ServerHandle& handle,
                                                                         const QString& statement) = 0;
    // A statement; a refusal or a missing answer is the failure. Nothing is shown.
    virtual platform::Status execute(const ServerHandle& handle, const QString& statement) = 0;
};

ServerClient& serverClient();
// Not owned; nullptr restores the built-in client.
void setServerClient(ServerClient* client);

}  // namespace ambrel::databaseutils
