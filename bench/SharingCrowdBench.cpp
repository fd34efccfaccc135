// The web booking server under two crowds, as hostile peers on the network make them, against nginx
// under the same crowd, while a client that behaves (from 127.0.0.1) asks for a page every 50 ms and
// is timed from its connection to the server's close:
// - 300 clients trickling their requests a byte a second, 300 slow readers of a picture of 3 MB that
//   take a few bytes a tick and reconnect when they are closed, and a burst of 500 silent
//   connections every 3 s, from 100 loopback addresses; our server in this process with the
//   program's limits. Goals: the client's median answer under 50 ms, its slowest under 1 s.
// - 800 readers of the picture from 200 addresses, each with a small receive buffer taking 1.2 KB a
//   second (just above the minimum rate) and reconnecting whenever it is closed, against our server
//   as the program sets it up in a process of its own at a hard limit of 1,024 open files
//   (sharing_crowd_server), and nginx at the same limit. Goals: every request answered, the median
//   under 50 ms; and a client of one address taking five answers of 1 MB at once, 200 KB a second
//   each (a browser loading a page's pictures), four times over: every answer whole; and the same
//   client behind a link of 200 ms each way (a far machine of the benchmark's own network, through
//   vde_switch and wirefilter): every answer whole.
// nginx has one worker that closes each connection after its answer.
#include "FreePort.h"
#include "Goals.h"

#include "net/ServerSocket.h"
#include "sharing/FarMachine.h"
#include "sharing/LocalNetwork.h"
#include "sharing/WebConnection.h"
#include "sharing/WebFolder.h"
#include "sharing/WebPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace ambrel;

constexpr int kCrowdAddresses = 100;
constexpr int kAskingSeconds = 20;
const QByteArray kPageRequest = "GET /calm.html HTTP/1.1\r\nHost: x\r\n\r\n";
const QByteArray kPage = "a calm page";
const QByteArray kFivePicture(1024 * 1024, 'f');
const QByteArray kFiveRequest = "GET /five1m.jpg HTTP/1.1\r\nHost: x\r\n\r\n";

// The crowd, on a thread with an event loop of its own, against one port.
class Crowd : public QThread {
public:
    explicit Crowd(quint16 port) : port_(port) {}

protected:
    void run() override {
        std::vector<std::unique_ptr<QTcpSocket>> steady;
        std::vector<std::unique_ptr<QTcpSocket>> bursts;
        QTimer tick;
        QTimer burst;
        int next = 0;
        const auto from = [&next] { return QHostAddress(0x7f000002U + quint32(next++ % kCrowdAddresses)); };
        for (int i = 0; i < 600; ++i) {
            const bool reader = i % 2 == 0;
            QTcpSocket* socket = steady.emplace_back(std::make_unique<QTcpSocket>()).get();
            const QHostAddress address = from();
            const QByteArray start = reader ? QByteArray("GET /crowd3m.jpg HTTP/1.1\r\nHost: x\r\n\r\n")
                                            : QByteArray("GET /calm.html HTTP/1.1\r\nX-Slow: ");
            if (reader) {
                socket->setReadBufferSize(16);
                socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 16);
            }
            connect(socket, &QTcpSocket::connected, socket, [socket, start] { socket->write(start); });
            connect(socket, &QTcpSocket::disconnected, socket, [this, socket, address] {
                QTimer::singleShot(20, socket, [this, socket, address] { connectFrom(*socket, address); });
            });
            connect(&tick, &QTimer::timeout, socket, [socket, reader] {
                if (socket->state() != QAbstractSocket::ConnectedState) return;
                if (reader) {
                    socket->read(4);
                } else {
                    socket->write("a");
                }
            });
            connectFrom(*socket, address);
        }
        connect(&burst, &QTimer::timeout, [&] {
            bursts.clear();
            for (int i = 0; i < 500; ++i) connectFrom(*bursts.emplace_back(std::make_unique<QTcpSocket>()), from());
        });
        tick.start(1000);
        burst.start(3000);
        exec();
    }

private:
    // Bound to its own address, to 127.0.0.1, where both servers listen.
    void connectFrom(QTcpSocket& socket, const QHostAddress& address) const {
        socket.bind(address, 0);
        socket.connectToHost(QHostAddress::LocalHost, port_);
    }

    quint16 port_;
};

// A client that behaves, timed: a page asked for every 50 ms on a thread of its own, each from its
// connection to the server's close (10 s at most); the times in milliseconds, and the answers that
// were not the page.
struct Timings {
    std::vector<double> milliseconds;
    int wrong = 0;
    QString crowd;  // what the crowd did, where it says
};

