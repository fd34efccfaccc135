#include "sharing/ShareAccess.h"

#include "core/Init.h"
#include "sharing/SqlShare.h"

#include <QLoggingCategory>

namespace ambrel::sharing {

namespace {

Q_LOGGING_CATEGORY(lcShare, "ambrel.sharing")

}  // namespace

net::AllowedPeers shareAllowedPeers() {
    return net::AllowedPeers::parse(init::prefsdictionary.text(QString::fromUtf16(kShareAllowedKey)));
}

std::optional<QByteArray> shareRefusal(const QHostAddress& peer) {
    const net::AllowedPeers allowed = shareAllowedPeers();
    if (allowed.allows(peer)) return std::nullopt;
    if (allowed.damaged()) {
        qCWarning(lcShare).noquote() << QStringLiteral(
                                            "IP share: refused %1; the allowed addresses cannot be read at "
                                            "\"%2\", so only this machine is served")
                                            .arg(net::plainAddress(peer).toString(), allowed.unreadable());
    } else {
        qCWarning(lcShare).noquote() << QStringLiteral("IP share: refused %1, which is not among the allowed addresses")
                                            .arg(net::plainAddress(peer).toString());
    }
    return QString::fromUtf16(kInvalidCommandReply).toUtf8();
}

}  // namespace ambrel::sharing
