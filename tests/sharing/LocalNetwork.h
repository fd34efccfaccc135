#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

namespace ambrel::sharing::test {

// Runs a program that sets the network up (ip, tc) to its end: empty when it did, else what it said.
QString runNetworkTool(const QString& program, const QStringList& arguments);

// A network of this test's own (a network namespace of the calling thread, and of the processes it
// starts), in which the documentation networks 192.0.2.0/24, 2001:db8:1::/64 and 2001:db8:2::/64
// are addresses of this machine besides loopback: a client bound to one of them reaches a server of
// this process as another machine on the network would, with the address a real one would have.
// Packets from one address can be held back (an htb class of its own on loopback), as a reader
// behind a link with a round trip would be. Left again when it goes.
class LocalNetwork {
public:
    LocalNetwork();
    ~LocalNetwork();
    LocalNetwork(const LocalNetwork&) = delete;
    LocalNetwork& operator=(const LocalNetwork&) = delete;

    // Empty when the network is ready; else why not (no right to make one, no `ip`).
    const QString& unavailable() const { return unavailable_; }

    // 192.0.2.<n>.
    static QHostAddress machine(int n);
    // 2001:db8:<net>::<host> (hexadecimal).
    static QHostAddress neighbour(int net, int host);

    // Packets from `from` go out no faster than `bitsPerSecond`, each after those before it: its
    // acknowledgements reach the server late. A client that means to be slowed connects to
    // 127.0.0.1 (not to its own address), so that only its side is held back.
    bool slowDown(const QHostAddress& from, int bitsPerSecond);

private:
    bool run(const QString& program, const QStringList& arguments);

    int original_ = -1;  // the namespace the thread came from
    QString unavailable_;
    bool shaping_ = false;
};

}  // namespace ambrel::sharing::test
