/*
 * Moves the calling thread into a fresh network namespace, makes whole documentation networks
 * local to its loopback device, and returns the thread to its old namespace on destruction. The
 * setup is done by `ip` and `tc` as child processes, which inherit the thread's namespace, so they
 * must be started from that same thread. Each tool's outcome goes into `unavailable_`, where the
 * first failure ends the setup.
 */
#include "sharing/LocalNetwork.h"

#include <QFile>
#include <QProcess>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ambrel::sharing::test {

using namespace Qt::StringLiterals;

LocalNetwork::LocalNetwork() {
    original_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (original_ < 0 || ::unshare(CLONE_NEWNET) != 0) {
        // The message is built before the close below, which could overwrite errno.
        unavailable_ = u"no network of the test's own: %1"_s.arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (original_ >= 0) ::close(original_);
        original_ = -1;
        return;
    }
    // Any address of these networks is this machine's (the local routing table).
    if (!run(u"ip"_s, {u"link"_s, u"set"_s, u"lo"_s, u"up"_s}) ||
        !run(u"ip"_s, {u"route"_s, u"add"_s, u"local"_s, u"192.0.2.0/24"_s, u"dev"_s, u"lo"_s}) ||
        !run(u"ip"_s, {u"-6"_s, u"route"_s, u"add"_s, u"local"_s, u"2001:db8:1::/64"_s, u"dev"_s, u"lo"_s, u"table"_s,
                       u"local"_s}) ||
        !run(u"ip"_s, {u"-6"_s, u"route"_s, u"add"_s, u"local"_s, u"2001:db8:2::/64"_s, u"dev"_s, u"lo"_s, u"table"_s,
                       u"local"_s}))
        return;
    // Lets IPv6 sockets bind to addresses that no interface carries; the routes above only make
    // them reachable.
    QFile nonLocal(u"/proc/sys/net/ipv6/ip_nonlocal_bind"_s);
    if (nonLocal.open(QIODevice::WriteOnly)) nonLocal.write("1");
}

LocalNetwork::~LocalNetwork() {
    // Negative only if the thread never left its namespace; a failed `ip` still needs the way
    // back.
    if (original_ < 0) return;
    ::setns(original_, CLONE_NEWNET);
    ::close(original_);
}

QHostAddress LocalNetwork::machine(int n) { return QHostAddress(u"192.0.2.%1"_s.arg(n)); }

// Only the host is written in hexadecimal: neighbour(1, 255) is 2001:db8:1::ff.
QHostAddress LocalNetwork::neighbour(int net, int host) {
    return QHostAddress(u"2001:db8:%1::%2"_s.arg(net).arg(host, 0, 16));
}

bool LocalNetwork::slowDown(const QHostAddress& from, int bitsPerSecond) {
    // A failed tool leaves its message here, so one failure also refuses every later call.
    if (!unavailable_.isEmpty()) return false;
    // Everything else goes as fast as loopback goes; the slow class has the smallest bucket, so
    // that each packet waits for the ones before it.
    if (!shaping_) {
        if (!run(u"tc"_s, {u"qdisc"_s, u"add"_s, u"dev"_s, u"lo"_s, u"root"_s, u"handle"_s, u"1:"_s, u"htb"_s,
                           u"default"_s, u"1"_s, u"r2q"_s, u"1000"_s}) ||
            !run(u"tc"_s, {u"class"_s, u"add"_s, u"dev"_s, u"lo"_s, u"parent"_s, u"1:"_s, u"classid"_s, u"1:1"_s,
                           u"htb"_s, u"rate"_s, u"10gbit"_s}))
            return false;
        // The root qdisc can be added only once, so later calls add just their class and filter.
        shaping_ = true;
    }
    // Starts at 2 because 1:1 is the default class; static, so instances share the count.
    static int next = 2;
    const QString id = u"1:%1"_s.arg(next++);
    return run(u"tc"_s, {u"class"_s, u"add"_s, u"dev"_s, u"lo"_s, u"parent"_s, u"1:"_s, u"classid"_s, id, u"htb"_s,
                         u"rate"_s, u"%1bit"_s.arg(bitsPerSecond), u"burst"_s, u"100"_s, u"cburst"_s, u"100"_s}) &&
           run(u"tc"_s,
               {u"filter"_s, u"add"_s, u"dev"_s, u"lo"_s, u"parent"_s, u"1:"_s, u"protocol"_s, u"ip"_s, u"prio"_s,
                u"1"_s, u"u32"_s, u"match"_s, u"ip"_s, u"src"_s, from.toString() + u"/32"_s, u"flowid"_s, id});
}

QString runNetworkTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Also false when the program could not be started, hence errorString() in the message.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return u"%1 %2: %3%4"_s.arg(program, arguments.join(u' '),
                                    QString::fromLocal8Bit(process.readAllStandardError()), process.errorString());
    return {};
}

bool LocalNetwork::run(const QString& program, const QStringList& arguments) {
    unavailable_ = runNetworkTool(program, arguments);
    return unavailable_.isEmpty();
}

}  // namespace ambrel::sharing::test
