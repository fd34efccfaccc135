// The shipped program at a desktop's hard limit of open files (1,024, soft and hard alike) with both
// sharing servers on, attacked as a hostile peer on the network would, until the crowd has come back
// to the servers ten times over (a minute at most): slow readers of
// a picture of several megabytes on port 2080 that reconnect whenever they are closed, and clients
// trickling their requests to the IP share on 2081, from a few hundred loopback addresses. Meanwhile
// the operator opens the item register, a message box and the settings window's printer list, and a
// client that behaves asks both ports again and again. The program lives and its windows answer;
// the client is answered every time, during the attack and after it; no
// file that is there is answered 404; and the program's descriptors stay below the limit less its
// reserve throughout. Each step leaves a screenshot in build/pictures/attack-*.png.
#include "Controls.h"
#include "RoadTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace ambrel::e2e::controls;

constexpr int kLimit = 1024;
// What the program keeps free beside the descriptors it holds (net::DescriptorBudget::kKept).
constexpr int kReserve = 256;
constexpr quint16 kWebPort = 2080;
constexpr quint16 kSharePort = 2081;
// The most the attack may take to come back that often.
constexpr int kAttackSeconds = 60;
constexpr int kReturns = 10;

// Window coordinates of the controls the road uses, from the windows' control tables.
constexpr QPoint kWebSharing{218, 394};   // settings window, internet page: CheckBox10
constexpr QPoint kIpSharing{392, 394};    // settings window, internet page: CheckBox11
constexpr QPoint kPrinterList{399, 291};  // settings window, default settings page: prefpop 8

const QByteArray kPageRequest = "GET /default.html HTTP/1.1\r\nHost: x\r\n\r\n";
const QByteArray kPage =
    "HTTP/1.1 200 \r\nContent-Type: text/html\r\nContent-Length: 4\r\nConnection: close\r\n\r\nhome";
const QByteArray kCountRequest = "ambrelitems|select count(*) from items\r\n";
const QByteArray kCount = "1|\r";

// One exchange of a client that behaves, from 127.0.0.1, waited for as a browser would (ten
// seconds); whether it got the answer.
bool answered(quint16 port, const QByteArray& request, const QByteArray& expected) {
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    if (!client.waitForConnected(10000)) return false;
    client.write(request);
    QByteArray answer;
    QElapsedTimer waited;
    waited.start();
    while (client.state() != QAbstractSocket::UnconnectedState && waited.elapsed() < 10000) {
        client.waitForReadyRead(int(10000 - waited.elapsed()));
        answer += client.readAll();
    }
    return answer + client.readAll() == expected;
}

// The attackers, on a thread with an event loop of its own: the road's steps (xdotool, the
// screenshots) hold the test's own thread. Every client is bound to a loopback address of its own
// group (127.0.<group>.2 onwards) and connects again as soon as it is closed.
class Attack : public QThread {
public:
    int readersAnsweredNotFound() const { return notFound_; }
    int readersServed() const { return served_; }
    int connections() const { return connections_; }

protected:
    void run() override {
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        QTimer tick;
        for (int i = 0; i < 800; ++i) {
            const bool reader = i < 400;
            auto& client = clients.emplace_back(std::make_unique<QTcpSocket>());
            QTcpSocket* socket = client.get();
            const QHostAddress from(u"127.0.%1.%2"_s.arg(reader ? 0 : 1).arg(2 + i % 200));
            const quint16 port = reader ? kWebPort : kSharePort;
            const QByteArray start = reader ? QByteArray("GET /big.jpg HTTP/1.1\r\nHost: x\r\n\r\n")
                                            : "ambrelitems|select itemfield0 from items where itemfield0 = '";
            if (reader) {
                // A few bytes at a time, and the system holds little more for it.
                socket->setReadBufferSize(16);
                socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 16);
            }
            auto status = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::connected, socket, [this, socket, start, status] {
                ++connections_;
                status->clear();
                socket->write(start);
            });
            connect(socket, &QTcpSocket::disconnected, socket, [this, socket, from, port, status, reader] {
                if (reader && status->startsWith("HTTP/1.1 404")) ++notFound_;
                if (reader && status->startsWith("HTTP/1.1 200")) ++served_;
                QTimer::singleShot(20, socket, [socket, from, port] {
                    socket->bind(from, 0);
                    socket->connectToHost(from, port);
                });
            });
            connect(&tick, &QTimer::timeout, socket, [socket, reader, status] {
                if (socket->state() != QAbstractSocket::ConnectedState) return;
                if (!reader) {
                    socket->write("a");
                } else if (status->size() < 12) {
                    *status += socket->read(12 - status->size());
                } else {
                    socket->read(4);
                }
            });
            socket->bind(from, 0);
            socket->connectToHost(from, port);
        }
        tick.start(250);
        exec();
    }

