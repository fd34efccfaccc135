#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

namespace ambrel::net {

// The address a peer is known by, whatever form the socket reports: an IPv4 peer of a socket that
// listens for both protocols comes as "::ffff:a.b.c.d" and is taken as a.b.c.d. Only that mapped
// form is IPv4; every other IPv6 address ("::", "::a.b.c.d") stays IPv6.
QHostAddress plainAddress(const QHostAddress& address);

// The peer as the servers count it: an IPv4 peer by its address, an IPv6 peer by its /64 network
// (the host part cleared), since one IPv6 host is given a whole /64 and can take any address in it;
// a link-local peer by its link's fe80::/64 (each link, its scope, one network).
QHostAddress peerNetwork(const QHostAddress& address);
// The peer network as the log names it: "192.0.2.7", "2001:db8:1:2::/64", "fe80::%eth0/64".
QString peerNetworkText(const QHostAddress& network);

// Whether the peer is this machine: a loopback address (127.0.0.0/8 or ::1).
bool isThisMachine(const QHostAddress& peer);

// The peers a service answers: this machine always, and the addresses and networks of a setting,
// such as "192.168.1.20, 192.168.1.0/24, fd00::/8" (separated by commas, semicolons or blanks).
// A setting with an entry that is no address or network allows this machine only, so that a slip
// never opens the service wider than meant.
class AllowedPeers {
public:
    // One entry of the setting and the network it allows: an IPv4 network for an IPv4 entry and
    // for one inside the IPv4-mapped prefix ::ffff:0:0/96, an IPv6 network for any other.
    struct Entry {
        QString text;          // as the operator wrote it
        QHostAddress network;  // the host part cleared
        int prefix = 0;
        // "IPv4 10.0.0.0/8", "IPv6 fd00::/8 only": what the entry lets in.
        QString allowedText() const;
    };

    static AllowedPeers parse(const QString& setting);

    bool allows(const QHostAddress& peer) const;
    // The first entry that is no address or network; empty when every entry is one.
    const QString& unreadable() const { return unreadable_; }
    bool damaged() const { return !unreadable_.isEmpty(); }
    // Whether any peer besides this machine is allowed.
    bool listsOthers() const { return !entries_.empty(); }
    const QList<Entry>& entries() const { return entries_; }

private:
    QList<Entry> entries_;
    QString unreadable_;
};

}  // namespace ambrel::net
