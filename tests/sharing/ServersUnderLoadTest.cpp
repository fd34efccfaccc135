// Both servers in a process of their own, under the open-files limit of a desktop session (1,024,
// soft and hard alike), attacked from many loopback addresses while a client that behaves asks them:
// it is answered however many connections trickle, stay silent or read slowly, after the process has
// run out of descriptors and some were freed (the process, its windows and its databases still
// working), and thirty clients of one address are all answered. The answers are waited for, with
// generous limits: the machine runs other tests meanwhile.
#include "sharing/Crowd.h"

#include "net/DescriptorBudget.h"
#include "net/OpenFiles.h"
#include "net/ServerSocket.h"
#include "support/AppTest.h"
#include "support/WaitFor.h"

#include <QElapsedTimer>

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

namespace ambrel::sharing::test {
namespace {

using ambrel::testing::waitFor;
using namespace Qt::StringLiterals;

const QByteArray kPage =
    "HTTP/1.1 200 \r\nContent-Type: text/html\r\nContent-Length: 4\r\nConnection: close\r\n\r\nhome";
const QByteArray kHomeRequest = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
const QByteArray kCountRequest = "ambrelitems|select count(*) from items\r\n";
const QByteArray kCount = "100|\r";

// Waits for a condition longer than waitFor() does: a thousand clients and the child's databases
// take their time on a machine that runs other tests meanwhile.
bool settles(const std::function<bool()>& condition) {
    QElapsedTimer waited;
    waited.start();
    while (!waitFor(condition)) {
        if (waited.elapsed() > 60000) return false;
    }
    return true;
}

class ServersUnderLoadTest : public ambrel::testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // This process holds the attackers' ends, a thousand and more.
        net::raiseOpenFilesLimit();
        writeFile(u"webshare/default.html"_s, "home");
        writeFile(u"webshare/htmlfile2.html"_s, "missing");
        writeFile(u"webshare/big.jpg"_s, QByteArray(4 * 1024 * 1024, 'p'));
    }
    void TearDown() override {
        if (child_.state() != QProcess::NotRunning) {
            child_.closeWriteChannel();
            if (!child_.waitForFinished(10000)) child_.kill();
        }
        AppTest::TearDown();
    }

    // Starts the servers' process; the silence it allows its clients in milliseconds.
    void startServers(int idleMilliseconds = 15000) {
        child_.setProgram(QStringLiteral(AMBREL_SERVER_CHILD));
        child_.setArguments({folder_.path(), u"1024"_s, QString::number(idleMilliseconds)});
        child_.setProcessChannelMode(QProcess::SeparateChannels);
        child_.start();
        const QStringList ready = answer(QByteArray()).split(u' ');
        ASSERT_EQ(ready.value(0), u"ready"_s) << log().toStdString();
        web_ = quint16(ready.value(1).toUInt());
        share_ = quint16(ready.value(2).toUInt());
    }

    // Sends a command (none: only waits) and returns the line it is answered with.
    QString answer(const QByteArray& command) {
        if (!command.isEmpty()) child_.write(command + '\n');
        settles([&] { return child_.canReadLine() || child_.state() == QProcess::NotRunning; });
        return QString::fromUtf8(child_.readLine()).trimmed();
    }
    // The connections each server holds, and the descriptors of the servers' process.
    struct Held {
        int web = 0;
        int share = 0;
        int descriptors = 0;
    };
    Held held() {
        const QStringList line = answer("held").split(u' ');
        return {line.value(1).toInt(), line.value(2).toInt(), line.value(3).toInt()};
    }
    QString log() {
        log_ += QString::fromUtf8(child_.readAllStandardError());
        return log_;
    }

    // A client that behaves is answered by both servers.
    void expectBothAnswer() {
        for (const auto& [port, request, expected] :
             {std::tuple{web_, kHomeRequest, kPage}, std::tuple{share_, kCountRequest, kCount}}) {
            SCOPED_TRACE(port == web_ ? "web booking server" : "IP share");
            EXPECT_EQ(timedExchange(port, request).answer, expected);
        }
    }

    QProcess child_;
    QString log_;
    quint16 web_ = 0;
    quint16 share_ = 0;
};

