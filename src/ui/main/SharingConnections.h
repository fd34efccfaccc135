#pragma once

#include <QByteArray>

#include <memory>
#include <optional>

class QHostAddress;
class QTcpSocket;

namespace ambrel::net {
class DescriptorBudget;
}

namespace ambrel::ui {

class MainWindow;

// The sharing servers' connections: each new client of the web booking server (port 2080) and of
// the IP share (port 2081) is served by a connection object that these make. The server keeps the
// object and deletes it when its client has gone. The defaults make none, which turns the client
// away.
class SharingConnections {
public:
    SharingConnections();
    virtual ~SharingConnections() = default;

    virtual QTcpSocket* mserversocket_AddSocket(MainWindow&) { return nullptr; }
    virtual QTcpSocket* mServerSocket2_AddSocket(MainWindow&) { return nullptr; }
    // The reply that turns a client of the IP share away before it is served, or nothing for a
    // client it serves. The default serves this machine only.
    virtual std::optional<QByteArray> mServerSocket2_CheckPeer(MainWindow&, const QHostAddress& peer);
    // What a client that a full server cannot place is told (empty: nothing, only the close).
    virtual QByteArray mserversocket_BusyReply() { return {}; }
    virtual QByteArray mServerSocket2_BusyReply() { return {}; }

    // The descriptors that both servers share.
    const std::shared_ptr<net::DescriptorBudget>& descriptors() const { return descriptors_; }

private:
    std::shared_ptr<net::DescriptorBudget> descriptors_;
};

}  // namespace ambrel::ui
