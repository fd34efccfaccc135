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
    if (!allowed.listsOthers()) {
        status->setText(
            QStringLiteral("Blank: this machine only. Separate addresses and networks (192.168.1.0/24) with commas."));
    } else {
        // What each entry lets in, so that an entry that means another network than meant shows.
        QStringList lines{QStringLiteral("This machine, and:")};
        for (const net::AllowedPeers::Entry& entry : allowed.entries())
            lines << QStringLiteral("%1 \u2192 %2").arg(entry.text, entry.allowedText());
        status->setText(lines.join(u'\n'));
    }
    status->setTextColor(Qt::black);
}

}  // namespace ambrel::ui
