#pragma once

#include "net/AllowedPeers.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QTimer>

#include <optional>

// Who may use the IP share: this machine, and the addresses and networks of the setting
// "ipshareallowed" (empty: this machine only). The share runs any statement it is sent, so every
// other peer is turned away before it can send one.
namespace ambrel::sharing {

inline constexpr const char16_t* kShareAllowedKey = u"ipshareallowed";

// The peers the setting allows as it stands now.
net::AllowedPeers shareAllowedPeers();

// The IP share's door: it turns away the peers that the setting does not allow and writes them to
// the program's log output, one line per address per minute at most (the first refusal at once,
// later ones counted into the address's next line), so that a peer that keeps knocking cannot
// flood the log.
class ShareGate {
public:
    explicit ShareGate(int logMilliseconds = 60000);

    // The reply that turns a client away, or nothing for a client the share serves.
    std::optional<QByteArray> refusal(const QHostAddress& peer);

private:
    struct Refused {
        QElapsedTimer lastLine;
        int held = 0;  // refusals since the last line
        QString why;
    };
    void write(const QHostAddress& peer, int count, const QString& why);
    void flush();

    int logMilliseconds_;
    QHash<QHostAddress, Refused> refused_;
    QTimer flushTimer_;
};

}  // namespace ambrel::sharing
