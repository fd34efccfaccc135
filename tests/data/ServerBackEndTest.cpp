// The database server back end (3): the gateway hands everything to the server client.
#include "data/DataTest.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/ServerClient.h"
#include "data/ServerHandle.h"
#include "data/booking/BookingStep.h"
#include "data/server/ServerPeer.h"
#include "data/server/TcpServerClient.h"
#include "data/upgrade/Setup.h"
#include "platform/MemoryRecordSet.h"

#include <QHostAddress>
#include <QTcpServer>

namespace {

using namespace ambrel::databaseutils;
namespace datastore = ambrel::datastore;
namespace init = ambrel::init;
namespace platform = ambrel::platform;

// A client that reaches its server at once and records each request as "database:statement".
// A query for items answers two rows; every other query, nothing.
class RecordingClient final : public ServerClient {
public:
    // Nothing is contacted here, so the opening cannot fail and a test gets as far as its
    // statements whatever the host is.
    platform::Result<std::shared_ptr<platform::Database>> open(const QString& host, const QString& databaseName,
                                                               const QString& userName,
                                                               const QString& password) override {
        return std::make_shared<ServerHandle>(host, databaseName, userName, password);
    }
    platform::Result<std::unique_ptr<platform::RecordSet>> query(const ServerHandle& handle,
                                                                 const QString& statement) override {
        requests.append(handle.databaseName() + u':' + statement);
        // Probes such as "select * from items where 1 = 0" fail this comparison and are refused,
        // which the set-up takes to mean that the table is not there. The request is logged before
        // the refusal, so refused queries can be checked too.
        if (!statement.startsWith(u"select itemfield0, itemfield1 from items")) {
            return platform::Status::failure(QStringLiteral("Error: no such table"));
        }
        // The second row's itemfield1 is a null string.
        return std::unique_ptr<platform::RecordSet>(std::make_unique<platform::MemoryRecordSet>(
            QStringList{QStringLiteral("itemfield0"), QStringLiteral("itemfield1")},
            QList<QVariantList>{{QStringLiteral("A1"), QStringLiteral("Drill")}, {QStringLiteral("A2"), QString()}}));
    }
    // Every change is taken, so with this client only a query can be refused.
    platform::Status execute(const ServerHandle& handle, const QString& statement) override {
        requests.append(handle.databaseName() + u':' + statement);
        return platform::Status::success();
    }

    QStringList requests;
};

// Points the program's global settings at the server back end before each test. A test that calls
// setServerClient gets the recording client; the others go through the shared TCP client and
// replace the host with the local address.
class ServerBackEndTest : public ambrel::testing::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // This has to be set before a test opens a database, because the back end of the
        // connection is chosen by it.
        datastore::server = platform::DatabaseBackend::Server;
        datastore::host = QStringLiteral("server.example");
    }
    RecordingClient client_;
};

// Without transactions the statements that ran before a failure stay: the operator is not told
// that nothing was written.
TEST_F(ServerBackEndTest, ABookingThatFailsPartWaySaysItMayHaveBeenPartlyWritten) {
    // The client takes each statement but refuses each query other than the one for two columns of
    // items, so the booking cannot run to its end.
    setServerClient(&client_);
    const datastore::BookingOutcome outcome = datastore::bookinout(
        {.direction = datastore::Direction::Out, .itemId = QStringLiteral("A1"), .userId = QStringLiteral("U1")});
    EXPECT_EQ(outcome.result, datastore::BookingResult::Failed);
    ASSERT_FALSE(outcome.status.messages().isEmpty());
    // Only the first line is compared; the cause that follows the line break is left open.
    EXPECT_TRUE(outcome.status.messages().first().startsWith(
        u"The booking of A1 could not be written. It may have been partly written.\n"))
        << outcome.status.messages().first().toStdString();
}

