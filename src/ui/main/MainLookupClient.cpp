/*
 * Passes the proxy setting and both kinds of page request straight to one HTTP socket, which
 * client() fetches from the main window anew on each call, so no reference to it is kept here.
 */
#include "ui/main/MainLookupClient.h"

#include "net/HTTPSocket.h"
#include "ui/main/MainWindow.h"

namespace ambrel::ui {

void MainLookupClient::setProxy(const QString& setting) { client().setHttpProxyFromSetting(setting); }

MainLookupClient::Answer MainLookupClient::getPage(const QString& url, int timeoutSeconds) {
    return client().getPage(url, timeoutSeconds);
}

MainLookupClient::Answer MainLookupClient::postPage(const QString& url, int timeoutSeconds) {
    return client().postPage(url, timeoutSeconds);
}

net::HTTPSocket& MainLookupClient::client() {
    net::HTTPSocket& socket = MainWindow::instance().TCPSocket1();
    socket.yield = true;
    return socket;
}

}  // namespace ambrel::ui
