#pragma once

#include "sharing/BookingResults.h"
#include "sharing/ShareAccess.h"
#include "sharing/WebLog.h"
#include "ui/main/SharingConnections.h"

#include <QString>

#include <memory>

namespace ambrel::ui {

// The sharing servers' connections in the program: the web booking server serves the web folder
// beside the program, the IP share the program's databases to the peers the operator allows.
class SharingServers final : public SharingConnections {
public:
    QTcpSocket* mserversocket_AddSocket(MainWindow& window) override;
    QTcpSocket* mServerSocket2_AddSocket(MainWindow& window) override;
    // This machine and the addresses of the setting "ipshareallowed".
    std::optional<QByteArray> mServerSocket2_CheckPeer(MainWindow& window, const QHostAddress& peer) override;
    // 503 with Retry-After on the web; the share's own words on the share.
    QByteArray mserversocket_BusyReply() override;
    QByteArray mServerSocket2_BusyReply() override;

    // How long a client may stay silent (tests shorten it).
    int idleMilliseconds = 15000;

    // What the web booking server and the port-80 pages log.
    const std::shared_ptr<sharing::WebLog>& webLog() const { return webLog_; }

private:
    sharing::ShareGate shareGate_;
    std::shared_ptr<sharing::WebLog> webLog_ = std::make_shared<sharing::WebLog>();
    std::shared_ptr<sharing::BookingResults> bookingResults_ = std::make_shared<sharing::BookingResults>();
};

// Installs the connections, the port-80 socket's page handler and the hidden button that starts
// the web booking server.
void installSharingServers();

}  // namespace ambrel::ui
