#include "sharing/ShareAccess.h"

#include "core/Init.h"
#include "sharing/SqlShare.h"

#include <QLoggingCategory>

#include <algorithm>

namespace ambrel::sharing {

namespace {

Q_LOGGING_CATEGORY(lcShare, "ambrel.sharing")

}  // namespace

net::AllowedPeers shareAllowedPeers() {
    return net::AllowedPeers::parse(init::prefsdictionary.text(QString::fromUtf16(kShareAllowedKey)));
}

ShareGate::ShareGate(int logMilliseconds) : logMilliseconds_(logMilliseconds) {
    flushTimer_.setSingleShot(true);
    QObject::connect(&flushTimer_, &QTimer::timeout, &flushTimer_, [this] { flush(); });
}

std::optional<QByteArray> ShareGate::refusal(const QHostAddress& peer) {
    const net::AllowedPeers allowed = shareAllowedPeers();
    if (allowed.allows(peer)) return std::nullopt;
    const QString why = allowed.damaged()
                            ? QStringLiteral(
                                  "; the allowed addresses cannot be read at \"%1\", so only this machine "
                                  "is served")
                                  .arg(allowed.unreadable())
                            : QStringLiteral(", which is not among the allowed addresses");
    const QHostAddress address = net::plainAddress(peer);
    const auto known = refused_.find(address);
    if (known == refused_.end() || known->lastLine.hasExpired(logMilliseconds_)) {
        const int count = known == refused_.end() ? 1 : known->held + 1;
        write(address, count, why);
        Refused& entry = refused_[address];
        entry.lastLine.start();
        entry.held = 0;
    } else {
        ++known->held;
        known->why = why;
    }
    if (!flushTimer_.isActive()) flushTimer_.start(logMilliseconds_);
    return QString::fromUtf16(kInvalidCommandReply).toUtf8();
}

void ShareGate::write(const QHostAddress& peer, int count, const QString& why) {
    const QString times = count > 1 ? QStringLiteral(" (%1 times since its last line)").arg(count) : QString();
    qCWarning(lcShare).noquote() << QStringLiteral("IP share: refused %1%2%3").arg(peer.toString(), times, why);
}

void ShareGate::flush() {
    // The counts held back go out once their address's minute is over; addresses quiet for a
    // minute are forgotten.
    qint64 next = logMilliseconds_;
    for (auto entry = refused_.begin(); entry != refused_.end();) {
        const qint64 since = entry->lastLine.elapsed();
        if (since < logMilliseconds_) {
            next = std::min(next, logMilliseconds_ - since);
            ++entry;
        } else if (entry->held > 0) {
            write(entry.key(), entry->held, entry->why);
            entry->held = 0;
            entry->lastLine.start();
            ++entry;
        } else {
            entry = refused_.erase(entry);
        }
    }
    if (!refused_.isEmpty()) flushTimer_.start(int(std::max<qint64>(next, 1)));
}

}  // namespace ambrel::sharing
