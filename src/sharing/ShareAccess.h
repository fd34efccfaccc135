#pragma once

#include "net/AllowedPeers.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QTimer>

#include <deque>

#include <functional>
#include <optional>

// Who may use the IP share: this machine, and the addresses and networks of the setting
// "ipshareallowed" (empty: this machine only). The share runs any statement it is sent, so every
// other peer is turned away before it can send one.
namespace ambrel::sharing {

inline constexpr const char16_t* kShareAllowedKey = u"ipshareallowed";

// The peers the setting allows as it stands now.
net::AllowedPeers shareAllowedPeers();

// The IP share's door: it turns away the peers that the setting does not allow and writes them to
// the program's log output, one line per peer per minute at most (the first refusal at once, later
// ones counted into the peer's next line), so that a peer that keeps knocking cannot flood the log.
// A peer is an IPv4 address or an IPv6 /64 (net::peerNetwork), since one IPv6 host can take any
// address of its /64. The log names a fixed number of peers a minute in all; refusals of further
// peers (a network's worth of them) are counted together into one line a minute, so that neither
// the log nor the table of peers grows with the addresses a peer can use.
class ShareGate {
public:
    struct Limits {
        int lineMilliseconds = 60000;  // a peer's lines at most this often
        int lines = 16;                // lines naming a peer, a minute in all
    };
    ShareGate();
    // `clock` gives the milliseconds of a steady clock (tests move one of their own); empty: the
    // system's.
    ShareGate(Limits limits, std::function<qint64()> clock);

    // The reply that turns a client away, or nothing for a client the share serves.
    std::optional<QByteArray> refusal(const QHostAddress& peer);

private:
    struct Refused {
        qint64 lastLine = 0;
        int held = 0;  // refusals since the last line
        QString why;
    };
    // Writes one line; `peer` empty for the further peers.
    void write(const QHostAddress& peer, int count, const QString& why);
    void flush();
    void flushSoon();

    Limits limits_;
    std::function<qint64()> clock_;
    // Forgets the lines of more than a minute ago; whether another may be written now.
    bool mayWrite(qint64 now);

    QHash<QHostAddress, Refused> refused_;  // the peers the log has named, by network
    std::optional<Refused> further_;        // the peers it has not named, since the first of them
    std::deque<qint64> lines_;              // when the lines of the last minute were written
    QTimer flushTimer_;
};

}  // namespace ambrel::sharing