// A client of one address (127.0.3.2) taking five copies of a picture at once at 200 KB a second
// each, through receive buffers of a twentieth of a second's bytes, `kRounds` times; on a thread of
// its own with an event loop. Each answer is whole or not; each round takes its seconds.
struct FiveAtOnce {
    static constexpr int kRounds = 4;  // 20 answers
    static constexpr int kAtOnce = 5;
    static constexpr qint64 kBytesPerSecond = 200 * 1024;
    int whole = 0;
    int asked = 0;
    int busy = 0;  // answered that the server was busy (503)
    std::vector<double> seconds;
    QString crowd;
};

// Where the five connect from and to, how much each lets wait unread (a twentieth of a second's
// bytes; across a long link a browser's window holds a round trip's and more), and the network
// their sockets are made in.
struct FiveFrom {
    QHostAddress from = QHostAddress(0x7f000302U);
    QHostAddress to = QHostAddress(QHostAddress::LocalHost);
    qint64 buffered = FiveAtOnce::kBytesPerSecond / 20;
    std::function<void(const std::function<void()>&)> inside = [](const std::function<void()>& make) { make(); };
};

FiveAtOnce takeFiveAtOnce(quint16 port, const FiveFrom& where = {}) {
    FiveAtOnce taken;
    for (int round = 0; round < FiveAtOnce::kRounds; ++round) {
        struct Reader {
            std::unique_ptr<QTcpSocket> socket;
            QByteArray received;
            bool closed = false;
        };
        std::vector<Reader> readers(FiveAtOnce::kAtOnce);
        QEventLoop loop;
        QElapsedTimer since;
        since.start();
        for (Reader& reader : readers) {
            reader.socket = std::make_unique<QTcpSocket>();
            QTcpSocket* socket = reader.socket.get();
            socket->setReadBufferSize(where.buffered);
            QObject::connect(socket, &QTcpSocket::connected, socket, [socket] { socket->write(kFiveRequest); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [&reader, &readers, &loop] {
                reader.received += reader.socket->readAll();
                reader.closed = true;
                if (std::all_of(readers.begin(), readers.end(), [](const Reader& one) { return one.closed; }))
                    loop.quit();
            });
            where.inside([&] {
                socket->bind(where.from, 0);
                socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, int(where.buffered));
                socket->connectToHost(where.to, port);
            });
        }
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // A second ahead of the pace, as a browser's buffers are.
            const qint64 due = (since.elapsed() + 1000) * FiveAtOnce::kBytesPerSecond / 1000;
            for (Reader& reader : readers) {
                if (!reader.closed && reader.received.size() < due)
                    reader.received += reader.socket->read(due - reader.received.size());
            }
        });
        tick.start(20);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        taken.seconds.push_back(double(since.elapsed()) / 1000);
        for (const Reader& reader : readers) {
            // Whatever headers the server sends, the picture whole after them.
            const qsizetype body = reader.received.indexOf("\r\n\r\n") + 4;
            ++taken.asked;
            taken.busy += reader.received.startsWith("HTTP/1.1 503");
            taken.whole += reader.received.startsWith("HTTP/1.1 200") && body >= 4 &&
                           QByteArrayView(reader.received).sliced(body) == kFivePicture;
        }
    }
    return taken;
}

Timings askRepeatedly(quint16 port, const QByteArray& expectedEnd) {
    Timings timings;
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < kAskingSeconds * 1000) {
        QElapsedTimer one;
        one.start();
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, port);
        QByteArray answer;
        if (client.waitForConnected(10000)) {
            client.write(kPageRequest);
            while (client.state() != QAbstractSocket::UnconnectedState && one.elapsed() < 10000) {
                client.waitForReadyRead(int(std::max<qint64>(1, 10000 - one.elapsed())));
                answer += client.readAll();
            }
            answer += client.readAll();
        }
        timings.milliseconds.push_back(double(one.nsecsElapsed()) / 1e6);
        if (!answer.startsWith("HTTP/1.1 200") || !answer.endsWith(expectedEnd)) ++timings.wrong;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return timings;
}

// 800 readers of the picture from 200 addresses (127.0.2.x), on a thread with an event loop of its
// own, each taking 1.2 KB a second through a receive buffer of a few kilobytes and connecting again
// 20 ms after it is closed.
class PacedCrowd : public QThread {
public:
    static constexpr int kReaders = 800;
    static constexpr int kAddresses = 200;
    static constexpr qint64 kBytesPerSecond = 1229;

