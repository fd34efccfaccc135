#include "sharing/FarMachine.h"

#include "sharing/LocalNetwork.h"
#include "support/WaitFor.h"

#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ambrel::sharing::test {

using namespace Qt::StringLiterals;

namespace {

// The thread's network, to come back to.
int networkOfThread() { return ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC); }

}  // namespace

FarMachine::FarMachine(int link, int delayMilliseconds) : link_(link), here_(u"far%1"_s.arg(link)) {
    if (!sockets_.isValid()) {
        unavailable_ = u"no folder for the switches' sockets"_s;
        return;
    }
    hereNetwork_ = networkOfThread();
    if (hereNetwork_ < 0 || ::unshare(CLONE_NEWNET) != 0) {
        unavailable_ = u"no network of the far machine's own: %1"_s.arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    thereNetwork_ = networkOfThread();
    // Each side: its tap with only the addresses given here (none of its own, and no wait for
    // duplicates: the link holds two machines), and its switch, started in that side's network.
    const auto side = [this](const QString& host, int v4) {
        const QString address = u"198.51.100.%1/30"_s.arg(4 * link_ + v4);
        return run(u"ip"_s, {u"link"_s, u"set"_s, u"lo"_s, u"up"_s}) &&
               run(u"ip"_s, {u"tuntap"_s, u"add"_s, u"dev"_s, here_, u"mode"_s, u"tap"_s}) &&
               run(u"ip"_s, {u"link"_s, u"set"_s, u"dev"_s, here_, u"addrgenmode"_s, u"none"_s}) &&
               run(u"ip"_s, {u"link"_s, u"set"_s, u"dev"_s, here_, u"up"_s}) &&
               run(u"ip"_s, {u"addr"_s, u"add"_s, address, u"dev"_s, here_}) &&
               run(u"ip"_s, {u"-6"_s, u"addr"_s, u"add"_s, u"fe80::%1/64"_s.arg(host), u"dev"_s, here_, u"nodad"_s});
    };
    switchThere_ = std::make_unique<QProcess>();
    const bool there = side(u"2"_s, 2) &&
                       start(*switchThere_, u"vde_switch"_s, {u"-s"_s, sockets_.filePath(u"there"_s), u"-t"_s, here_});
    ::setns(hereNetwork_, CLONE_NEWNET);
    if (!there) return;
    switchHere_ = std::make_unique<QProcess>();
    wire_ = std::make_unique<QProcess>();
    QStringList wire{u"-v"_s, sockets_.filePath(u"here"_s) + u':' + sockets_.filePath(u"there"_s)};
    if (delayMilliseconds > 0) wire << u"-d"_s << QString::number(delayMilliseconds);
    if (!side(u"1"_s, 1) ||
        !start(*switchHere_, u"vde_switch"_s, {u"-s"_s, sockets_.filePath(u"here"_s), u"-t"_s, here_}) ||
        !start(*wire_, u"wirefilter"_s, wire) || !carries())
        return;
}

FarMachine::~FarMachine() {
    // The wire and the switches first, so that nothing holds the taps: each ends with its input.
    for (const std::unique_ptr<QProcess>* process : {&wire_, &switchHere_, &switchThere_}) {
        if (!*process) continue;
        (*process)->closeWriteChannel();
        if (!(*process)->waitForFinished(5000)) {
            (*process)->kill();
            (*process)->waitForFinished();
        }
    }
    if (thereNetwork_ >= 0) ::close(thereNetwork_);
    if (hereNetwork_ >= 0) {
        QProcess::execute(u"ip"_s, {u"link"_s, u"del"_s, here_});
        ::close(hereNetwork_);
    }
}

QHostAddress FarMachine::here() const { return QHostAddress(u"198.51.100.%1"_s.arg(4 * link_ + 1)); }

QHostAddress FarMachine::there() const { return QHostAddress(u"198.51.100.%1"_s.arg(4 * link_ + 2)); }

QHostAddress FarMachine::hereLinkLocal() const { return QHostAddress(u"fe80::1%"_s + here_); }

QHostAddress FarMachine::thereLinkLocal() const { return QHostAddress(u"fe80::2%"_s + here_); }

void FarMachine::inside(const std::function<void()>& make) const {
    if (thereNetwork_ < 0 || ::setns(thereNetwork_, CLONE_NEWNET) != 0) return;
    make();
    ::setns(hereNetwork_, CLONE_NEWNET);
}

bool FarMachine::run(const QString& program, const QStringList& arguments) {
    unavailable_ = runNetworkTool(program, arguments);
    return unavailable_.isEmpty();
}

bool FarMachine::start(QProcess& process, const QString& program, const QStringList& arguments) {
    // The switches and the wire read commands from their input, and end when it ends: it stays open
    // while they run.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        unavailable_ = u"%1: %2"_s.arg(program, process.errorString());
        return false;
    }
    // A switch is ready once its control socket is there.
    if (program == u"vde_switch" &&
        !ambrel::testing::waitFor([&] { return QFileInfo::exists(arguments.at(1) + u"/ctl"_s); })) {
        unavailable_ = u"%1 did not start: %2"_s.arg(program, QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

bool FarMachine::carries() {
    // A connection from there to here, across the wire and its delay.
    QTcpServer listening;
    if (!listening.listen(here(), 0)) {
        unavailable_ = u"nothing listens on %1: %2"_s.arg(here().toString(), listening.errorString());
        return false;
    }
    QTcpSocket probe;
    inside([&] {
        probe.bind(there(), 0);
        probe.connectToHost(here(), listening.serverPort());
    });
    if (!ambrel::testing::waitFor([&] { return probe.state() == QAbstractSocket::ConnectedState; })) {
        unavailable_ =
            u"the link does not carry: %1; %2"_s.arg(probe.errorString(), QString::fromLocal8Bit(wire_->readAll()));
        return false;
    }
    return true;
}

}  // namespace ambrel::sharing::test
