#include "FailingSockets.h"
#include "net/HTTPSocket.h"
#include "net/ServerSocket.h"
#include "support/AppTest.h"
#include "support/LogCapture.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <string_view>
#include <vector>

namespace ambrel::net {
namespace {

class NetworkComponentsTest : public testing::AppTest {};

using ambrel::testing::waitFor;
using namespace Qt::StringLiterals;

bool connects(quint16 port) {
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    return client.waitForConnected(5000);
}

TEST_F(NetworkComponentsTest, ServerHandsEachClientToANewConnectionAndStops) {
    ServerSocket server;
    int added = 0;
    server.onAddSocket([&] {
        ++added;
        return new QTcpSocket;
    });
    EXPECT_FALSE(server.isListening());
    ASSERT_TRUE(server.listen().ok());
    const quint16 port = server.listeningPort();
    ASSERT_NE(port, 0);

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(client.waitForConnected(5000));
    EXPECT_TRUE(waitFor([&] { return added == 1; }));
    EXPECT_TRUE(waitFor([&] { return server.connectedCount() == 1; }));
    client.disconnectFromHost();
    EXPECT_TRUE(waitFor([&] { return server.connectedCount() == 0; }));

    server.stopListening();
    EXPECT_FALSE(server.isListening());
    EXPECT_FALSE(connects(port));
    ASSERT_TRUE(server.listen().ok());  // and again
    EXPECT_TRUE(server.isListening());
}

TEST_F(NetworkComponentsTest, ServerWithoutAConnectionTurnsTheClientAway) {
    ServerSocket server;
    ASSERT_TRUE(server.listen().ok());
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.listeningPort());
    ASSERT_TRUE(client.waitForConnected(5000));
    EXPECT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(NetworkComponentsTest, PortInUseRaisesErrorWithTheReason) {
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::Any, 0));
    ServerSocket server;
    server.port = occupant.serverPort();
    QString raised;
    QObject::connect(&server, &ServerSocket::Error, [&](const QString& reason) { raised = reason; });
    const platform::Status status = server.listen();
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(status.reason().isEmpty());
    EXPECT_EQ(raised, status.reason());
    EXPECT_FALSE(server.isListening());
}

// A client of the loopback address `from` (127.0.0.1, 127.0.0.2, ...), connected to the port.
std::unique_ptr<QTcpSocket> clientFrom(const char* from, quint16 port) {
    auto client = std::make_unique<QTcpSocket>();
    EXPECT_TRUE(client->bind(QHostAddress(QString::fromLatin1(from)), 0));
    client->connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(client->waitForConnected(5000));
    return client;
}

// What the server sent before it closed; "<open>" when it stays open.
QByteArray untilClosed(QTcpSocket& client) {
    QByteArray received;
    const bool closed = waitFor([&] {
        received += client.readAll();
        return client.state() == QAbstractSocket::UnconnectedState;
    });
    received += client.readAll();
    return closed ? received : received + "<open>";
}

// One address cannot take every connection: beyond its cap its clients are closed at once, while
// another address still gets in; a closed connection frees its place.
TEST_F(NetworkComponentsTest, ServerCapsTheConnectionsOfOneAddress) {
    ServerSocket server;
    server.maximumSocketsPerAddress = 3;
    int added = 0;
    server.onAddSocket([&] {
        ++added;
        return new QTcpSocket;
    });
    ASSERT_TRUE(server.listen().ok());
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < 3; ++i) held.push_back(clientFrom("127.0.0.1", server.listeningPort()));
    ASSERT_TRUE(waitFor([&] { return server.connectedFrom(QHostAddress::LocalHost) == 3; }));
    const auto over = clientFrom("127.0.0.1", server.listeningPort());
    EXPECT_EQ(untilClosed(*over), QByteArray());
    const auto other = clientFrom("127.0.0.2", server.listeningPort());
    EXPECT_TRUE(waitFor([&] { return server.connectedFrom(QHostAddress(u"127.0.0.2"_s)) == 1; }));
    EXPECT_EQ(added, 4);

    held.front()->disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return server.connectedFrom(QHostAddress::LocalHost) == 2; }));
    const auto again = clientFrom("127.0.0.1", server.listeningPort());
    EXPECT_TRUE(waitFor([&] { return server.connectedFrom(QHostAddress::LocalHost) == 3; }));
    EXPECT_EQ(server.connectedCount(), 4);
}

