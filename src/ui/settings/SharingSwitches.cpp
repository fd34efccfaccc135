#include "ui/settings/SharingSwitches.h"

#include "net/AllowedPeers.h"
#include "net/ServerSocket.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/StaticText.h"
#include "ui/settings/settings.h"

namespace ambrel::ui {

void switchSharing(settings& window, QStringView checkBox, net::ServerSocket& server) {
    platform::CheckBox& box = window.checkBox(checkBox);
    if (!box.value()) {
        server.stopListening();
        return;
    }
    // The main window tells the operator why the port cannot be opened.
    if (!server.listen().ok()) box.setValue(false);
}

void showShareAllowed(settings& window) {
    platform::Control* status = window.control(u"ipsharestatus");
    if (status == nullptr) return;  // the window is still being built
    const net::AllowedPeers allowed = net::AllowedPeers::parse(window.field(u"ipshareallowed").text());
    if (allowed.damaged()) {
        const QString entry = allowed.unreadable();
        status->setText(QStringLiteral("\"%1\" is no address or network: only this machine can use IP Sharing.")
                            .arg(entry.size() > 24 ? entry.left(21) + QStringLiteral("...") : entry));
        status->setTextColor(Qt::red);
        return;
    }
    status->setText(allowed.listsOthers() ? QStringLiteral("This machine and the addresses and networks listed.")
                                          : QStringLiteral("Blank: this machine only. Separate addresses and networks "
                                                           "(192.168.1.0/24) with commas."));
    status->setTextColor(Qt::black);
}

}  // namespace ambrel::ui
