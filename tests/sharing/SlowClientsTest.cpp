// Both servers under slow clients in this process, over raw sockets in a network of the test's own:
// a thousand trickling clients of one address (or of one IPv6 /64) get no more than its places and
// leave the servers to a client from another; a request that trickles past its deadline is ended
// however steadily its bytes come; an answer taken more slowly than the minimum rate is ended
// however steadily its bytes go, and one taken at the rate or faster never is, however much the
// system would queue for it and however late its first acknowledgement comes; and a full server
// shares its places between addresses and tells a client it cannot place so.
#include "sharing/Crowd.h"
#include "sharing/FarMachine.h"
#include "sharing/SharingFixture.h"

#include "core/Init.h"
#include "data/TestDatabases.h"
#include "net/ServedSocket.h"
#include "support/LogCapture.h"
#include "support/WaitFor.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace ambrel::sharing::test {
namespace {

using ambrel::testing::Backend;
using ambrel::testing::waitFor;
using namespace Qt::StringLiterals;

const QByteArray kPictureRequest = "GET /big.jpg HTTP/1.1\r\nHost: x\r\n\r\n";

class SlowClientsTest : public SharingFixture {
protected:
    SlowClientsTest() { ownNetwork_ = true; }
    void SetUp() override {
        SharingFixture::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        writeFile(u"webshare/default.html"_s, "home");
        writeFile(u"webshare/htmlfile2.html"_s, "missing");
        // The share serves the test network's machines too.
        init::prefsdictionary.setValue(QString::fromUtf16(kShareAllowedKey), u"192.0.2.0/24, 2001:db8::/32"_s);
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
            {"web booking server", web_.get(), "GET / HTTP/1.1\r\nX-Slow: ", kPageRequest, fileAnswer("home")},
            {"IP share", share_.get(), init::itemsbase.toUtf8() + "|select itemfield0 from items where itemfield0 = '",
             init::itemsbase.toUtf8() + "|select count(*) from items\r\n", "0|\r"},
        };
    }
    // Silent newcomers from 127.0.0.2, one every `milliseconds`, from now on.
    void startNewcomers(int milliseconds) {
        QObject::connect(&arriving_, &QTimer::timeout, [this] {
            if (newcomers_.size() < 400)
                newcomers_.push_back(std::make_unique<Crowd>(
                    web_->listeningPort(),
                    Crowd::Shape{.manner = Crowd::Manner::Silent, .clients = 1, .addresses = 1}));
        });
        arriving_.start(milliseconds);
    }
    int newcomersClosed() const {
        return int(std::count_if(newcomers_.begin(), newcomers_.end(),
                                 [](const auto& newcomer) { return newcomer->closed() == 1; }));
    }

