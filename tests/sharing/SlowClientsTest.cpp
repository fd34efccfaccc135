// Both servers under slow clients in this process, over raw sockets: a thousand trickling clients
// of one address get no more than that address's places and leave the servers to a client from
// another address; a request that trickles past its deadline is ended however steadily its bytes
// come; an answer taken more slowly than the minimum rate is ended however steadily its bytes go.
#include "sharing/Crowd.h"
#include "sharing/SharingFixture.h"

#include "core/Init.h"
#include "data/UpgradeTestSupport.h"
#include "support/WaitFor.h"

#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace ambrel::sharing::test {
namespace {

using ambrel::testing::Backend;
using ambrel::testing::waitFor;
using namespace Qt::StringLiterals;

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
    const QHostAddress other(u"127.0.0.3"_s);  // the attack comes from 127.0.0.2
    for (const Server& server : servers()) {
        SCOPED_TRACE(server.name);
        const Crowd attack(server.socket->listeningPort(), {.clients = 1000, .addresses = 1, .request = server.start});
        // The address's places are taken and every other client of it is turned away.
        ASSERT_TRUE(waitFor([&] { return attack.connecting() == 0 && attack.closed() == 1000 - 32; }))
            << server.socket->connectedCount() << " held, " << attack.closed() << " closed";
        EXPECT_EQ(server.socket->connectedCount(), 32);
        EXPECT_EQ(exchange(server.socket->listeningPort(), {server.request}, other), server.answer);
    }
}

TEST_P(SlowClientsTest, ARequestThatTricklesPastItsDeadlineIsEnded) {
    limits_.requestMilliseconds = 2000;  // the silence allowed stays 3 s, and a byte comes every 0.5 s
    for (const Server& server : servers()) {
        SCOPED_TRACE(server.name);
        const Crowd slow(server.socket->listeningPort(),
                         {.clients = 3, .addresses = 1, .request = server.start, .tickMilliseconds = 500});
        EXPECT_TRUE(waitFor([&] { return slow.closed() == slow.size(); }));
        // The web server answers what it has with the error page; the share sends nothing.
        const QByteArray told = server.socket == web_.get() ? kErrorPage : QByteArray();
        for (int i = 0; i < slow.size(); ++i) EXPECT_EQ(slow.received(i), told);
        EXPECT_TRUE(waitFor([&] { return server.socket->connectedCount() == 0; }));
    }
}

// A client that asks for a large answer and takes it steadily but slowly, never silent long enough
// to be let go, keeps its place only as long as the answer's size allows at the minimum rate; a
// client taking the same answer at the minimum rate takes it whole.
TEST_P(SlowClientsTest, AnAnswerTakenMoreSlowlyThanTheMinimumRateIsEnded) {
    // 1 s, and a further second for every 4 MB: 3 s for either answer of 8 MB, which the slow
    // client takes at 256 KB a second (32 s for the whole). The system's buffers hold megabytes, so
    // that the server may write nothing for seconds while they drain: the silence allowed is longer.
    limits_.idleMilliseconds = 20000;
    limits_.answerMilliseconds = 1000;
    limits_.answerBytesPerSecond = 4 * 1024 * 1024;
    writeFile(u"webshare/big.jpg"_s, QByteArray(8 * 1024 * 1024, 'p'));
    for (int i = 0; i < 100; ++i)
        ambrel::testing::execute(init::itemsbase, u"insert into items (itemfield0, itemfield1) values (?, ?)"_s,
                                 {u"I%1"_s.arg(i), QString(80 * 1024, u'x')});
    const QByteArray rows = init::itemsbase.toUtf8() + "|select itemfield0, itemfield1 from items\r\n";
    for (const auto& [name, server, request] :
         {std::tuple{"web booking server", web_.get(), QByteArray("GET /big.jpg HTTP/1.1\r\n\r\n")},
          std::tuple{"IP share", share_.get(), rows}}) {
        SCOPED_TRACE(name);
        const QByteArray whole = exchange(server->listeningPort(), {request});
        ASSERT_GT(whole.size(), 8000000);
        const Crowd slow(server->listeningPort(), {.manner = Crowd::Manner::SlowReading,
                                                   .clients = 1,
                                                   .addresses = 1,
                                                   .request = request,
                                                   .tickMilliseconds = 250,
                                                   .readBytes = 64 * 1024});
        const PacedReader paced(server->listeningPort(), request, limits_.answerBytesPerSecond);
        // The slow client's side takes bytes of the close only as it reads them: the server's count
        // says when both have gone.
        EXPECT_TRUE(waitFor([&] { return server->connectedCount() == 0 && paced.closed(); }));
        EXPECT_LT(slow.received(0).size(), 4 * 1024 * 1024);
        EXPECT_EQ(paced.received().size(), whole.size());
    }
}

// A full server makes room for each newcomer by closing the connection that has kept least to the
// minimum rate for longest: a client that takes a large answer at the minimum rate keeps its place
// however long it has held it, while silent newcomers are closed for one another.
TEST_P(SlowClientsTest, AClientTakingItsAnswerAtTheMinimumRateKeepsItsPlaceInAFullServer) {
    // 4 s for the picture, whose last megabytes the system's buffers take at once.
    limits_.answerBytesPerSecond = 2 * 1024 * 1024;
    web_->maximumSocketsConnected = 4;
    writeFile(u"webshare/big.jpg"_s, QByteArray(8 * 1024 * 1024, 'p'));
    const QByteArray request = "GET /big.jpg HTTP/1.1\r\n\r\n";
    const QByteArray whole = web({request});
    const PacedReader reader(web_->listeningPort(), request, limits_.answerBytesPerSecond);
    ASSERT_TRUE(waitFor([&] { return !reader.received().isEmpty(); }));
    // A silent newcomer every tenth of a second.
    std::vector<std::unique_ptr<Crowd>> newcomers;
    QTimer arriving;
    QObject::connect(&arriving, &QTimer::timeout, [&] {
        if (newcomers.size() < 200)
            newcomers.push_back(std::make_unique<Crowd>(
                web_->listeningPort(), Crowd::Shape{.manner = Crowd::Manner::Silent, .clients = 1, .addresses = 1}));
    });
    arriving.start(100);
    EXPECT_TRUE(waitFor([&] { return reader.closed(); }));
    arriving.stop();
    EXPECT_EQ(reader.received().size(), whole.size());
    const int closed = int(std::count_if(newcomers.begin(), newcomers.end(),
                                         [](const auto& newcomer) { return newcomer->closed() == 1; }));
    EXPECT_GT(closed, 10) << newcomers.size() << " came";
}

INSTANTIATE_TEST_SUITE_P(Embedded, SlowClientsTest, ::testing::Values(Backend::Embedded),
                         ambrel::testing::backendParamName);

}  // namespace
}  // namespace ambrel::sharing::test
