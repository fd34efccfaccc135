// The web booking server under a crowd, as hostile peers on the network make one, against nginx
// under the same crowd: 300 clients trickling their requests a byte a second, 300 slow readers of a
// picture of 3 MB that take a few bytes a tick and reconnect when they are closed, and a burst of
// 500 silent connections every 3 s, from 100 loopback addresses, while a client that behaves (from
// 127.0.0.1) asks for a page every 50 ms and is timed from its connection to the server's close.
// Our server keeps the program's limits; nginx has one worker that closes each connection after
// its answer. Goals for our server: the client's median answer under 50 ms, its slowest under 1 s.
#include "FreePort.h"
#include "Goals.h"

#include "net/ServerSocket.h"
#include "sharing/WebConnection.h"
#include "sharing/WebFolder.h"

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

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace ambrel;

constexpr int kCrowdAddresses = 100;
constexpr int kAskingSeconds = 20;
const QByteArray kPageRequest = "GET /calm.html HTTP/1.1\r\nHost: x\r\n\r\n";
const QByteArray kPage = "a calm page";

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
            const QByteArray start = reader ? QByteArray("GET /crowd3m.jpg HTTP/1.1\r\n\r\n")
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
    void connectFrom(QTcpSocket& socket, const QHostAddress& address) const {
        socket.bind(address, 0);
        socket.connectToHost(address, port_);
    }

    quint16 port_;
};

// A client that behaves, timed: a page asked for every 50 ms on a thread of its own, each from its
// connection to the server's close (10 s at most); the times in milliseconds, and the answers that
// were not the page.
struct Timings {
    std::vector<double> milliseconds;
    int wrong = 0;
};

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

// The crowd against the port for a while first, then the client timed; the event loop of this
// thread (which our server runs on) runs meanwhile.
Timings underTheCrowd(quint16 port) {
    Crowd crowd(port);
    crowd.start();
    QElapsedTimer filling;
    filling.start();
    while (filling.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    Timings timings;
    std::atomic<bool> done = false;
    std::thread client([&] {
        timings = askRepeatedly(port, kPage);
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    client.join();
    crowd.quit();
    crowd.wait();
    return timings;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// nginx with one worker on the web folder, closing each connection after its answer, with room
// for the whole crowd.
class CrowdNginx {
public:
    explicit CrowdNginx(const QString& work) : port_(freePort()) {
        const QString config = work + QStringLiteral("/nginx-crowd.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(
            QStringLiteral("daemon off; %4worker_processes 1; pid %1/nginx-crowd.pid; error_log %1/nginx-crowd.log;\n"
                           "events { worker_connections 4096; }\n"
                           "http { access_log off; keepalive_timeout 0; types { image/jpeg jpg; text/html html; }\n"
                           "  client_body_temp_path %1; proxy_temp_path %1; fastcgi_temp_path %1;\n"
                           "  uwsgi_temp_path %1; scgi_temp_path %1;\n"
                           "  server { listen 127.0.0.1:%2 backlog=4096; root %3; } }\n")
                .arg(work)
                .arg(port_)
                .arg(sharing::webFolder())
                // Started by root, the worker reads the benchmark's own folder as root, not as nobody.
                .arg(::geteuid() == 0 ? QStringLiteral("user root; ") : QString())
                .toUtf8());
        file.close();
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
        web.onAddSocket([] { return new sharing::WebConnection({.folder = sharing::webFolder()}); });
        if (!web.listen().ok()) {
            state.SkipWithError("the web booking server cannot listen");
            return;
        }
        const Timings ours = underTheCrowd(web.listeningPort());
        web.stopListening();
        const QTemporaryDir work;
        Timings theirs;
        {
            const CrowdNginx nginx(work.path());
            if (!nginx.running()) {
                state.SkipWithError("nginx did not run");
                return;
            }
            theirs = underTheCrowd(nginx.port());
        }

        const double oursMedian = median(ours.milliseconds);
        const double oursSlowest = *std::max_element(ours.milliseconds.begin(), ours.milliseconds.end());
        const double theirMedian = median(theirs.milliseconds);
        const double theirSlowest = *std::max_element(theirs.milliseconds.begin(), theirs.milliseconds.end());
        state.SetIterationTime(oursMedian / 1000);
        state.counters["median_ms"] = oursMedian;
        state.counters["slowest_ms"] = oursSlowest;
        state.counters["nginx_median_ms"] = theirMedian;
        state.counters["nginx_slowest_ms"] = theirSlowest;
        std::printf(
            "under the crowd: %zu requests, %d not the page; median %.2f ms, slowest %.1f ms; nginx %zu requests, "
            "%d not the page; median %.2f ms, slowest %.1f ms\n",
            ours.milliseconds.size(), ours.wrong, oursMedian, oursSlowest, theirs.milliseconds.size(), theirs.wrong,
            theirMedian, theirSlowest);
        bench::report("A client that behaves under the crowd: its median answer", oursMedian, " ms", bench::under(50));
        bench::report("A client that behaves under the crowd: its slowest answer", oursSlowest, " ms",
                      bench::under(1000));
        bench::reportCheck("A client that behaves under the crowd: every answer the page", ours.wrong == 0);
    }
}
BENCHMARK(WebServerUnderACrowd)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