private:
    std::atomic<int> notFound_ = 0;
    std::atomic<int> served_ = 0;
    std::atomic<int> connections_ = 0;
};

// The most descriptors a process held, counted every 50 ms on a thread of its own.
class DescriptorWatch {
public:
    explicit DescriptorWatch(qint64 pid) : folder_(u"/proc/%1/fd"_s.arg(pid)) {
        thread_ = std::thread([this] {
            while (!stop_) {
                const int held = int(QDir(folder_).count()) - 2;
                if (held > most_) most_ = held;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~DescriptorWatch() {
        stop_ = true;
        thread_.join();
    }
    int most() const { return most_; }

private:
    QString folder_;
    std::atomic<bool> stop_ = false;
    std::atomic<int> most_ = 0;
    std::thread thread_;
};

// A client that behaves, asking both ports in turn on a thread of its own until stopped.
class Asking {
public:
    Asking() {
        thread_ = std::thread([this] {
            while (!stop_) {
                for (const auto& [port, request, expected] :
                     {std::tuple{kWebPort, kPageRequest, kPage}, std::tuple{kSharePort, kCountRequest, kCount}}) {
                    const bool got = answered(port, request, expected);
                    const std::lock_guard lock(mutex_);
                    Tally& tally = port == kWebPort ? web_ : share_;
                    ++tally.asked;
                    tally.answered += got;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        });
    }
    ~Asking() { stop(); }
    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    struct Tally {
        int asked = 0;
        int answered = 0;
    };
    Tally web() const {
        const std::lock_guard lock(mutex_);
        return web_;
    }
    Tally share() const {
        const std::lock_guard lock(mutex_);
        return share_;
    }

private:
    std::atomic<bool> stop_ = false;
    mutable std::mutex mutex_;
    Tally web_;
    Tally share_;
    std::thread thread_;
};

// Clients that hold both servers' connections of every kind, on a thread with an event loop of its
// own, from loopback addresses of their own (127.0.5.2 onwards, well within each one's places):
// silent ones, ones in the middle of their request, slow readers of a large answer on each port.
class Holders : public QThread {
public:
    static constexpr int kEach = 40;  // of each kind on each port
    // Clients whose connection stands, the readers among them with the start of their answer.
    int holding() const { return holding_; }

protected:
    void run() override {
        struct Kind {
            quint16 port;
            QByteArray start;
            bool reads;
        };
        const Kind kinds[] = {
            {kWebPort, {}, false},
            {kSharePort, {}, false},
            {kWebPort, "GET /default.html HTTP/1.1\r\nX-Slow: ", false},
            {kSharePort, "ambrelitems|select itemfield0 from items where itemfield0 = '", false},
            {kWebPort, "GET /big.jpg HTTP/1.1\r\nHost: x\r\n\r\n", true},
            {kSharePort, "ambrelitems|select itemfield0, itemfield1 from items\r\n", true},
        };
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        QTimer tick;
        int n = 0;
        for (const Kind& kind : kinds) {
            for (int i = 0; i < kEach; ++i, ++n) {
                QTcpSocket* socket = clients.emplace_back(std::make_unique<QTcpSocket>()).get();
                if (kind.reads) {
                    socket->setReadBufferSize(16);
                    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 16);
                }
                connect(socket, &QTcpSocket::connected, socket, [socket, start = kind.start] {
                    if (!start.isEmpty()) socket->write(start);
                });
                connect(&tick, &QTimer::timeout, socket, [socket, kind] {
                    if (socket->state() != QAbstractSocket::ConnectedState) return;
                    if (kind.reads) {
                        socket->read(4);
                    } else if (!kind.start.isEmpty()) {
                        socket->write("a");
                    }
                });
                const QHostAddress from(u"127.0.5.%1"_s.arg(2 + n / 16));
                socket->bind(from, 0);
                socket->connectToHost(from, kind.port);
            }
        }
        QTimer count;
        connect(&count, &QTimer::timeout, [&] {
            holding_ = int(std::count_if(clients.begin(), clients.end(), [](const auto& client) {
                return client->state() == QAbstractSocket::ConnectedState;
            }));
        });
        tick.start(1000);
        count.start(100);
        exec();
    }

private:
    std::atomic<int> holding_ = 0;
};

class ServersUnderAttackTest : public ambrel::e2e::RoadTest {
protected:
    ServersUnderAttackTest() : RoadTest(u"attack"_s) {}

    void writeHomeFile(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(home_.path()).filePath(name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The main window as the screen shows it.
    QImage mainWindow(const QString& main) { return desktop_.grab().copy(desktop_.clientArea(main)); }
    // The web folder's pages and a picture of 3 MB for the readers.
    void writeWebFolder() {
        writeHomeFile(u"webshare/default.html"_s, "home");
        writeHomeFile(u"webshare/htmlfile2.html"_s, "missing");
        writeHomeFile(u"webshare/big.jpg"_s, QByteArray(3 * 1024 * 1024, 'p'));
    }
    // Both servers on, as the operator ticks them.
    void tickBothServers(const QString& main) {
        std::optional<QString> settings = openSettings(main);
        ASSERT_TRUE(settings);
        desktop_.click(*settings, kInternetSettings);
        desktop_.click(*settings, kWebSharing);
        desktop_.click(*settings, kIpSharing);
        desktop_.screenshot(u"both-servers-ticked"_s);
        desktop_.click(*settings, kSettingsOK);
        ASSERT_TRUE(desktop_.waitUntilGone(*settings));
    }
};

TEST_F(ServersUnderAttackTest, TheProgramAtADesktopsLimitOfOpenFilesLivesThroughACrowdOnBothPorts) {
    writeWebFolder();
    // The test's own clients need descriptors of their own, beyond the program's.
    rlimit own{};
    ::getrlimit(RLIMIT_NOFILE, &own);
    own.rlim_cur = own.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &own);
    ASSERT_GE(own.rlim_cur, rlim_t(4 * kLimit)) << "the test's own clients need more descriptors";
    program_.setChildProcessModifier([] {
        const rlimit desktop{.rlim_cur = kLimit, .rlim_max = kLimit};
        ::setrlimit(RLIMIT_NOFILE, &desktop);
    });
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());

    tickBothServers(main);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(answered(kWebPort, kPageRequest, kPage)) << "the web booking server does not answer";
    // An item for the register and a user for the booking page, through the share.
    for (const QByteArray& insert :
         {QByteArray("ambrelitems|insert into items (itemfield0, itemfield1, itemfield7) values ('A1', 'Cordless "
                     "drill', 'IN')\r\n"),
          QByteArray("ambrelusers|insert into users (userfield0, userfield2, userfield3) values ('U1', 'Bob', "
                     "'Khan')\r\n")})
        ASSERT_TRUE(answered(kSharePort, insert, "OK")) << "the IP share does not answer";

    const DescriptorWatch descriptors(program_.processId());
    Attack attack;
    attack.start();
    Asking asking;
    QElapsedTimer attacked;
    attacked.start();
    // The operator starts once the crowd fills the servers.
    EXPECT_TRUE(ambrel::e2e::waitUntil([&] { return descriptors.most() > kLimit / 2; }, 30000))
        << "the crowd did not fill the servers";

    // The item register.
    desktop_.activate(main);
    const QImage home = mainWindow(main);
    desktop_.keys({u"ctrl+i"_s});
    desktop_.screenshot(u"item-register"_s);
    EXPECT_NE(mainWindow(main), home) << "the item register did not come";

    // A message box: a user who is not on file ("No such user"), typed on the booking page.
    desktop_.keys({u"ctrl+b"_s});
    desktop_.type(u"NOBODY"_s);
    desktop_.keys({u"Return"_s});
    const std::optional<QString> box = waitForAnother(main);
    desktop_.screenshot(u"message-box"_s);
    EXPECT_TRUE(box) << "no message box";
    if (box) {
        desktop_.activate(*box);
        desktop_.keys({u"Return"_s});
        EXPECT_TRUE(desktop_.waitUntilGone(*box));
    }

    // The settings window's printer list, dropped down.
    std::optional<QString> settings = openSettings(main);
    ASSERT_TRUE(settings);
    desktop_.click(*settings, kDefaultSettings);
    const int shown = int(desktop_.windowNames().size());
    desktop_.click(*settings, kPrinterList);
    desktop_.screenshot(u"printer-list"_s);
    EXPECT_EQ(desktop_.windowNames().size(), shown + 1) << "the printer list did not drop down";
    desktop_.keys({u"Escape"_s});
    desktop_.click(*settings, kSettingsOK);
    EXPECT_TRUE(desktop_.waitUntilGone(*settings));

    // The attack goes on until the crowd has come back to the servers again and again (every client
    // closed and connected anew, on average, kReturns times) and the client that behaves has asked
    // both ports often enough.
    const bool attackedEnough = ambrel::e2e::waitUntil(
        [&] { return attack.connections() > kReturns * 800 && asking.web().asked >= 10 && asking.share().asked >= 10; },
        kAttackSeconds * 1000);
    std::printf("the attack took %lld s\n", static_cast<long long>(attacked.elapsed() / 1000));
    asking.stop();
    attack.quit();
    attack.wait();
    desktop_.screenshot(u"after-the-attack"_s);

    EXPECT_EQ(program_.state(), QProcess::Running) << program_.readAll().toStdString();
    for (const auto& [server, tally] :
         {std::pair{"web booking server", asking.web()}, std::pair{"IP share", asking.share()}}) {
        SCOPED_TRACE(server);
        EXPECT_GE(tally.asked, 10);
        EXPECT_EQ(tally.answered, tally.asked) << tally.answered << " of " << tally.asked << " answered";
    }
    // Every time after it.
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(answered(kWebPort, kPageRequest, kPage)) << "web booking server, " << i;
        EXPECT_TRUE(answered(kSharePort, kCountRequest, kCount)) << "IP share, " << i;
    }
    EXPECT_EQ(attack.readersAnsweredNotFound(), 0);
    EXPECT_TRUE(attackedEnough) << attack.connections() << " connections of the crowd in " << kAttackSeconds << " s";
    EXPECT_GT(descriptors.most(), kLimit / 2) << "the crowd did not fill the servers";
    EXPECT_LT(descriptors.most(), kLimit - kReserve);
    std::printf("attack: %d connections, %d readers answered 200, most descriptors %d; web %d of %d, share %d of %d\n",
                attack.connections(), attack.readersServed(), descriptors.most(), asking.web().answered,
                asking.web().asked, asking.share().answered, asking.share().asked);

    desktop_.activate(main);
    desktop_.keys({u"ctrl+q"_s});
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 60000));
    EXPECT_EQ(program_.exitCode(), 0);
}

// The operator's Ctrl+Q while the servers hold connections of every kind (silent, in the middle of a
// request, slow readers of a picture and of a share answer, on both ports) ends the program within
// a second: nothing of the servers' keeps it.
TEST_F(ServersUnderAttackTest, CtrlQEndsTheProgramWithinASecondWhileTheServersHoldConnectionsOfEveryKind) {
    writeWebFolder();
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    tickBothServers(main);
    if (HasFatalFailure()) return;
    // A share answer of some 400 KB for its slow readers.
    for (int i = 0; i < 100; ++i) {
        const QByteArray insert = "ambrelitems|insert into items (itemfield0, itemfield1) values ('I" +
                                  QByteArray::number(i) + "', '" + QByteArray(4000, 'x') + "')\r\n";
        ASSERT_TRUE(answered(kSharePort, insert, "OK")) << "the IP share does not answer";
    }

    Holders holders;
    holders.start();
    ambrel::e2e::waitUntil([&] { return holders.holding() == 6 * Holders::kEach; }, 30000);
    ASSERT_EQ(holders.holding(), 6 * Holders::kEach) << "the servers did not take every client";
    // The readers are taking their answers once every client of the crowd has connected.
    Attack attack;
    attack.start();
    EXPECT_TRUE(ambrel::e2e::waitUntil([&] { return attack.connections() >= 800; }, 30000)) << attack.connections();
    desktop_.screenshot(u"before-ctrl-q"_s);

    desktop_.activate(main);
    ASSERT_EQ(program_.state(), QProcess::Running);
    // The key alone, timed from before it is sent (keys() would wait for the desktop to settle).
    QElapsedTimer quitting;
    quitting.start();
    desktop_.xdotool({u"key"_s, u"ctrl+q"_s});
    const bool ended = ambrel::e2e::hasEnded(program_, 10000);
    const qint64 took = quitting.elapsed();
    holders.quit();
    holders.wait();
    attack.quit();
    attack.wait();
    ASSERT_TRUE(ended) << "the program still runs 10 s after Ctrl+Q";
    std::printf("Ctrl+Q with %d connections held: the program ended after %lld ms\n", 6 * Holders::kEach,
                static_cast<long long>(took));
    EXPECT_EQ(program_.exitCode(), 0);
}

}  // namespace
