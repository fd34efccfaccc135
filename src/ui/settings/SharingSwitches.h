#pragma once

#include <QStringView>

namespace ambrel::net {
class ServerSocket;
}  // namespace ambrel::net

namespace ambrel::ui {

class settings;

// The two check boxes of the Internet Settings page that start and stop the main window's sharing
// servers at once: "Enable Websharing (Port 2080)" the web booking server, "IP Sharing (Port 2081)"
// the IP share. A server that cannot listen is reported by the main window, and its box is
// unticked again, so that the box never shows a server that does not run.
void switchSharing(settings& window, QStringView checkBox, net::ServerSocket& server);

}  // namespace ambrel::ui
