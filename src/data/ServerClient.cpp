#include "data/ServerClient.h"

#include "platform/Responder.h"

namespace ambrel::databaseutils {

namespace {

// Stands in until the program's client is plugged in: there is no server to reach.
class NoServerClient final : public ServerClient {
public:
    std::shared_ptr<platform::Database> open(const QString&, const QString& databaseName, const QString&,
                                             const QString&) override {
        platform::responder().message(serverUnreachableMessage(databaseName));
        return nullptr;
    }
    std::unique_ptr<platform::RecordSet> query(const ServerHandle&, const QString&) override { return nullptr; }
    void execute(const ServerHandle&, const QString&) override {}
};

NoServerClient& builtIn() {
    static NoServerClient client;
    return client;
}

ServerClient*& installed() {
    static ServerClient* client = nullptr;
    return client;
}

}  // namespace

ServerClient::~ServerClient() = default;

ServerClient& serverClient() { return installed() != nullptr ? *installed() : builtIn(); }

void setServerClient(ServerClient* client) { installed() = client; }

QString serverUnreachableMessage(const QString& databaseName) {
    return QStringLiteral(" Cannot access Ambrel Server database ") + databaseName +
           QStringLiteral(". Please check connection settings and whether Ambrel Server is running.");
}

}  // namespace ambrel::databaseutils
