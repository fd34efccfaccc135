// Both servers under slow clients, over raw sockets: a thousand connections from one address that
// each send part of a request and then a byte at a time, never silent long enough to be let go,
// leave the servers to a client from another address; and a request that trickles past its
// deadline is ended however steadily its bytes come.
#include "sharing/SharingFixture.h"

#include "core/Init.h"
#include "support/WaitFor.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <vector>

namespace ambrel::sharing::test {
namespace {

using ambrel::testing::Backend;
using ambrel::testing::waitFor;
using namespace Qt::StringLiterals;

// Clients of one address that send the start of a request and then one byte per tick for as long
// as they are connected.
class Trickle {
public:
    Trickle(quint16 port, const QByteArray& start, int clients, int tickMilliseconds) {
        for (int i = 0; i < clients; ++i) {
            auto& client = clients_.emplace_back(std::make_unique<Client>());
            QTcpSocket* socket = &client->socket;
            Client* self = client.get();
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [self] { self->received += self->socket.readAll(); });
            QObject::connect(socket, &QTcpSocket::connected, socket, [socket, start] { socket->write(start); });
            socket->connectToHost(QHostAddress::LocalHost, port);
        }
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            for (const auto& client : clients_) {
                if (client->socket.state() == QAbstractSocket::ConnectedState) client->socket.write("a");
            }
        });
        tick_.start(tickMilliseconds);
    }

    // Clients the server has closed (or never let in).
    int closed() const {
        int count = 0;
        for (const auto& client : clients_) count += client->socket.state() == QAbstractSocket::UnconnectedState;
        return count;
    }
    int size() const { return int(clients_.size()); }
    const QByteArray& received(int i) const { return clients_[size_t(i)]->received; }

private:
    struct Client {
        QTcpSocket socket;
        QByteArray received;
    };
    std::vector<std::unique_ptr<Client>> clients_;
    QTimer tick_;
};

class SlowClientsTest : public SharingFixture {
protected:
    void SetUp() override {
        SharingFixture::SetUp();
        if (HasFatalFailure()) return;
        writeFile(u"webshare/default.html"_s, "home");
        writeFile(u"webshare/htmlfile2.html"_s, "missing");
    }

    struct Server {
        const char* name;
        net::ServerSocket* socket;
        QByteArray start;    // the first part of a request
        QByteArray request;  // a whole one
        QByteArray answer;
    };
    std::vector<Server> servers() {
        return {
            {"web booking server", web_.get(), "GET / HTTP/1.1\r\nX-Slow: ", "GET / HTTP/1.1\r\n\r\n",
             "HTTP/1.1 200 \r\nContent-Type: text/html\r\n\r\nhome"},
            {"IP share", share_.get(), init::itemsbase.toUtf8() + "|select itemfield0 from items where itemfield0 = '",
             init::itemsbase.toUtf8() + "|select count(*) from items\r\n", "0|\r"},
        };
    }
};

TEST_P(SlowClientsTest, AThousandTricklingClientsOfOneAddressLeaveTheServersToOthers) {
    const QHostAddress other(u"127.0.0.2"_s);
    for (const Server& server : servers()) {
        SCOPED_TRACE(server.name);
        const Trickle attack(server.socket->listeningPort(), server.start, 1000, 1000);
        // Every client of the attack is either held by the server or turned away.
        ASSERT_TRUE(waitFor([&] { return server.socket->connectedCount() + attack.closed() == attack.size(); }))
            << server.socket->connectedCount() << " held, " << attack.closed() << " closed";
        EXPECT_EQ(exchange(server.socket->listeningPort(), {server.request}, other), server.answer);
    }
}

TEST_P(SlowClientsTest, ARequestThatTricklesPastItsDeadlineIsEnded) {
    requestMilliseconds_ = 2000;  // the silence allowed stays 3 s, and a byte comes every 0.5 s
    for (const Server& server : servers()) {
        SCOPED_TRACE(server.name);
        const Trickle slow(server.socket->listeningPort(), server.start, 3, 500);
        EXPECT_TRUE(waitFor([&] { return slow.closed() == slow.size(); }));
        // The web server answers what it has with the error page; the share sends nothing.
        const QByteArray told = server.socket == web_.get() ? kErrorPage : QByteArray();
        for (int i = 0; i < slow.size(); ++i) EXPECT_EQ(slow.received(i), told);
        EXPECT_TRUE(waitFor([&] { return server.socket->connectedCount() == 0; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Embedded, SlowClientsTest, ::testing::Values(Backend::Embedded),
                         ambrel::testing::backendParamName);

}  // namespace
}  // namespace ambrel::sharing::test
