/*
 * Connects the two sharing servers to the code that answers their clients. installSharingServers
 * puts one SharingServers object into MainServices, and the servers get their connection objects,
 * peer checks and busy replies from it. The web connections share one log and one store of booking
 * results, and the port-80 page handler writes to that same log.
 */
#include "ui/main/SharingServers.h"

#include "net/ServerSocket.h"
#include "net/TCPSocket.h"
#include "sharing/BookingPages.h"
#include "sharing/ShareAccess.h"
#include "sharing/ShareConnection.h"
#include "sharing/SqlShare.h"
#include "sharing/WebConnection.h"
#include "sharing/WebFolder.h"
#include "sharing/WebPages.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"

namespace ambrel::ui {

QTcpSocket* SharingServers::mserversocket_AddSocket(MainWindow&) {
    // idleMilliseconds is read as each connection is made, so a change reaches only the clients
    // that connect afterwards.
    return new sharing::WebConnection({.folder = sharing::webFolder(),
                                       .time = {.idleMilliseconds = idleMilliseconds},
                                       .log = webLog_,
                                       .results = bookingResults_});
}

QTcpSocket* SharingServers::mServerSocket2_AddSocket(MainWindow&) {
    return new sharing::ShareConnection({.time = {.idleMilliseconds = idleMilliseconds}});
}

std::optional<QByteArray> SharingServers::mServerSocket2_CheckPeer(MainWindow&, const QHostAddress& peer) {
    return shareGate_.refusal(peer);
}

QByteArray SharingServers::mserversocket_BusyReply() { return sharing::statusAnswer(503); }

QByteArray SharingServers::mServerSocket2_BusyReply() { return QString::fromUtf16(sharing::kShareBusyReply).toUtf8(); }

void installSharingServers() {
    const auto servers = std::make_shared<SharingServers>();
    MainServices::current().sharing = servers;
    // The handler captures its own shared pointer to the log, so the log lives as long as the
    // handler, even if MainServices drops the servers object.
    MainHandlers::set(MainHandlers::kServersockDataAvailable,
                      [log = servers->webLog()](MainWindow& window, platform::EventArgs& args) {
                          // When args.index names no socket, the event passes without a page.
                          if (net::TCPSocket* socket = window.serversock(args.index)) {
                              sharing::TcpPageSocket page(*socket);
                              sharing::webshare(page, *log);
                          }
                          return false;
                      });
    MainHandlers::set(MainHandlers::kServersockConnected, [](MainWindow&, platform::EventArgs&) { return false; });
    // A port that cannot be opened is told by the server socket's own report.
    MainHandlers::set("PushButton1_Action", [](MainWindow& window, platform::EventArgs&) {
        std::ignore = window.mserversocket().listen();
        return false;
    });
}

}  // namespace ambrel::ui
