#pragma once

#include <QHostAddress>
#include <QString>

#include <utility>
#include <vector>

namespace ambrel::net {

// The address a peer is known by, whatever form the socket reports: an IPv4 peer of a socket that
// listens for both protocols comes as "::ffff:a.b.c.d" and is taken as a.b.c.d.
QHostAddress plainAddress(const QHostAddress& address);

// Whether the peer is this machine: a loopback address (127.0.0.0/8 or ::1).
bool isThisMachine(const QHostAddress& peer);

// The peers a service answers: this machine always, and the addresses and networks of a setting,
// such as "192.168.1.20, 192.168.1.0/24, fd00::/8" (separated by commas, semicolons or blanks).
// A setting with an entry that is no address or network allows this machine only, so that a slip
// never opens the service wider than meant.
class AllowedPeers {
public:
    static AllowedPeers parse(const QString& setting);

    bool allows(const QHostAddress& peer) const;
    // The first entry that is no address or network; empty when every entry is one.
    const QString& unreadable() const { return unreadable_; }
    bool damaged() const { return !unreadable_.isEmpty(); }
    // Whether any peer besides this machine is allowed.
    bool listsOthers() const { return !networks_.empty(); }

private:
    std::vector<std::pair<QHostAddress, int>> networks_;  // address and prefix length
    QString unreadable_;
};

}  // namespace ambrel::net
