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

// Says under "IP Sharing Allowed Addresses" who may use the IP share as the field stands: this
// machine only when it is blank, and in red when an entry is no address or network, which leaves
// the share to this machine until it is corrected.
void showShareAllowed(settings& window);

}  // namespace ambrel::ui