    QTimer arriving_;
    std::vector<std::unique_ptr<Crowd>> newcomers_;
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

// One IPv6 host may take any address of its /64: forty addresses of one are one peer, with one
// peer's places, and a client of another /64 gets in.
TEST_P(SlowClientsTest, TheAddressesOfOneIpv6NetworkShareOnePeersPlaces) {
    for (const Server& server : servers()) {
        SCOPED_TRACE(server.name);
        const Crowd attack(server.socket->listeningPort(),
                           {.clients = 40, .request = server.start, .from = [](int client) {
                                return LocalNetwork::neighbour(1, 1 + client);
                            }});
        ASSERT_TRUE(waitFor([&] { return attack.connecting() == 0 && attack.closed() == 40 - 32; }))
            << server.socket->connectedCount() << " held, " << attack.closed() << " closed";
        EXPECT_EQ(server.socket->connectedFrom(LocalNetwork::neighbour(1, 999)), 32);
        EXPECT_EQ(exchange(server.socket->listeningPort(), {server.request}, LocalNetwork::neighbour(2, 1)),
                  server.answer);
    }
}

// Each link's link-local addresses are a peer of their own, through the sockets' own scope: forty
// trickling clients of fe80::2 on one link leave a client of the same address on another link its
// places, and the share's log names the link of each peer it refuses.
TEST_P(SlowClientsTest, LinkLocalPeersOfTwoLinksAreCountedApart) {
    const FarMachine one(1, 0);
    const FarMachine two(2, 0);
    for (const FarMachine* link : {&one, &two}) {
        if (!link->unavailable().isEmpty()) GTEST_SKIP() << link->unavailable().toStdString();
    }
    // Served first, to be counted; then refused, to be named.
    init::prefsdictionary.setValue(QString::fromUtf16(kShareAllowedKey), u"fe80::/10"_s);
    for (const Server& server : servers()) {
        SCOPED_TRACE(server.name);
        std::unique_ptr<Crowd> attack;
        one.inside([&] {
            attack = std::make_unique<Crowd>(server.socket->listeningPort(),
                                             Crowd::Shape{.clients = 40,
                                                          .request = server.start,
                                                          .from = [&](int) { return one.thereLinkLocal(); },
                                                          .to = one.hereLinkLocal()});
        });
        ASSERT_TRUE(waitFor([&] { return attack->connecting() == 0 && attack->closed() == 40 - 32; }))
            << server.socket->connectedCount() << " held, " << attack->closed() << " closed";
        EXPECT_EQ(server.socket->connectedFrom(one.thereLinkLocal()), 32);
        QTcpSocket client;
        two.inside([&] {
            client.bind(two.thereLinkLocal(), 0);
            client.connectToHost(two.hereLinkLocal(), server.socket->listeningPort());
        });
        EXPECT_EQ(exchange(client, {server.request}), server.answer);
    }

    init::prefsdictionary.setValue(QString::fromUtf16(kShareAllowedKey), u"192.0.2.0/24"_s);
    const ambrel::testing::LogCapture log;
    for (const FarMachine* link : {&one, &two}) {
        QTcpSocket client;
        link->inside([&] {
            client.bind(link->thereLinkLocal(), 0);
            client.connectToHost(link->hereLinkLocal(), share_->listeningPort());
        });
        EXPECT_EQ(exchange(client, {servers()[1].request}), "Invalid Command");
    }
    EXPECT_EQ(log.lines(),
              (QStringList{u"IP share: refused fe80::%far1/64, which is not among the allowed addresses"_s,
                           u"IP share: refused fe80::%far2/64, which is not among the allowed addresses"_s}));
}

TEST_P(SlowClientsTest, ARequestThatTricklesPastItsDeadlineIsEnded) {
    limits_.requestMilliseconds = 2000;  // the silence allowed stays 3 s, and a byte comes every 0.5 s
    for (const Server& server : servers()) {
        SCOPED_TRACE(server.name);
        const Crowd slow(server.socket->listeningPort(),
                         {.clients = 3, .addresses = 1, .request = server.start, .tickMilliseconds = 500});
        EXPECT_TRUE(waitFor([&] { return slow.closed() == slow.size(); }));
        // The web server answers that the request is late; the share sends nothing.
        for (int i = 0; i < slow.size(); ++i) {
            if (server.socket == web_.get()) {
                EXPECT_TRUE(slow.received(i).startsWith("HTTP/1.1 408 Request Timeout\r\n"))
                    << slow.received(i).toStdString();
            } else {
                EXPECT_EQ(slow.received(i), QByteArray());
            }
        }
        EXPECT_TRUE(waitFor([&] { return server.socket->connectedCount() == 0; }));
    }
}

// A client that asks for a large answer and takes it steadily but slowly keeps its place only as
// long as it keeps to the minimum rate; a client taking the same answer at the minimum rate, behind
// a link that holds its acknowledgements back, takes it whole.
TEST_P(SlowClientsTest, AnAnswerTakenMoreSlowlyThanTheMinimumRateIsEnded) {
    // The slow client takes 256 KB a second of answers that must go at 4 MB a second, and falls a
    // second behind within a second or so; it is never silent long enough to be let go for that.
    limits_.idleMilliseconds = 20000;
    limits_.answerMilliseconds = 1000;
    limits_.answerBytesPerSecond = 4 * 1024 * 1024;
    writeFile(u"webshare/big.jpg"_s, QByteArray(8 * 1024 * 1024, 'p'));
    for (int i = 0; i < 100; ++i)
        ambrel::testing::execute(init::itemsbase, u"insert into items (itemfield0, itemfield1) values (?, ?)"_s,
                                 {u"I%1"_s.arg(i), QString(80 * 1024, u'x')});
    const QByteArray rows = init::itemsbase.toUtf8() + "|select itemfield0, itemfield1 from items\r\n";
    const ambrel::testing::LogCapture log;
    const QHostAddress paced = LocalNetwork::machine(50);
    ASSERT_TRUE(network_->slowDown(paced, 1000000)) << network_->unavailable().toStdString();
    for (const auto& [name, server, request] :
         {std::tuple{"web booking server", web_.get(), kPictureRequest}, std::tuple{"IP share", share_.get(), rows}}) {
        SCOPED_TRACE(name);
        const QByteArray whole = exchange(server->listeningPort(), {request});
        ASSERT_GT(whole.size(), 8000000);
        const Crowd slow(server->listeningPort(), {.manner = Crowd::Manner::SlowReading,
                                                   .clients = 1,
                                                   .addresses = 1,
                                                   .request = request,
                                                   .tickMilliseconds = 250,
                                                   .readBytes = 64 * 1024});
        const PacedReader reader(server->listeningPort(), request, limits_.answerBytesPerSecond, 1000, paced,
                                 QHostAddress(QHostAddress::LocalHost));
        // The slow client's side takes bytes of the close only as it reads them: the server's count
        // says when both have gone.
        EXPECT_TRUE(waitFor([&] { return server->connectedCount() == 0 && reader.closed(); }));
        EXPECT_LT(slow.received(0).size(), 4 * 1024 * 1024);
        EXPECT_EQ(reader.received().size(), whole.size());
        // Said in the log, not the reader who kept up.
        EXPECT_EQ(
            log.lines().filter(u"Port %1: "_s.arg(server->listeningPort())),
            QStringList{u"Port %1: let 1 client go that fell below the minimum rate"_s.arg(server->listeningPort())});
    }
}

// The system takes megabytes of an answer at once for a client with a small receive buffer, and
// then says nothing for minutes while a slow client drains them: what the client acknowledges is
// its sign of life. A reader at 1.2 KB a second (the minimum rate is 1 KB) is still taking a picture
// larger than the system's queue after four times the silence allowed, and, reading faster at the
// end, has it whole.
TEST_P(SlowClientsTest, AReaderAtTheMinimumRateIsNeverCutByTheSilenceAllowed) {
    limits_.idleMilliseconds = 2000;
    // Larger than the most the system queues for one connection (net.ipv4.tcp_wmem, 4 MB).
    const QByteArray picture(8 * 1024 * 1024, 'p');
    writeFile(u"webshare/big.jpg"_s, picture);
    QTcpSocket reader;
    reader.setReadBufferSize(512);
    reader.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 2048);
    reader.connectToHost(QHostAddress::LocalHost, web_->listeningPort());
    ASSERT_TRUE(waitFor([&] { return reader.state() == QAbstractSocket::ConnectedState; }));
    reader.write(kPictureRequest);
    QByteArray received;
    QElapsedTimer since;
    since.start();
    while (since.elapsed() < 4 * limits_.idleMilliseconds && reader.state() == QAbstractSocket::ConnectedState) {
        const qint64 due = since.elapsed() * 1229 / 1000;
        if (received.size() < due) received += reader.read(due - received.size());
        QElapsedTimer pause;
        pause.start();
        waitFor([&] { return pause.elapsed() >= 50; });
    }
    EXPECT_EQ(reader.state(), QAbstractSocket::ConnectedState) << "cut after " << since.elapsed() << " ms";
    EXPECT_GT(received.size(), 8000);
    reader.setReadBufferSize(0);
    EXPECT_TRUE(waitFor([&] {
        received += reader.readAll();
        return reader.state() == QAbstractSocket::UnconnectedState;
    }));
    received += reader.readAll();
    EXPECT_EQ(received, fileAnswer(picture, "image/jpeg"));
}

