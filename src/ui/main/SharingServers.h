#pragma once

#include "ui/main/SharingConnections.h"

#include <QString>

namespace ambrel::ui {

// The sharing servers' connections in the program: the web booking server serves the web folder
// beside the program, the IP share the program's databases.
class SharingServers final : public SharingConnections {
public:
    QTcpSocket* mserversocket_AddSocket(MainWindow& window) override;
    QTcpSocket* mServerSocket2_AddSocket(MainWindow& window) override;

    // How long a client may stay silent (tests shorten it).
    int idleMilliseconds = 15000;
};

// Installs the connections, the port-80 socket's page handler and the hidden button that starts
// the web booking server.
void installSharingServers();

}  // namespace ambrel::ui