// A thousand connections to each server from a hundred addresses (ten each, well within the
// per-address cap) fill every place the descriptors allow; the servers make room for the client
// that behaves by closing the connection that has waited longest.
TEST_F(ServersUnderLoadTest, AThousandSlowConnectionsFromAHundredAddressesKeepNobodyOut) {
    startServers(3000);
    struct Row {
        const char* name;
        Crowd::Manner manner;
        QByteArray webStart;
        QByteArray shareStart;
    };
    const Row table[] = {
        {"trickling their requests", Crowd::Manner::Trickling,
         "GET / HTTP/1.1\r\nX-Slow: ", "ambrelitems|select itemfield0 from items where itemfield0 = '"},
        {"silent", Crowd::Manner::Silent, {}, {}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const Crowd web(web_, {.manner = row.manner, .clients = 1000, .addresses = 100, .request = row.webStart});
        const Crowd share(share_, {.manner = row.manner, .clients = 1000, .addresses = 100, .request = row.shareStart});
        ASSERT_TRUE(settles([&] { return web.connecting() == 0 && share.connecting() == 0; }));
        // Full: each server holds its share of what a 1,024-descriptor process can spare (the two
        // shares counted a moment apart), and the process keeps its reserve free.
        Held full;
        EXPECT_TRUE(settles([&] {
            full = held();
            return full.web > 100 && full.share > 100 && std::abs(full.web - full.share) <= 16;
        })) << full.web
            << " and " << full.share << " held";
        EXPECT_LT(full.descriptors, 1024 - net::DescriptorBudget::kKept);
        expectBothAnswer();
        if (row.manner == Crowd::Manner::Silent) {
            // Let go once silent for the time allowed.
            EXPECT_TRUE(settles([&] {
                const Held now = held();
                return now.web == 0 && now.share == 0;
            }));
        }
    }
    EXPECT_EQ(child_.state(), QProcess::Running) << log().toStdString();
}

// Two hundred clients of each server that ask for a large answer and take it a few bytes at a time.
TEST_F(ServersUnderLoadTest, TwoHundredSlowReadersKeepNobodyOut) {
    startServers();
    const Crowd web(web_, {.manner = Crowd::Manner::SlowReading,
                           .clients = 200,
                           .request = "GET /big.jpg HTTP/1.1\r\nHost: x\r\n\r\n",
                           .tickMilliseconds = 200});
    const Crowd share(share_, {.manner = Crowd::Manner::SlowReading,
                               .clients = 200,
                               .request = "ambrelitems|select itemfield0, itemfield1 from items\r\n",
                               .tickMilliseconds = 200});
    // Every reader has begun to take its answer.
    ASSERT_TRUE(settles([&] {
        for (const Crowd* crowd : {&web, &share}) {
            for (int i = 0; i < crowd->size(); ++i) {
                if (crowd->received(i).isEmpty()) return false;
            }
        }
        return true;
    }));
    EXPECT_EQ(web.closed(), 0);
    expectBothAnswer();
    EXPECT_EQ(child_.state(), QProcess::Running) << log().toStdString();
}

// Out of descriptors, a server cannot accept: it says so once in the log, and takes the clients
// that waited meanwhile as soon as descriptors are free again; the process lives on.
TEST_F(ServersUnderLoadTest, AfterRunningOutOfDescriptorsTheServersGoOnOnceSomeAreFree) {
    startServers();
    ASSERT_TRUE(answer("exhaust").startsWith(u"exhausted "_s));
    QTcpSocket waitingWeb;
    QTcpSocket waitingShare;
    waitingWeb.connectToHost(QHostAddress::LocalHost, web_);
    waitingWeb.write(kHomeRequest);
    waitingShare.connectToHost(QHostAddress::LocalHost, share_);
    waitingShare.write(kCountRequest);
    const QString webFailed = u"Port %1: a new connection cannot be accepted"_s.arg(web_);
    const QString shareFailed = u"Port %1: a new connection cannot be accepted"_s.arg(share_);
    ASSERT_TRUE(settles([&] { return log().contains(webFailed) && log().contains(shareFailed); }))
        << log().toStdString();
    // The servers keep trying meanwhile, without a line for each try.
    QElapsedTimer pause;
    pause.start();
    waitFor([&] { return pause.elapsed() > 1500; });

    ASSERT_EQ(answer("free"), u"freed"_s);
    expectBothAnswer();
    // Those that waited are taken too (and answered as the files and databases could be opened).
    EXPECT_TRUE(settles([&] { return waitingWeb.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(settles([&] { return waitingShare.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(answer("window"), u"window ok"_s);
    // The window gone, the process goes on.
    EXPECT_TRUE(answer("held").startsWith(u"held "_s));
    EXPECT_EQ(log().count(webFailed), 1) << log().toStdString();
    EXPECT_EQ(log().count(shareFailed), 1) << log().toStdString();
    EXPECT_TRUE(log().contains(u"Port %1: accepting connections again"_s.arg(web_))) << log().toStdString();
    EXPECT_EQ(child_.state(), QProcess::Running)
        << "ended with " << child_.exitCode() << " (" << child_.exitStatus() << "): " << log().toStdString();
}

// Clients that ask again as soon as they are answered: one at a time each, thirty at once from one
// address.
class Repeaters {
public:
    Repeaters(quint16 port, const QByteArray& request, int clients, int rounds) : port_(port), request_(request) {
        for (int i = 0; i < clients; ++i) {
            auto& client = clients_.emplace_back(std::make_unique<Client>());
            client->left = rounds;
            ask(*client);
        }
    }
    bool done() const {
        return std::all_of(clients_.begin(), clients_.end(), [](const auto& client) { return client->left == 0; });
    }
    // The answers that differ from the one expected, with their count.
    QMap<QByteArray, int> otherThan(const QByteArray& expected) const {
        QMap<QByteArray, int> others;
        for (const auto& client : clients_) {
            for (const QByteArray& answer : client->answers) {
                if (answer != expected) ++others[answer];
            }
        }
        return others;
    }

private:
    struct Client {
        std::unique_ptr<QTcpSocket> socket;
        QByteArray received;
        QList<QByteArray> answers;
        int left = 0;
    };
    void ask(Client& client) {
        client.socket = std::make_unique<QTcpSocket>();
        client.received.clear();
        QTcpSocket* socket = client.socket.get();
        QObject::connect(socket, &QTcpSocket::readyRead, socket,
                         [&client] { client.received += client.socket->readAll(); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, &client] {
            client.received += client.socket->readAll();
            client.answers << client.received;
            client.socket.release()->deleteLater();
            if (--client.left > 0) QTimer::singleShot(0, [this, &client] { ask(client); });
        });
        socket->bind(loopback(50), 0);
        socket->connectToHost(loopback(50), port_);
        socket->write(request_);
    }

    quint16 port_;
    QByteArray request_;
    std::vector<std::unique_ptr<Client>> clients_;
};

// Thirty clients of one address, below its cap of 32: wrk's connections to the web booking server
// (which close unused ones now and then, as browsers do, and reconnect the moment they are
// answered), and clients that ask the IP share again as soon as they are answered. None is turned
// away: a closed connection frees its place at once.
TEST_F(ServersUnderLoadTest, ThirtyClientsOfOneAddressAreAllAnswered) {
    startServers();
    QProcess wrk;
    wrk.start(u"wrk"_s, {u"-t1"_s, u"-c30"_s, u"-d3s"_s, u"http://127.0.0.1:%1/"_s.arg(web_)});
    ASSERT_TRUE(settles([&] { return wrk.state() == QProcess::NotRunning; }));
    const QString out = QString::fromUtf8(wrk.readAllStandardOutput());
    const QRegularExpressionMatch requests = QRegularExpression(u"(\\d+) requests in"_s).match(out);
    const QRegularExpressionMatch errors =
        QRegularExpression(u"Socket errors: connect (\\d+), read (\\d+), write (\\d+), timeout (\\d+)"_s).match(out);
    ASSERT_TRUE(requests.hasMatch()) << out.toStdString();
    EXPECT_GT(requests.captured(1).toInt(), 100) << out.toStdString();
    // wrk counts every answer that ends with the close as a read error; a connection turned away
    // would be one more.
    if (errors.hasMatch()) {
        EXPECT_EQ(errors.captured(2), requests.captured(1)) << out.toStdString();
        EXPECT_EQ(errors.captured(1) + errors.captured(3) + errors.captured(4), u"000"_s) << out.toStdString();
    }

    const Repeaters clients(share_, kCountRequest, 30, 20);
    ASSERT_TRUE(settles([&] { return clients.done(); }));
    EXPECT_EQ(clients.otherThan(kCount), (QMap<QByteArray, int>{}));
}

}  // namespace
}  // namespace ambrel::sharing::test
