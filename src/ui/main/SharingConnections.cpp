/*
 * Holds the defaults behind the sharing servers: one descriptor budget for both, and a peer check
 * whose empty reply refuses every other machine.
 */
#include "ui/main/SharingConnections.h"

#include "net/AllowedPeers.h"
#include "net/DescriptorBudget.h"

namespace ambrel::ui {

SharingConnections::SharingConnections() : descriptors_(std::make_shared<net::DescriptorBudget>()) {}

std::optional<QByteArray> SharingConnections::mServerSocket2_CheckPeer(MainWindow&, const QHostAddress& peer) {
    if (net::isThisMachine(peer)) return std::nullopt;
    return QByteArray();
}

}  // namespace ambrel::ui