// A peer the check turns away reads the refusal and the close; no connection object is made for
// it, and what it sends goes nowhere. The check sees IPv4 peers as IPv4 addresses.
TEST_F(NetworkComponentsTest, ServerSendsTheRefusalToAPeerTheCheckTurnsAway) {
    ServerSocket server;
    QList<QHostAddress> asked;
    server.onCheckPeer([&](const QHostAddress& peer) -> std::optional<QByteArray> {
        asked << peer;
        if (peer == QHostAddress(u"127.0.0.2"_s)) return QByteArray("not you");
        return std::nullopt;
    });
    QByteArray served;
    server.onAddSocket([&] {
        auto* connection = new QTcpSocket;
        QObject::connect(connection, &QTcpSocket::readyRead, connection, [&, connection] {
            served += connection->readAll();
            connection->write("welcome");
            connection->disconnectFromHost();
        });
        return connection;
    });
    ASSERT_TRUE(server.listen().ok());

    const auto refused = clientFrom("127.0.0.2", server.listeningPort());
    refused->write("select secrets\r\n");
    EXPECT_EQ(untilClosed(*refused), QByteArray("not you"));
    const auto welcome = clientFrom("127.0.0.1", server.listeningPort());
    welcome->write("hello");
    EXPECT_EQ(untilClosed(*welcome), QByteArray("welcome"));
    EXPECT_EQ(served, QByteArray("hello"));
    EXPECT_EQ(asked, (QList<QHostAddress>{QHostAddress(u"127.0.0.2"_s), QHostAddress(u"127.0.0.1"_s)}));
    EXPECT_EQ(asked.front().protocol(), QAbstractSocket::IPv4Protocol);
}

// Clients whose sockets cannot be made (one over its address's cap and one that would be served)
// are closed, and a refused one, which needs no socket of Qt's, still gets its reply: no socket
// stays behind for any of them. Only sockets are counted: the program opens other files meanwhile.
TEST_F(NetworkComponentsTest, ServerLeavesNoDescriptorOfAClientWhoseSocketCannotBeMade) {
    ServerSocket server;
    server.maximumSocketsPerAddress = 1;
    server.onCheckPeer([](const QHostAddress& peer) -> std::optional<QByteArray> {
        if (peer == QHostAddress(u"127.0.0.2"_s)) return QByteArray("not you");
        return std::nullopt;
    });
    server.onAddSocket([] { return new QTcpSocket; });
    ASSERT_TRUE(server.listen().ok());
    const auto held = clientFrom("127.0.0.1", server.listeningPort());
    ASSERT_TRUE(waitFor([&] { return server.connectedCount() == 1; }));
    const auto sockets = [] {
        int count = 0;
        const QDir fds(u"/proc/self/fd"_s);
        for (const QString& fd : fds.entryList(QDir::System))
            count += QFile::symLinkTarget(fds.filePath(fd)).contains(u"socket:"_s);
        return count;
    };
    const int before = sockets();
    {
        const test::FailingSockets failing(server.listeningPort());
        for (int round = 0; round < 3; ++round) {
            for (const char* from : {"127.0.0.2", "127.0.0.1", "127.0.0.3"}) {
                SCOPED_TRACE(from);
                const auto client = clientFrom(from, server.listeningPort());
                EXPECT_EQ(untilClosed(*client),
                          from == std::string_view("127.0.0.2") ? QByteArray("not you") : QByteArray());
            }
        }
    }
    EXPECT_TRUE(waitFor([&] { return server.turnedAwayCount() == 0 && sockets() == before; }))
        << sockets() << " sockets, " << before << " before";
    EXPECT_EQ(server.connectedCount(), 1);
}

// Where the system refuses to bound what waits unsent of an answer, the server says so in the log
// once and serves its clients all the same.
TEST_F(NetworkComponentsTest, ServerSaysOnceThatTheSystemDoesNotBoundWhatWaitsUnsent) {
    ServerSocket server;
    server.onAddSocket([] {
        auto* connection = new QTcpSocket;
        QObject::connect(connection, &QTcpSocket::readyRead, connection, [connection] {
            connection->readAll();
            connection->write("welcome");
            connection->disconnectFromHost();
        });
        return connection;
    });
    ASSERT_TRUE(server.listen().ok());
    const ambrel::testing::LogCapture log;
    {
        const test::FailingSockets failing(server.listeningPort(), test::FailingSockets::Failing::UnsentBound);
        for (int i = 0; i < 3; ++i) {
            const auto client = clientFrom("127.0.0.1", server.listeningPort());
            client->write("hello");
            EXPECT_EQ(untilClosed(*client), QByteArray("welcome"));
        }
    }
    EXPECT_EQ(
        log.lines(),
        QStringList{u"Port %1: the system does not bound what waits unsent of an answer (Protocol not "
                    u"available); the system may queue more of it for a slow client"_s.arg(server.listeningPort())});
}