    explicit PacedCrowd(quint16 port) : port_(port) {}
    // Connections made, and bytes of the picture taken, in all.
    int connections() const { return connections_; }
    qint64 taken() const { return taken_; }

protected:
    void run() override {
        struct Reader {
            std::unique_ptr<QTcpSocket> socket;
            QElapsedTimer since;
            qint64 taken = 0;
        };
        std::vector<Reader> readers(kReaders);
        QTimer tick;
        for (int i = 0; i < kReaders; ++i) {
            Reader& reader = readers[size_t(i)];
            reader.socket = std::make_unique<QTcpSocket>();
            QTcpSocket* socket = reader.socket.get();
            const QHostAddress from(0x7f000202U + quint32(i % kAddresses));
            socket->setReadBufferSize(512);
            connect(socket, &QTcpSocket::connected, socket, [this, socket, &reader] {
                ++connections_;
                reader.since.start();
                reader.taken = 0;
                socket->write("GET /crowd3m.jpg HTTP/1.1\r\nHost: x\r\n\r\n");
            });
            connect(socket, &QTcpSocket::disconnected, socket, [this, socket, from] {
                QTimer::singleShot(20, socket, [this, socket, from] { connectFrom(*socket, from); });
            });
            connectFrom(*socket, from);
        }
        connect(&tick, &QTimer::timeout, [this, &readers] {
            for (Reader& reader : readers) {
                if (reader.socket->state() != QAbstractSocket::ConnectedState || !reader.since.isValid()) continue;
                const qint64 due = reader.since.elapsed() * kBytesPerSecond / 1000;
                if (due <= reader.taken) continue;
                const qint64 got = reader.socket->read(due - reader.taken).size();
                reader.taken += got;
                taken_ += got;
            }
        });
        tick.start(250);
        exec();
    }

private:
    void connectFrom(QTcpSocket& socket, const QHostAddress& address) const {
        socket.bind(address, 0);
        // The system would otherwise take megabytes for it however slowly it reads.
        socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 2048);
        socket.connectToHost(QHostAddress::LocalHost, port_);
    }

    quint16 port_;
    std::atomic<int> connections_ = 0;
    std::atomic<qint64> taken_ = 0;
};