// A full server makes room for each newcomer by closing the connection that has kept least to the
// minimum rate for longest: a client that takes a large answer at the minimum rate keeps its place
// however long it has held it, from its answer's first byte, behind a link whose round trip holds
// its first acknowledgement back, while silent newcomers that came before it and after it are
// closed for one another.
TEST_P(SlowClientsTest, AReaderBehindARoundTripKeepsItsPlaceFromItsFirstByte) {
    web_->maximumSocketsConnected = 4;
    // More than the system's queue and the connection hold at once: the connection stays while the
    // reader takes it, eight seconds.
    const QByteArray picture(1024 * 1024, 'p');
    writeFile(u"webshare/big.jpg"_s, picture);
    const QHostAddress far = LocalNetwork::machine(50);
    // Its packets wait behind each other: its first acknowledgement comes some 25 ms late.
    ASSERT_TRUE(network_->slowDown(far, 32000)) << network_->unavailable().toStdString();
    startNewcomers(10);
    ASSERT_TRUE(waitFor([&] { return newcomersClosed() > 10; }));
    const PacedReader reader(web_->listeningPort(), kPictureRequest, 128 * 1024, 1000, far,
                             QHostAddress(QHostAddress::LocalHost));
    EXPECT_TRUE(waitFor([&] { return reader.closed(); }));
    arriving_.stop();
    EXPECT_EQ(reader.received(), fileAnswer(picture, "image/jpeg"));
    EXPECT_GT(newcomersClosed(), 100) << newcomers_.size() << " came";
}