// A stand-in peer that records the request line of the first request and answers with a page.
class OnePagePeer {
public:
    explicit OnePagePeer(const QByteArray& body = "hello") {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this, body] {
            QTcpSocket* socket = server_.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket, body] {
                request_ += socket->readAll();
                if (!request_.contains("\r\n\r\n")) return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        });
    }
    quint16 port() const { return server_.serverPort(); }
    QByteArray requestLine() const { return request_.left(request_.indexOf("\r\n")); }

private:
    QTcpServer server_;
    QByteArray request_;
};

TEST_F(NetworkComponentsTest, LookupGoesThroughTheProxySetting) {
    HTTPSocket client;
    EXPECT_EQ(client.port, 80);
    EXPECT_FALSE(client.yield);

    client.setHttpProxyFromSetting(QStringLiteral("proxy.example.org:8080"));
    EXPECT_EQ(client.httpProxyAddress(), QStringLiteral("proxy.example.org"));
    EXPECT_EQ(client.httpProxyPort(), 8080);
    EXPECT_EQ(client.proxy().type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(client.proxy().hostName(), QStringLiteral("proxy.example.org"));
    EXPECT_EQ(client.proxy().port(), 8080);

    // Through a real proxy on loopback: it sees the full address of the page.
    OnePagePeer proxy;
    client.setHttpProxyFromSetting(QStringLiteral("127.0.0.1:") + QString::number(proxy.port()));
    EXPECT_EQ(client.get(QStringLiteral("http://lookup.example.org/isbn?code=1"), 10), QStringLiteral("hello"));
    EXPECT_EQ(proxy.requestLine(), QByteArray("GET http://lookup.example.org/isbn?code=1 HTTP/1.1"));

    // An empty setting goes direct, with proxy port 0.
    client.setHttpProxyFromSetting(QString());
    EXPECT_EQ(client.httpProxyAddress(), QString());
    EXPECT_EQ(client.httpProxyPort(), 0);
    EXPECT_EQ(client.proxy().type(), QNetworkProxy::NoProxy);
    OnePagePeer server;
    int pages = 0;
    QObject::connect(&client, &HTTPSocket::PageReceived, [&] { ++pages; });
    const QString url = QStringLiteral("http://127.0.0.1:%1/page").arg(server.port());
    EXPECT_EQ(client.post(url, {{QStringLiteral("q"), QStringLiteral("a b")}}, 10), QStringLiteral("hello"));
    EXPECT_EQ(server.requestLine(), QByteArray("POST /page HTTP/1.1"));
    EXPECT_EQ(pages, 1);
}

// A page is read as UTF-8 when it is that, else one byte a character; a body past the cap is cut
// there, at a character's end, and the request ends.
TEST_F(NetworkComponentsTest, PagesAreDecodedAndCapped) {
    const qsizetype cap = HTTPSocket::kLongestBody;
    const struct {
        const char* name;
        QByteArray body;
        QString page;
    } rows[] = {
        {"UTF-8", "caf\xC3\xA9", QStringLiteral("caf\u00E9")},
        {"Latin-1", "caf\xE9", QStringLiteral("caf\u00E9")},
        {"past the cap", QByteArray(cap + 5000, 'a'), QString(cap, u'a')},
        // The two-byte "\u00E9" that the cap would cut through is left out whole.
        {"a character across the cap", QByteArray(cap - 1, 'a') + "\xC3\xA9" + QByteArray(3000, 'b'),
         QString(cap - 1, u'a')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OnePagePeer server(row.body);
        HTTPSocket client;
        const HttpReply reply = client.getPage(QStringLiteral("http://127.0.0.1:%1/").arg(server.port()), 20);
        EXPECT_EQ(reply.outcome, HttpReply::Outcome::Page);
        EXPECT_EQ(reply.page.size(), row.page.size());
        EXPECT_TRUE(reply.page == row.page);
    }
}

TEST_F(NetworkComponentsTest, RefusedConnectionRaisesErrorAndGivesNoPage) {
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    HTTPSocket client;
    int errors = 0;
    QObject::connect(&client, &HTTPSocket::Error, [&] { ++errors; });
    EXPECT_EQ(client.get(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), 10), QString());
    EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace ambrel::net
