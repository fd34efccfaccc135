/*
 * Drives the main window's two sharing servers and its lookup client over real sockets on the
 * local machine. The fixture installs a sharing service that gives a fresh answering socket to a
 * server asking for one, so a blocking client can tell from the reply which server it reached. The
 * window is built on the first call of window(), so the service is in place before the servers are
 * used. Failures are followed to the operator's messages or to the lookup's error handler.
 */
#include "ui/main/MainWindowFixture.h"

#include "net/HTTPSocket.h"
#include "net/ServerSocket.h"
#include "net/TCPSocket.h"
#include "support/WaitFor.h"
#include "ui/main/MainServices.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace ambrel::ui {
namespace {

using ambrel::testing::waitFor;

// Connections that answer each line with the name of their server, as the sharing servers'
// connections will serve their clients.
class AnsweringConnections : public SharingConnections {
public:
    QTcpSocket* mserversocket_AddSocket(MainWindow&) override { return connection("web"); }
    QTcpSocket* mServerSocket2_AddSocket(MainWindow&) override { return connection("share"); }
    int made = 0;

private:
    // The socket is returned without a parent, so this class counts it but keeps no hold on it.
    // The handler has the socket as its context and therefore goes away with it.
    QTcpSocket* connection(const QByteArray& name) {
        ++made;
        auto* socket = new QTcpSocket;
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, name] {
            socket->readAll();
            socket->write(name + "\n");
        });
        return socket;
    }
};

// A connection that fails or takes more than five seconds counts as "refused". The reply is
// awaited through waitFor because the answering socket lives in this same process and needs its
// event loop; a blocking waitForReadyRead would serve the client alone.
QByteArray ask(quint16 port) {
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    if (!client.waitForConnected(5000)) return "refused";
    client.write("hello\n");
    if (!waitFor([&] { return client.canReadLine(); })) return "no answer";
    return client.readLine().trimmed();
}

class MainServersTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The base SetUp resets the services, so this has to follow it. The test keeps its own
        // share in the object to read the count afterwards.
        MainServices::current().sharing = connections_;
    }
    std::shared_ptr<AnsweringConnections> connections_ = std::make_shared<AnsweringConnections>();
};

TEST_F(MainServersTest, NothingListensUntilAskedAndEachServerHandsClientsToItsConnections) {
    MainWindow& w = window();
    EXPECT_EQ(w.mserversocket().port, 2080);
    EXPECT_EQ(w.mServerSocket2().port, 2081);
    EXPECT_EQ(w.mserversocket().maximumSocketsConnected, 1000);
    EXPECT_EQ(w.mServerSocket2().minimumSocketsAvailable, 1);
    // One peer address never holds every connection.
    EXPECT_LE(w.mserversocket().maximumSocketsPerAddress, 100);
    EXPECT_LE(w.mServerSocket2().maximumSocketsPerAddress, 100);
    EXPECT_FALSE(w.mserversocket().isListening());
    EXPECT_FALSE(w.mServerSocket2().isListening());
    // The port-80 socket is a client that nothing connects: it never listens.
    EXPECT_EQ(w.serversock(0)->port, 80);
    EXPECT_EQ(w.serversock(0)->state(), QAbstractSocket::UnconnectedState);

    // On loopback ports of the system's choice, so that tests never meet a real server.
    w.mserversocket().port = 0;
    w.mServerSocket2().port = 0;
    ASSERT_TRUE(w.mserversocket().listen().ok());
    ASSERT_TRUE(w.mServerSocket2().listen().ok());
    // With port 0 the real number is known only once listen() has succeeded, so it is read here
    // and not from port.
    const quint16 web = w.mserversocket().listeningPort();
    const quint16 share = w.mServerSocket2().listeningPort();
    EXPECT_EQ(ask(web), QByteArray("web"));
    EXPECT_EQ(ask(share), QByteArray("share"));

    // Clearing web sharing stops its server only; ticking it again restarts it.
    w.mserversocket().stopListening();
    EXPECT_EQ(ask(web), QByteArray("refused"));
    EXPECT_EQ(ask(share), QByteArray("share"));
    ASSERT_TRUE(w.mserversocket().listen().ok());
    // A new listen on port 0 may be given another number, so the one in web cannot be reused.
    EXPECT_EQ(ask(w.mserversocket().listeningPort()), QByteArray("web"));
    // The clients answered were web, share, share and web again; the refused one had no connection
    // made for it.
    EXPECT_EQ(connections_->made, 4);
    EXPECT_TRUE(responder_.messages().isEmpty());
}

TEST_F(MainServersTest, APortThatCannotBeOpenedIsReportedToTheOperator) {
    QTcpServer occupant;
    // Holding the port until the test ends makes both later listens fail.
    ASSERT_TRUE(occupant.listen(QHostAddress::Any, 0));
    MainWindow& w = window();
    w.mserversocket().port = occupant.serverPort();
    w.mServerSocket2().port = occupant.serverPort();
    EXPECT_FALSE(w.mserversocket().listen().ok());
    EXPECT_FALSE(w.mServerSocket2().listen().ok());
    const QStringList messages = responder_.messages();
    ASSERT_EQ(messages.size(), 2);
    const QString port = QString::number(occupant.serverPort());
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The web booking server cannot listen on port ") + port + u':'))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("The IP share cannot listen on port ") + port + u':'))
        << messages[1].toStdString();
    EXPECT_FALSE(w.mserversocket().isListening());
}

TEST_F(MainServersTest, LookupClientStartsDirectAndTakesTheProxySetting) {
    HTTPSocket& client = window().TCPSocket1();
    EXPECT_EQ(client.address, QString());
    EXPECT_EQ(client.port, 80);
    EXPECT_FALSE(client.yield);
    EXPECT_EQ(client.proxy().type(), QNetworkProxy::NoProxy);
    client.setHttpProxyFromSetting(QStringLiteral("cache.example.org:8080"));
    EXPECT_EQ(client.proxy().hostName(), QStringLiteral("cache.example.org"));
    EXPECT_EQ(client.proxy().port(), 8080);
}

// The lookup client's failures reach the lookup's handler with the code.
class RecordingLookup : public LookupCommands {
public:
    void TCPSocket1_Error(MainWindow&, int code) override { errors.push_back(code); }
    std::vector<int> errors;
};

TEST_F(MainServersTest, LookupFailureReachesItsHandler) {
    auto records = std::make_shared<RecordingLookup>();
    MainServices::current().lookup = records;
    // The probe is given a free port and lets go of it at the end of the block, so the request
    // goes to a number where nothing listens.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const QString page = window().TCPSocket1().get(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), 10);
    EXPECT_EQ(page, QString());
    ASSERT_EQ(records->errors.size(), 1u);
    EXPECT_NE(records->errors[0], 0);
}

}  // namespace
}  // namespace ambrel::ui
