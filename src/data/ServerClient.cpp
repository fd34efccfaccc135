/*
 * Passes the gateway's requests for the database server to the shared TcpServerClient and hands
 * its answers back in the platform's own types. Opening yields a ServerHandle; each later query or
 * statement takes host and database name from that handle again, so one socket can serve handles
 * for different databases. A query's rows are wrapped as a record set, and a failure travels back
 * as a status. Which client answers, this one or an installed one, is looked up at each call of
 * serverClient().
 */
#include "data/ServerClient.h"

#include "data/ServerHandle.h"
#include "data/server/TcpServerClient.h"
#include "platform/Installed.h"

namespace ambrel::databaseutils {

namespace {

// A query answer of the server, read like any other record set.
class ServerRows final : public platform::RecordSet {
public:
    explicit ServerRows(ServerRecordSet rows) : rows_(std::move(rows)) {}

    // Once close() has been called the set counts as ended even with rows left, so loops on eof()
    // stop and value() gives an invalid QVariant.
    bool eof() const override { return closed_ || rows_.eof(); }
    void moveNext() override { rows_.moveNext(); }
    int fieldCount() const override { return rows_.fieldCount(); }
    // Positions count from 1 and the name list from 0: position 1 reads entry 0.
    QString fieldName(int position) const override { return rows_.fieldNames().value(position - 1); }
    QVariant value(int position) const override {
        if (eof()) return {};
        const std::optional<QString> text = rows_.idxField(position);
        // A field without text becomes an invalid QVariant, which keeps it distinct from an empty
        // string.
        return text ? QVariant(*text) : QVariant();
    }
    void close() override { closed_ = true; }

private:
    ServerRecordSet rows_;
    bool closed_ = false;
};

// The program's client: the one socket that every database shares.
class SocketServerClient final : public ServerClient {
public:
    platform::Result<std::shared_ptr<platform::Database>> open(const QString& host, const QString& databaseName,
                                                               const QString& userName,
                                                               const QString& password) override {
        // Only host and database name go into this call; user name and password are just handed to
        // the handle.
        const platform::Status reached = TcpServerClient::shared().open({.host = host, .databaseName = databaseName});
        if (!reached) return reached;
        return std::make_shared<ServerHandle>(host, databaseName, userName, password);
    }
    platform::Result<std::unique_ptr<platform::RecordSet>> query(const ServerHandle& handle,
                                                                 const QString& statement) override {
        platform::Result<ServerRecordSet> rows = TcpServerClient::shared().select(target(handle), statement);
        if (!rows) return rows.status();
        return std::unique_ptr<platform::RecordSet>(std::make_unique<ServerRows>(std::move(rows).value()));
    }
    platform::Status execute(const ServerHandle& handle, const QString& statement) override {
        return TcpServerClient::shared().execute(target(handle), statement);
    }

private:
    static ServerTarget target(const ServerHandle& handle) {
        return {.host = handle.host(), .databaseName = handle.databaseName()};
    }
};

SocketServerClient& builtIn() {
    static SocketServerClient client;
    return client;
}

using InstalledServerClient = platform::Installed<ServerClient>;

}  // namespace

ServerClient::~ServerClient() = default;

ServerClient& serverClient() { return InstalledServerClient::get(builtIn()); }

void setServerClient(ServerClient* client) { InstalledServerClient::set(client); }

}  // namespace ambrel::databaseutils