// Readers that keep to the minimum rate fill every place from four addresses: a client of a new
// address takes a place from one of the addresses holding the most, and a client of an address
// that holds as many as any is told at once that the server is busy, with when to try again, never
// reset without a word.
TEST_P(SlowClientsTest, AFullServerSharesItsPlacesBetweenAddressesAndTellsTheOneItCannotPlace) {
    web_->maximumSocketsConnected = 8;
    limits_.answerBytesPerSecond = 64 * 1024;
    writeFile(u"webshare/big.jpg"_s, QByteArray(32 * 1024 * 1024, 'p'));
    std::vector<std::unique_ptr<PacedReader>> readers;
    for (int i = 0; i < 8; ++i)
        readers.push_back(std::make_unique<PacedReader>(web_->listeningPort(), kPictureRequest, 128 * 1024, 1000,
                                                        loopback(2 + i % 4)));
    ASSERT_TRUE(waitFor([&] {
        return std::all_of(readers.begin(), readers.end(),
                           [](const auto& reader) { return reader->received().size() > 0; });
    }));
    ASSERT_EQ(web_->connectedCount(), 8);

    EXPECT_EQ(web({kPageRequest}), fileAnswer("home"));
    EXPECT_EQ(std::count_if(readers.begin(), readers.end(), [](const auto& reader) { return reader->closed(); }), 1);
    // Full again, with another new address.
    const PacedReader newcomer(web_->listeningPort(), kPictureRequest, 128 * 1024, 1000, loopback(9));
    ASSERT_TRUE(waitFor([&] { return newcomer.received().size() > 0; }));
    ASSERT_EQ(web_->connectedCount(), 8);
    QHostAddress most;
    for (int n = 2; n < 6; ++n) {
        if (web_->connectedFrom(loopback(n)) == 2) most = loopback(n);
    }
    ASSERT_FALSE(most.isNull());
    const QByteArray busy = web({kPageRequest}, most);
    EXPECT_TRUE(busy.startsWith("HTTP/1.1 503 Service Unavailable\r\nRetry-After: 5\r\n")) << busy.toStdString();
    EXPECT_EQ(web_->connectedCount(), 8);
}

// A client of one address taking five answers at once far above the minimum rate (a browser loading
// a page's pictures), under paced readers of many addresses that hold every place and connect again
// whenever they are closed: room is made among the readers, never by closing one of the five.
TEST_P(SlowClientsTest, AClientTakingFiveAnswersAtOnceFarAboveTheMinimumRateGetsThemAllWhole) {
    web_->maximumSocketsConnected = 24;
    limits_.answerBytesPerSecond = 16 * 1024;
    const QByteArray picture(2 * 1024 * 1024, 'p');
    writeFile(u"webshare/big.jpg"_s, picture);
    // Just above the minimum rate, two of each address.
    constexpr qint64 kCrowdRate = 20 * 1024;
    const PacedCrowd crowd(web_->listeningPort(), kPictureRequest,
                           {.readers = 24, .addresses = 12, .bytesPerSecond = kCrowdRate});
    ASSERT_TRUE(waitFor([&] { return web_->connectedCount() == 24 && crowd.taking() == 24; }))
        << web_->connectedCount() << " held, " << crowd.taking() << " taking";
    // Every reader of the crowd past the grace that an answer's start is given: its pace is then
    // what it takes. A reader takes its lead at once, and then the rate.
    const qint64 pastTheGrace = kCrowdRate * (1000 + net::ServedSocket::kGraceMilliseconds) / 1000;
    ASSERT_TRUE(waitFor([&] { return crowd.leastTaken() > pastTheGrace; })) << crowd.leastTaken() << " bytes";
    std::vector<std::unique_ptr<PacedReader>> five;
    for (int i = 0; i < 5; ++i)
        five.push_back(std::make_unique<PacedReader>(web_->listeningPort(), kPictureRequest, 1024 * 1024, 1000,
                                                     LocalNetwork::machine(60)));
    ASSERT_TRUE(waitFor(
        [&] { return std::all_of(five.begin(), five.end(), [](const auto& reader) { return reader->closed(); }); }));
    const QByteArray whole = fileAnswer(picture, "image/jpeg");
    for (const auto& reader : five) {
        EXPECT_TRUE(reader->received() == whole) << reader->received().size() << " bytes of " << whole.size() << ": "
                                                 << reader->received().left(60).toStdString();
    }
    // The readers gave up their places for them, and connected again.
    EXPECT_GT(crowd.connections(), 24 + 5);
}

