#include "ui/main/SharingConnections.h"

#include "net/AllowedPeers.h"

namespace ambrel::ui {

std::optional<QByteArray> SharingConnections::mServerSocket2_CheckPeer(MainWindow&, const QHostAddress& peer) {
    if (net::isThisMachine(peer)) return std::nullopt;
    return QByteArray();
}

}  // namespace ambrel::ui