// Runs the whole set-up against a client that refuses each probe, then looks for sample statements
// in the log. The order of the statements is not checked here, only that they were sent and to
// which database.
TEST_F(ServerBackEndTest, SetUpSendsEveryTableToTheServerButNoPictureTable) {
    setServerClient(&client_);
    init::initialsetup = init::SetupState::CreateDatabases;
    datastore::startingup = true;
    EXPECT_TRUE(initialisedatabasesA());
    const QStringList& sent = client_.requests;
    // The server answers no probe with a record set, so every table is sent in full.
    EXPECT_TRUE(sent.contains(
        QStringLiteral("ambrelitems:create table items (itemfield0 varchar(50) NOT NULL, primary key (itemfield0))")));
    // On this back end items is created with its key column alone, and a later column such as
    // itemfield36 comes in a statement of its own. The type differs from the SQL Server dialect as
    // well, which spells this column as text.
    EXPECT_TRUE(
        sent.contains(QStringLiteral("ambrelitems:alter table items add column itemfield36 varchar(1024) NULL")));
    EXPECT_TRUE(sent.contains(QStringLiteral("ambrellog:alter table log add column units integer NULL")));
    EXPECT_TRUE(
        sent.contains(QStringLiteral("ambrellog:create table depositlist (date varchar(10), time varchar(10), "
                                     "userid varchar(50), units money)")));
    // The picture table is still probed, so its absence from the creates below is not for want of
    // reaching that step.
    EXPECT_TRUE(sent.contains(QStringLiteral("ambrelusers:select * from Pictures where 1 = 0")));
    for (const QString& request : sent) {
        // The text has no closing space or bracket, so it also catches the creation of Picturesu
        // and Picturesl.
        EXPECT_FALSE(request.contains(u"create table Pictures")) << request.toStdString();
        // A request is the database name, a colon and the statement, so one that ends in the colon
        // carried no statement.
        EXPECT_FALSE(request.endsWith(u':')) << "an empty statement";
    }
    // The refused probes are an expected answer and must not reach the operator.
    EXPECT_EQ(responder_.messages(), QStringList());
}

TEST_F(ServerBackEndTest, ValuesTravelAsQuotedLiteralsAndFieldsComeFromTheClientsRecordSet) {
    setServerClient(&client_);
    OpenDatabase db(init::itemsbase);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->backend(), platform::DatabaseBackend::Server);

    // Each row gives a statement with its marks and values, and the one request that should come
    // of it once the values are written into the text.
    struct Row {
        const char* name;
        QString statement;
        QVariantList values;
        QString sent;  // empty: nothing is sent
    };
    const QList<Row> rows{
        {"quotes doubled, a question mark in a value stays text",
         QStringLiteral("insert into items (itemfield0, itemfield1) values (?, ?)"),
         {QStringLiteral("O'Neil"), QStringLiteral("what?")},
         QStringLiteral("ambrelitems:insert into items (itemfield0, itemfield1) values ('O''Neil', 'what?')")},
        {"a mark inside quotes is no placeholder",
         QStringLiteral("update items set itemfield1 = '?' where itemfield0 = ?"),
         {QStringLiteral("A1")},
         QStringLiteral("ambrelitems:update items set itemfield1 = '?' where itemfield0 = 'A1'")},
        {"numbers are literals too, a null value is NULL",
         QStringLiteral("update items set itemfield29 = ?, itemfield30 = ? where itemfield0 = ?"),
         {5, QVariant(), QStringLiteral("A1")},
         QStringLiteral("ambrelitems:update items set itemfield29 = '5', itemfield30 = NULL where itemfield0 = 'A1'")},
        {"too many values: nothing is sent",
         QStringLiteral("delete from items where itemfield0 = ?"),
         {QStringLiteral("A1"), QStringLiteral("A2")},
         QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both logs are emptied for each row, as the comparisons below are with the whole log and
        // not with its last entry.
        client_.requests.clear();
        responder_.clear();
        const bool ok = ambrel::testing::told(datasqlexecute(*db, row.statement, row.values)).ok();
        // A row without an expected request must fail before anything reaches the client. With one
        // mark and two values, the delete leaves no request and exactly one message, instead of
        // running with the surplus value dropped.
        EXPECT_EQ(ok, !row.sent.isEmpty());
        EXPECT_EQ(client_.requests, row.sent.isEmpty() ? QStringList() : QStringList{row.sent});
        EXPECT_EQ(responder_.messages().size(), row.sent.isEmpty() ? 1 : 0);
    }

    // Queries have their values written in by the same rule as changes: the percent sign passes
    // through unaltered and still works as a wildcard.
    auto rows2 = datasqlselect(*db, QStringLiteral("select itemfield0, itemfield1 from items where itemfield0 like ?"),
                               {QStringLiteral("A%")});
    EXPECT_EQ(client_.requests.last(),
              QStringLiteral("ambrelitems:select itemfield0, itemfield1 from items where itemfield0 like 'A%'"));
    ASSERT_TRUE(rows2);
    EXPECT_EQ(getfield(rows2, u"itemfield1")->stringValue(), QStringLiteral("Drill"));
    // The client's record set has only itemfield0 and itemfield1, so a third name gives no field.
    EXPECT_FALSE(getfield(rows2, u"itemfield2"));
    EXPECT_FALSE(datasqlselect(*db, QStringLiteral("select * from users")));
    // The copy keeps the handle alive past the close of db, so it can be asked afterwards. Giving
    // a connection back must not close it for others that share it.
    const auto handle = db.shared();  // what the caller held, looked at once given back
    db.close();
    EXPECT_TRUE(handle->isOpen());
}