// A browser across a long link (200 ms each way, as a satellite's or a crowded mobile one's) loads a
// page and then its five pictures at once, keeping the page's connection until they have come,
// while paced readers of many addresses, more than there are places, hold every place and connect
// again as fast as they are closed: every picture comes whole, every time. Its answers are not
// compared before their first acknowledgement could have come back, and the page, whose answer has
// gone, counts against nobody.
TEST_P(SlowClientsTest, ABrowserAcrossALongLinkTakesItsPageAndItsFivePicturesWholeUnderACrowd) {
    // More places than the server takes newcomers at a time, as at a desktop's limit.
    web_->maximumSocketsConnected = 64;
    writeFile(u"webshare/big.jpg"_s, QByteArray(2 * 1024 * 1024, 'p'));
    const QByteArray picture(256 * 1024, 'f');
    writeFile(u"webshare/picture.jpg"_s, picture);
    const FarMachine far(1, 200);
    if (!far.unavailable().isEmpty()) GTEST_SKIP() << far.unavailable().toStdString();
    const quint16 port = web_->listeningPort();
    // Just above the minimum rate, four of each address, a third more than there are places.
    const PacedCrowd crowd(port, kPictureRequest, {.readers = 84, .addresses = 21});
    ASSERT_TRUE(waitFor([&] { return web_->connectedCount() == 64 && crowd.taking() >= 60; }))
        << web_->connectedCount() << " held, " << crowd.taking() << " taking";
    const QByteArray page = fileAnswer("home");
    const QByteArray whole = fileAnswer(picture, "image/jpeg");
    const int before = crowd.connections();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Qt reads no further than the page, so the server's close stays unseen: the page's end is
        // kept open until the pictures have come.
        QTcpSocket pageClient;
        pageClient.setReadBufferSize(page.size());
        QObject::connect(&pageClient, &QTcpSocket::connected, [&] { pageClient.write(kPageRequest); });
        far.inside([&] {
            pageClient.bind(far.there(), 0);
            pageClient.connectToHost(far.here(), port);
        });
        ASSERT_TRUE(waitFor([&] { return pageClient.bytesAvailable() == page.size(); }))
            << pageClient.peek(page.size()).toStdString();
        std::vector<std::unique_ptr<PacedReader>> five;
        far.inside([&] {
            for (int i = 0; i < 5; ++i)
                five.push_back(std::make_unique<PacedReader>(port, "GET /picture.jpg HTTP/1.1\r\nHost: x\r\n\r\n",
                                                             1024 * 1024, 1000, far.there(), far.here()));
        });
        EXPECT_TRUE(waitFor(
            [&] { return std::all_of(five.begin(), five.end(), [](const auto& reader) { return reader->closed(); }); },
            std::chrono::seconds(30)));
        EXPECT_EQ(pageClient.readAll(), page);
        for (const auto& reader : five) {
            EXPECT_TRUE(reader->received() == whole) << reader->received().size() << " bytes of " << whole.size()
                                                     << ": " << reader->received().left(60).toStdString();
        }
    }
    // The readers were closed and came again meanwhile.
    EXPECT_GT(crowd.connections(), before + 15);
}

INSTANTIATE_TEST_SUITE_P(Embedded, SlowClientsTest, ::testing::Values(Backend::Embedded),
                         ambrel::testing::backendParamName);

}  // namespace
}  // namespace ambrel::sharing::test