// The crowd against the port for a while first, then the client measured on a thread of its own
// (by default the one that asks for a page every 50 ms); the event loop of this thread (which our
// server may run on) runs meanwhile.
template <class CrowdKind, class Measure>
auto underTheCrowd(quint16 port, Measure measure) {
    CrowdKind crowd(port);
    crowd.start();
    QElapsedTimer filling;
    filling.start();
    while (filling.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    decltype(measure()) measured;
    std::atomic<bool> done = false;
    std::thread client([&] {
        measured = measure();
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    client.join();
    crowd.quit();
    crowd.wait();
    if constexpr (requires { crowd.connections(); })
        measured.crowd = QStringLiteral(" (the crowd: %1 connections, %2 MB taken)")
                             .arg(crowd.connections())
                             .arg(double(crowd.taken()) / 1e6, 0, 'f', 1);
    return measured;
}

template <class CrowdKind>
Timings underTheCrowd(quint16 port) {
    return underTheCrowd<CrowdKind>(port, [port] { return askRepeatedly(port, kPage); });
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// nginx with one worker on a web folder, closing each connection after its answer, with room for
// the whole crowd, or at an open-files limit (soft and hard) as our server is.
class CrowdNginx {
public:
    // `alsoOn`: an address it listens on besides 127.0.0.1 (the benchmark's link to a far machine).
    explicit CrowdNginx(const QString& work, const QString& root = sharing::webFolder(), int openFiles = 0,
                        const QHostAddress& alsoOn = {})
        : port_(freePort()) {
        const QString config = work + QStringLiteral("/nginx-crowd.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(
            QStringLiteral("daemon off; %4worker_processes 1; pid %1/nginx-crowd.pid; error_log %1/nginx-crowd.log;\n"
                           "events { worker_connections 4096; }\n"
                           "http { access_log off; keepalive_timeout 0; types { image/jpeg jpg; text/html html; }\n"
                           "  client_body_temp_path %1; proxy_temp_path %1; fastcgi_temp_path %1;\n"
                           "  uwsgi_temp_path %1; scgi_temp_path %1;\n"
                           "  server { listen 127.0.0.1:%2 backlog=4096; %5root %3; } }\n")
                .arg(work)
                .arg(port_)
                .arg(root)
                // Started by root, the worker reads the benchmark's own folder as root, not as nobody.
                .arg(::geteuid() == 0 ? QStringLiteral("user root; ") : QString())
                .arg(alsoOn.isNull() ? QString() : QStringLiteral("listen %1:%2; ").arg(alsoOn.toString()).arg(port_))
                .toUtf8());
        file.close();
        if (openFiles > 0) {
            process_.setChildProcessModifier([openFiles] {
                const rlimit limit{.rlim_cur = rlim_t(openFiles), .rlim_max = rlim_t(openFiles)};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            });
        }
        process_.start(QStringLiteral("/usr/sbin/nginx"),
                       {QStringLiteral("-c"), config, QStringLiteral("-e"), work + QStringLiteral("/nginx-crowd.log")});
        process_.waitForStarted(5000);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port_);
            if (probe.waitForConnected(100)) break;
        }
    }
    ~CrowdNginx() {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    quint16 port() const { return port_; }
    bool running() const { return process_.state() == QProcess::Running; }

private:
    quint16 port_;
    QProcess process_;
};

// Our client's figures printed beside nginx's; the goal of the median under 50 ms.
void reportBeside(const Timings& ours, const Timings& theirs, const char* where, const std::string& goal) {
    const auto slowest = [](const Timings& timings) {
        return timings.milliseconds.empty()
                   ? 0.0
                   : *std::max_element(timings.milliseconds.begin(), timings.milliseconds.end());
    };
    std::printf(
        "%s: %zu requests, %d not the page; median %.2f ms, slowest %.1f ms%s; nginx %zu requests, %d not the "
        "page; median %.2f ms, slowest %.1f ms%s\n",
        where, ours.milliseconds.size(), ours.wrong, median(ours.milliseconds), slowest(ours), qPrintable(ours.crowd),
        theirs.milliseconds.size(), theirs.wrong, median(theirs.milliseconds), slowest(theirs),
        qPrintable(theirs.crowd));
    bench::report(goal + ": its median answer", median(ours.milliseconds), " ms", bench::under(50));
}

void WebServerUnderACrowd(benchmark::State& state) {
    const QString folder = sharing::webFolder();
    {
        // The crowd's picture, and a page without placeholders that both servers send alike.
        QFile picture(folder + QStringLiteral("/crowd3m.jpg"));
        QFile page(folder + QStringLiteral("/calm.html"));
        if (!picture.open(QIODevice::WriteOnly) || !page.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the web folder cannot be written");
            return;
        }
        picture.write(QByteArray(3 * 1024 * 1024, 'p'));
        page.write(kPage);
    }
    for (auto _ : state) {
        net::ServerSocket web;
        web.busyReply = sharing::statusAnswer(503);
        web.onAddSocket([] { return new sharing::WebConnection({.folder = sharing::webFolder()}); });
        if (!web.listen().ok()) {
            state.SkipWithError("the web booking server cannot listen");
            return;
        }
        const Timings ours = underTheCrowd<Crowd>(web.listeningPort());
        web.stopListening();
        const QTemporaryDir work;
        Timings theirs;
        {
            const CrowdNginx nginx(work.path());
            if (!nginx.running()) {
                state.SkipWithError("nginx did not run");
                return;
            }
            theirs = underTheCrowd<Crowd>(nginx.port());
        }

        reportBeside(ours, theirs, "under the crowd", "A client that behaves under the crowd");
        bench::report("A client that behaves under the crowd: its slowest answer",
                      *std::max_element(ours.milliseconds.begin(), ours.milliseconds.end()), " ms", bench::under(1000));
        bench::reportCheck("A client that behaves under the crowd: every answer the page", ours.wrong == 0);
        state.SetIterationTime(median(ours.milliseconds) / 1000);
    }
}
BENCHMARK(WebServerUnderACrowd)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The five at once from a far machine, across its link.
FiveFrom acrossTheLink(const sharing::test::FarMachine& far) {
    // Two round trips of 200 KB a second, as a browser's window grows to.
    return {.from = far.there(),
            .to = far.here(),
            .buffered = 256 * 1024,
            .inside = [&far](const std::function<void()>& make) { far.inside(make); }};
}

// The program's server, set up as the program sets it up, in a process of its own at a hard limit of
// 1,024 open files, against nginx at the same limit, under the paced readers. All of it runs in a
// network of the benchmark's own, with a far machine behind a link of 200 ms each way.
void WebServerUnderPacedReaders(benchmark::State& state) {
    constexpr int kOpenFiles = 1024;
    constexpr int kLinkMilliseconds = 200;
    const sharing::test::LocalNetwork network;
    std::optional<sharing::test::FarMachine> far;
    QString farUnavailable = network.unavailable();
    if (farUnavailable.isEmpty()) {
        far.emplace(1, kLinkMilliseconds);
        farUnavailable = far->unavailable();
    }
    if (!farUnavailable.isEmpty()) {
        std::printf("no far machine (%s): the five across a long link are not measured\n", qPrintable(farUnavailable));
        far.reset();
    }
    for (auto _ : state) {
        const QTemporaryDir work;
        QDir(work.path()).mkpath(QStringLiteral("webshare"));
        QDir(work.path()).mkpath(QStringLiteral("nginx"));
        for (const auto& [name, bytes] :
             {std::pair{"crowd3m.jpg", QByteArray(3 * 1024 * 1024, 'p')}, std::pair{"calm.html", kPage},
              std::pair{"htmlfile2.html", QByteArray("no")}, std::pair{"five1m.jpg", kFivePicture}}) {
            QFile file(work.path() + QStringLiteral("/webshare/") + QString::fromLatin1(name));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                state.SkipWithError("the web folder cannot be written");
                return;
            }
        }
        QProcess server;
        server.start(QStringLiteral(AMBREL_CROWD_SERVER),
                     {work.path(), QString::number(kOpenFiles), QStringLiteral("15000")});
        if (!server.waitForReadyRead(60000)) {
            state.SkipWithError("the server's process did not start");
            return;
        }
        const QStringList ready = QString::fromUtf8(server.readLine()).trimmed().split(u' ');
        if (ready.value(0) != u"ready") {
            state.SkipWithError("the server's process did not start");
            return;
        }
        const quint16 port = quint16(ready.value(1).toUInt());
        const Timings ours = underTheCrowd<PacedCrowd>(port);
        const FiveAtOnce oursFive = underTheCrowd<PacedCrowd>(port, [port] { return takeFiveAtOnce(port); });
        FiveAtOnce oursFar;
        if (far) oursFar = underTheCrowd<PacedCrowd>(port, [&] { return takeFiveAtOnce(port, acrossTheLink(*far)); });
        server.closeWriteChannel();
        if (!server.waitForFinished(10000)) server.kill();
        Timings theirs;
        FiveAtOnce theirsFive;
        FiveAtOnce theirsFar;
        {
            const CrowdNginx nginx(work.path() + QStringLiteral("/nginx"), work.path() + QStringLiteral("/webshare"),
                                   kOpenFiles, far ? far->here() : QHostAddress());
            if (!nginx.running()) {
                state.SkipWithError("nginx did not run");
                return;
            }
            theirs = underTheCrowd<PacedCrowd>(nginx.port());
            const quint16 nginxPort = nginx.port();
            theirsFive = underTheCrowd<PacedCrowd>(nginxPort, [nginxPort] { return takeFiveAtOnce(nginxPort); });
            if (far)
                theirsFar = underTheCrowd<PacedCrowd>(nginxPort,
                                                      [&] { return takeFiveAtOnce(nginxPort, acrossTheLink(*far)); });
        }
        std::printf(
            "five at once under paced readers at a limit of 1,024: %d of %d whole (%d busy), median round %.1f s%s; "
            "nginx %d of %d whole, median round %.1f s%s\n",
            oursFive.whole, oursFive.asked, oursFive.busy, median(oursFive.seconds), qPrintable(oursFive.crowd),
            theirsFive.whole, theirsFive.asked, median(theirsFive.seconds), qPrintable(theirsFive.crowd));
        bench::report("A client taking five answers at once under paced readers at a limit of 1,024: its answers whole",
                      oursFive.whole, " of 20", bench::atLeast(FiveAtOnce::kRounds * FiveAtOnce::kAtOnce));
        if (far) {
            std::printf(
                "five at once across a link of %d ms each way under paced readers at a limit of 1,024: %d of %d "
                "whole (%d busy), median round %.1f s%s; nginx %d of %d whole, median round %.1f s%s\n",
                kLinkMilliseconds, oursFar.whole, oursFar.asked, oursFar.busy, median(oursFar.seconds),
                qPrintable(oursFar.crowd), theirsFar.whole, theirsFar.asked, median(theirsFar.seconds),
                qPrintable(theirsFar.crowd));
            bench::report(
                "A client across a link of 200 ms each way taking five answers at once under paced readers at a "
                "limit of 1,024: its answers whole",
                oursFar.whole, " of 20", bench::atLeast(FiveAtOnce::kRounds * FiveAtOnce::kAtOnce));
        }
        reportBeside(ours, theirs, "under paced readers at a limit of 1,024",
                     "A client that behaves under paced readers at a limit of 1,024");
        bench::reportCheck("A client that behaves under paced readers at a limit of 1,024: every request answered",
                           ours.wrong == 0);
        state.SetIterationTime(median(ours.milliseconds) / 1000);
    }
}
BENCHMARK(WebServerUnderPacedReaders)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