TEST_F(ServerBackEndTest, WithoutAServerTheOpenAndTheSetUpSayWhy) {
    // A port that nothing listens on.
    quint16 closedPort = 0;
    {
        // Listening without a port number lets the system pick a free one. The number has to be
        // read while the socket listens, and the end of the block closes it, so that a connection
        // to that port is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    // No client is set in this test, so the opening goes through the built-in one and meets a real
    // refusal from the local machine.
    datastore::host = QStringLiteral("127.0.0.1");
    TcpServerClient::shared().setPortForTests(closedPort);
    const QString unreachable = QStringLiteral(
        " Cannot access Ambrel Server database ambrelitems. Please check connection settings and whether Ambrel "
        "Server is running.");
    // Each refusal carries the socket's own words under the system's text.
    const QString refused = unreachable + QStringLiteral("\n127.0.0.1 port %1: Connection refused").arg(closedPort);
    EXPECT_FALSE(ambrel::testing::told(dbopen(init::itemsbase)));
    // The check returns its notes instead of showing them, so they are handed on here to be
    // counted with the message of the failed opening.
    const Presence there = dbdatabaseexists(init::itemsbase);
    platform::tell(there.notes);
    EXPECT_FALSE(there);
    // Each once, with its cause.
    EXPECT_EQ(responder_.messages(), (QStringList{refused, refused}));

    // Creating does nothing on this back end, so the set-up ends at the first database.
    responder_.clear();
    // The set-up is run again from a clean message log, to see what the operator reads when the
    // very first database cannot be reached.
    datastore::startingup = true;
    init::initialsetup = init::SetupState::CreateDatabases;
    EXPECT_FALSE(ambrel::testing::told(initialisedatabasesA()));
    // A failed set-up reports its result to the caller and does not itself ask the program to end.
    EXPECT_FALSE(platform::quitRequested());
    // The cause comes twice ahead of the closing message, and no later database is mentioned,
    // which shows that the set-up stopped at items.
    EXPECT_EQ(responder_.messages(),
              (QStringList{refused, refused, QStringLiteral("Could not create items database table")}));
}

// Covers the same ground as the recording client, but through a real socket, so the wire format is
// checked as well: how a request is written, how rows are split, and how quoted fields are read
// back.
TEST_F(ServerBackEndTest, TheBuiltInClientCarriesTheSetUpAndTheGatewayOverItsSocket) {
    ambrel::testing::ServerPeer peer;
    // The replies are chosen by the text of the request, and the first match wins. The colon in
    // the patterns is the one between the database name and the statement, so they match only at
    // the start of a statement.
    peer.setAnswerer([](const QByteArray& request) {
        // Probes find no table; the items query has two rows; every statement is taken.
        if (request.contains(":select * from ")) return ambrel::testing::ServerPeer::now("ERR no such table\r\n\r\n");
        if (request.contains(":select itemfield0, itemfield1 from items")) {
            // The first line names the columns, a carriage return ends each line, and the OK line
            // closes the rows. The last field is quoted because it holds a comma, and its inner
            // quotes are doubled.
            return ambrel::testing::ServerPeer::now(
                "itemfield0,itemfield1\rA1,Drill\rA2,\"Saw, \"\"big\"\"\"\rOK\r\n\r\n");
        }
        return ambrel::testing::ServerPeer::now("OK\r\n\r\n");
    });
    datastore::host = QStringLiteral("127.0.0.1");
    TcpServerClient::shared().setPortForTests(peer.port());

    init::initialsetup = init::SetupState::CreateDatabases;
    datastore::startingup = true;
    EXPECT_TRUE(initialisedatabasesA());
    // Taken before the next opening, so the list holds the set-up's requests alone.
    const QList<QByteArray> setUp = peer.requests();
    EXPECT_TRUE(
        setUp.contains("ambrelitems:create table items (itemfield0 varchar(50) NOT NULL, primary key (itemfield0))"));
    // Here units is part of the create statement, whereas the log gains its units by an alter
    // statement.
    EXPECT_TRUE(
        setUp.contains("ambrellog:create table curlist (date varchar(10), time varchar(10), seconds varchar(15), "
                       "itemid varchar(50), userid varchar(50), username varchar(90), status varchar(3), "
                       "dispnum varchar(30), units int)"));
    EXPECT_EQ(peer.connections(), 1);  // one socket for every database

    OpenDatabase db(init::itemsbase);
    ASSERT_TRUE(db);
    EXPECT_TRUE(
        datasqlexecute(*db, QStringLiteral("insert into items (itemfield0) values (?)"), {QStringLiteral("O'Neil")})
            .ok());
    EXPECT_EQ(peer.requests().last(), QByteArray("ambrelitems:insert into items (itemfield0) values ('O''Neil')"));
    auto rows = datasqlselect(*db, QStringLiteral("select itemfield0, itemfield1 from items"));
    ASSERT_TRUE(rows);
    // The server sent the name in small letters; fields are found in any letter case over the
    // socket too.
    EXPECT_EQ(getfield(rows, u"ITEMFIELD1")->stringValue(), QStringLiteral("Drill"));
    rows->moveNext();
    // The comma inside the quotes has not split the field, and each doubled quote has become one.
    EXPECT_EQ(rows->idxField(2)->stringValue(), QStringLiteral("Saw, \"big\""));
    rows->moveNext();
    EXPECT_TRUE(rows->eof());
    db.close();
    EXPECT_EQ(responder_.messages(), QStringList());
}

// A statement that the server refuses, or that it does not answer in time, fails as on every
// other back end: the operator reads why, and the caller stops.
TEST_F(ServerBackEndTest, RefusedAndUnansweredStatementsFailWithTheirCause) {
    ambrel::testing::ServerPeer peer;
    // The return type is written out because one branch returns a braced list, from which a lambda
    // cannot deduce its type.
    peer.setAnswerer([](const QByteArray& request) -> ambrel::testing::ServerPeer::Reply {
        if (request.contains("itemz")) return ambrel::testing::ServerPeer::now("Error: no such table: itemz\r\n\r\n");
        // The peer holds this answer back for 500 ms, well beyond the 100 ms that the client is
        // given below.
        if (request.contains("slow")) return {.writes = {{.bytes = "OK\r\n\r\n", .afterMs = 500}}};
        return ambrel::testing::ServerPeer::now("OK\r\n\r\n");
    });
    datastore::host = QStringLiteral("127.0.0.1");
    TcpServerClient::shared().setPortForTests(peer.port());
    TcpServerClient::shared().setAnswerTime(std::chrono::milliseconds(100));
    OpenDatabase db(init::itemsbase);
    ASSERT_TRUE(db);

    struct Row {
        const char* name;
        QString statement;
        QString shown;  // empty: taken
    };
    // The reasons are expected without the line ends that the peer sends after them, and the
    // timeout has a text of the client's own, as no answer came to quote.
    const Row rows[] = {
        {"taken", QStringLiteral("update items set itemfield7 = 'IN'"), QString()},
        {"refused", QStringLiteral("update itemz set itemfield7 = 'IN'"),
         QStringLiteral("Error: no such table: itemz")},
        {"no answer in time", QStringLiteral("update slow set itemfield7 = 'IN'"),
         QStringLiteral("The database server did not answer in time.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        responder_.clear();
        const platform::Status done = ambrel::testing::told(datasqlexecute(*db, row.statement));
        EXPECT_EQ(done.ok(), row.shown.isEmpty());
        EXPECT_EQ(done.reason(), row.shown);
        // The operator reads the same text that the status carries, once, and nothing at all for a
        // statement that was taken.
        EXPECT_EQ(responder_.messages(), row.shown.isEmpty() ? QStringList() : QStringList{row.shown});
    }
    // A refused query leaves its reason on the connection, as the other back ends do.
    EXPECT_FALSE(datasqlselect(*db, QStringLiteral("select * from itemz")));
    EXPECT_TRUE(db->error());
    EXPECT_EQ(db->errorMessage(), QStringLiteral("Error: no such table: itemz"));
    db.close();
}

}  // namespace
