#pragma once

#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace ambrel::sharing::test {

// A machine at the far end of a link of the test's network: a network of its own (a network
// namespace) joined to the calling thread's by an Ethernet link of its own, as another machine on
// another wire would be. Each side of the link is a tap device behind a virtual switch, and a wire
// between the two switches holds every frame back for a while in each direction, as a long link
// (a satellite's, a crowded mobile one's) does (vde_switch and wirefilter: the kernel here may
// have no netem). Link n is the interface "far<n>" on this side, with 198.51.100.<4n+1>/30 and
// fe80::1 here, 198.51.100.<4n+2>/30 and fe80::2 there. Taken down again when it goes.
class FarMachine {
public:
    // `delayMilliseconds`: how long the wire holds each frame, each way.
    FarMachine(int link, int delayMilliseconds);
    ~FarMachine();
    FarMachine(const FarMachine&) = delete;
    FarMachine& operator=(const FarMachine&) = delete;

    // Empty when the link carries; else why not (no right to make a network, a program missing).
    const QString& unavailable() const { return unavailable_; }

    // The link's interface on this side.
    const QString& interface() const { return here_; }
    // The link's IPv4 addresses, and its link-local ones with their scope (fe80::1%far1 here,
    // fe80::2%far1 there, as this side names the link).
    QHostAddress here() const;
    QHostAddress there() const;
    QHostAddress hereLinkLocal() const;
    QHostAddress thereLinkLocal() const;

    // Runs `make` with the calling thread in the far machine's network, so that the sockets it makes
    // (bound or connected) are the far machine's; they stay so when the thread comes back.
    void inside(const std::function<void()>& make) const;

private:
    bool run(const QString& program, const QStringList& arguments);
    bool start(QProcess& process, const QString& program, const QStringList& arguments);
    bool carries();

    int link_;
    QString here_;
    QString unavailable_;
    int hereNetwork_ = -1;
    int thereNetwork_ = -1;
    QTemporaryDir sockets_;
    std::unique_ptr<QProcess> switchHere_;
    std::unique_ptr<QProcess> switchThere_;
    std::unique_ptr<QProcess> wire_;
};

}  // namespace ambrel::sharing::test
