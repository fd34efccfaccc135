// The gateway on the database server back end, over the socket client.
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/server/ServerPeer.h"
#include "data/server/TcpServerClient.h"
#include "support/QtPrinters.h"

#include "support/AppTest.h"

#include <QHostAddress>
#include <QTcpServer>

namespace {

using namespace Qt::StringLiterals;
using namespace ambrel::databaseutils;
namespace datastore = ambrel::datastore;
namespace init = ambrel::init;
using ambrel::testing::ServerPeer;
using ambrel::testing::told;

// The gateway finds its server through process-wide settings: the back end and host in the
// datastore, the port in the shared client. The resets in SetUp and TearDown keep one test from
// meeting another's connection.
class ServerGatewayTest : public ambrel::testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        TcpServerClient::shared().reset();
        TcpServerClient::shared().setPortForTests(peer_.port());
        datastore::server = ambrel::platform::DatabaseBackend::Server;
        datastore::host = u"127.0.0.1"_s;
    }
    void TearDown() override {
        resetConnections();
        TcpServerClient::shared().reset();
        AppTest::TearDown();
    }

    // Its constructor returns only once the peer listens, so port() is already valid in SetUp; as
    // a member it also outlives the resets in TearDown.
    ServerPeer peer_;
};

TEST_F(ServerGatewayTest, SelectGivesRowsThatTheFieldLookupReadsByName) {
    // The count is looked for first because its request, "ambrelitems:select count(*) from items",
    // holds ":select" as well. Only the update gets past both tests and is refused.
    peer_.setAnswerer([](const QByteArray& request) {
        if (request.contains("count(*)")) return ServerPeer::now("count(*)\r2\rOK\r\n\r\n");
        if (request.contains(":select")) {
            // A CR ends each line. Quotes keep a comma inside a value, and a doubled quote stands
            // for one: "5"" nails" is read as 5" nails.
            return ServerPeer::now(
                "itemfield0,itemfield1,itemfield7\rA1,\"Drill, 18V\",IN\rA2,\"5\"\" nails\",OUT\r"
                "OK\r\n\r\n");
        }
        return ServerPeer::now("Error: no such table: itemz\r\n\r\n");
    });
    OpenDatabase db(init::itemsbase);
    ASSERT_TRUE(db);

    auto records = datasqlselect(*db, u"select itemfield0, itemfield1, itemfield7 from items where itemfield0 like ?"_s,
                                 {u"A'%"_s});
    ASSERT_TRUE(records);
    QStringList seen;
    for (; !records->eof(); records->moveNext()) {
        // The lookup by name ignores case: ItemField7 finds the column that was sent as
        // itemfield7.
        seen << getfield(records, u"itemfield0")->stringValue() + u'|' +
                    getfield(records, u"itemfield1")->stringValue() + u'|' +
                    getfield(records, u"ItemField7")->stringValue();
        // A column that the statement did not select gives an empty result.
        EXPECT_FALSE(getfield(records, u"itemfield2"));
    }
    EXPECT_EQ(seen, (QStringList{u"A1|Drill, 18V|IN"_s, u"A2|5\" nails|OUT"_s}));

    auto count = datasqlselect(*db, u"select count(*) from items"_s);
    ASSERT_TRUE(count);
    EXPECT_EQ(getfield(count, u"count(*)")->integerValue(), 2);

    // The server's refusal of a statement reaches the operator in its own words.
    EXPECT_FALSE(told(datasqlexecute(*db, u"update itemz set itemfield7 = ?"_s, {u"IN"_s})).ok());
    db.close();

    // The bound A'% is written into the statement's text as 'A''%', its quote doubled. Opening and
    // closing the database add no request.
    EXPECT_EQ(peer_.requests(),
              (QList<QByteArray>{"ambrelitems:select itemfield0, itemfield1, itemfield7 from items where itemfield0 "
                                 "like 'A''%'",
                                 "ambrelitems:select count(*) from items",
                                 "ambrelitems:update itemz set itemfield7 = 'IN'"}));
    EXPECT_EQ(peer_.connections(), 1);
    EXPECT_EQ(responder_.messages(), QStringList{u"Error: no such table: itemz"_s});
}

TEST_F(ServerGatewayTest, NoServerListeningIsReportedByTheOpen) {
    // Port 0 has the system pick a free port; once this listener is closed nothing listens there,
    // so a connection to it is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    TcpServerClient::shared().setPortForTests(port);
    closed.close();

    const QString unreachable =
        u" Cannot access Ambrel Server database ambrellog. Please check connection settings and whether Ambrel Server is running.\n127.0.0.1 port %1: Connection refused"_s
            .arg(port);
    struct Row {
        const char* name;
        bool startingUp;
        QStringList messages;
    };
    const Row rows[] = {
        // The client's own message, once, with its cause.
        {"at work", false, {unreachable}},
        {"while starting up", true, {unreachable}},
    };
    // Both rows expect the same single message: the start-up flag must neither suppress nor double
    // it. The clear keeps one row's message out of the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        responder_.clear();
        datastore::startingup = row.startingUp;
        EXPECT_FALSE(told(dbopen(init::logbase)));
        EXPECT_EQ(responder_.messages(), row.messages);
    }
}

}  // namespace
