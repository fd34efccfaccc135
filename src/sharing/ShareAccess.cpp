#include "sharing/ShareAccess.h"

#include "core/Init.h"
#include "sharing/SqlShare.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <algorithm>
#include <memory>

namespace ambrel::sharing {

namespace {

Q_LOGGING_CATEGORY(lcShare, "ambrel.sharing")

}  // namespace

net::AllowedPeers shareAllowedPeers() {
    return net::AllowedPeers::parse(init::prefsdictionary.text(QString::fromUtf16(kShareAllowedKey)));
}

ShareGate::ShareGate() : ShareGate(Limits{}, {}) {}

ShareGate::ShareGate(Limits limits, std::function<qint64()> clock) : limits_(limits), clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [started = std::make_shared<QElapsedTimer>()] {
            if (!started->isValid()) started->start();
            return started->elapsed();
        };
    }
    flushTimer_.setSingleShot(true);
    QObject::connect(&flushTimer_, &QTimer::timeout, &flushTimer_, [this] { flush(); });
}

std::optional<QByteArray> ShareGate::refusal(const QHostAddress& peer) {
    const net::AllowedPeers allowed = shareAllowedPeers();
    if (allowed.allows(peer)) return std::nullopt;
    const auto why = [&](bool several) {
        if (allowed.damaged())
            return QStringLiteral("; the allowed addresses cannot be read at \"%1\", so only this machine is served")
                .arg(allowed.unreadable());
        return several ? QStringLiteral(", which are not among the allowed addresses")
                       : QStringLiteral(", which is not among the allowed addresses");
    };
    const QHostAddress network = net::peerNetwork(peer);
    const qint64 now = clock_();
    const auto known = refused_.find(network);
    if (known != refused_.end()) {
        // Named before: at once again once its minute is over and a line is free, else counted
        // into its next line.
        ++known->held;
        known->why = why(false);
        if (now - known->lastLine >= limits_.lineMilliseconds && mayWrite(now)) {
            write(network, known->held, known->why);
            known->held = 0;
            known->lastLine = now;
        }
    } else if (mayWrite(now)) {
        write(network, 1, why(false));
        refused_.insert(network, {.lastLine = now, .held = 0, .why = why(false)});
    } else {
        if (!further_) further_ = Refused{.lastLine = now};
        ++further_->held;
        further_->why = why(true);
    }
    flushSoon();
    return QString::fromUtf16(kInvalidCommandReply).toUtf8();
}

bool ShareGate::mayWrite(qint64 now) {
    while (!lines_.empty() && now - lines_.front() >= limits_.lineMilliseconds) lines_.pop_front();
    return int(lines_.size()) < limits_.lines;
}

void ShareGate::write(const QHostAddress& peer, int count, const QString& why) {
    if (peer.isNull()) {
        qCWarning(lcShare).noquote() << QStringLiteral(
                                            "IP share: refused %1 connections of further addresses (the log names "
                                            "%2 addresses a minute at most)%3")
                                            .arg(count)
                                            .arg(limits_.lines)
                                            .arg(why);
        return;
    }
    lines_.push_back(clock_());
    const QString times = count > 1 ? QStringLiteral(" (%1 times since its last line)").arg(count) : QString();
    qCWarning(lcShare).noquote()
        << QStringLiteral("IP share: refused %1%2%3").arg(net::peerNetworkText(peer), times, why);
}

void ShareGate::flush() {
    // The counts held back go out once their peer's minute is over and a line is free; peers quiet
    // for a minute are forgotten.
    const qint64 now = clock_();
    for (auto entry = refused_.begin(); entry != refused_.end();) {
        if (now - entry->lastLine < limits_.lineMilliseconds) {
            ++entry;
        } else if (entry->held == 0) {
            entry = refused_.erase(entry);
        } else {
            if (mayWrite(now)) {
                write(entry.key(), entry->held, entry->why);
                entry->held = 0;
                entry->lastLine = now;
            }
            ++entry;
        }
    }
    if (further_ && now - further_->lastLine >= limits_.lineMilliseconds) {
        write({}, further_->held, further_->why);
        further_.reset();
    }
    flushSoon();
}

void ShareGate::flushSoon() {
    // Looked at every second while anything is held: the clock may be a test's, which a timer of its
    // own would not follow.
    if ((!refused_.isEmpty() || further_) && !flushTimer_.isActive())
        flushTimer_.start(std::min(1000, limits_.lineMilliseconds));
}

}  // namespace ambrel::sharing
