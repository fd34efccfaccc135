/*
 * Checks the socket client against a scripted peer, and with it the wire format: a request is the
 * database's name, a colon and the statement, and an answer ends with CR LF CR LF. Each test
 * scripts the greeting or the answers, opens through the shared client, and compares the outcome
 * with what the peer received, how many connections it counted, what the operator was told and
 * what the rows file holds. The client's answer time is cut to 200 ms, so scripted pauses must
 * stay clearly below or above it.
 */
#include "data/server/ServerPeer.h"
#include "data/server/TcpServerClient.h"

#include "support/AppTest.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>

namespace {

using namespace Qt::StringLiterals;
using ambrel::databaseutils::ServerRecordSet;
using ambrel::databaseutils::ServerTarget;
using ambrel::databaseutils::TcpServerClient;
using ambrel::testing::ServerPeer;

// The system's text, with the cause on the line below it.
QString refusal(const QString& database, const QString& cause) {
    return u" Cannot access Ambrel Server database "_s + database +
           u". Please check connection settings and whether Ambrel Server is running.\n"_s + cause;
}

QList<QStringList> allRows(ServerRecordSet records) {
    QList<QStringList> rows;
    for (; !records.eof(); records.moveNext()) {
        QStringList row;
        for (int i = 1; i <= records.fieldCount(); ++i) row << records.idxField(i).value_or(u"<none>"_s);
        rows << row;
    }
    return rows;
}

// The last value is quoted for its comma and its doubled quotes, and reads as Saw, "big".
const QByteArray itemsAnswer = "itemfield0,itemfield1\rA1,Drill\rA2,\"Saw, \"\"big\"\"\"\rOK\r\n\r\n";

constexpr std::chrono::milliseconds kAnswerTime{200};
// Three times the answer time, so that a slow machine does not turn a late write into a timely
// one.
constexpr int kLate = 600;  // a write this long after the request misses the answer time

// Each test has its own peer but shares the process's one client, which is therefore reset before
// and after it.
class ServerClientTest : public ambrel::testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        restart();
    }
    // A fresh client on the peer's port, whose waits are short: the peer's late writes come well
    // after them.
    void restart() {
        client().reset();
        client().setPortForTests(peer_.port());
        client().setAnswerTime(kAnswerTime);
    }
    void TearDown() override {
        client().reset();
        AppTest::TearDown();
    }

    static TcpServerClient& client() { return TcpServerClient::shared(); }
    static ServerTarget target(const QString& database = u"ambrelitems"_s) {
        return {.host = u"127.0.0.1"_s, .databaseName = database};
    }
    bool open(const QString& database = u"ambrelitems"_s) {
        return ambrel::testing::told(client().open(target(database))).ok();
    }
    QByteArray tempcount() const { return readFile(u"tempcount.txt"_s); }
    bool tempcountExists() const { return QFile::exists(path(u"tempcount.txt"_s)); }

    // Answers every query with this answer and every other request with the end mark alone.
    void answerQueriesWith(const QByteArray& answer) {
        // The answer is captured by value, since the answerer runs later, in the peer's thread.
        // ":select" matches the colon after the database's name and a lower-case select right
        // behind it; "SELECT" would get the bare OK.
        peer_.setAnswerer([answer](const QByteArray& request) {
            return request.contains(":select") ? ServerPeer::now(answer) : ServerPeer::now("OK\r\n\r\n");
        });
    }

    ServerPeer peer_;
};

TEST_F(ServerClientTest, GreetingDecidesWhetherTheOpenSucceeds) {
    const QString late = u"The database server did not answer in time."_s;
    struct Row {
        const char* name;
        ServerPeer::Reply greeting;
        QString refused;  // the cause shown; empty: accepted
    };
    // An accepted greeting begins with OK and has its end mark within the answer time. The one
    // sent byte by byte takes 11 pauses of 5 ms, about 55 ms in all, well inside the 200. A
    // greeting with no end mark is waited for until the time is up, though it begins with OK.
    const Row rows[] = {
        {"OK greeting", ServerPeer::now("OK Ambrel Server 2\r\n\r\n"), {}},
        // Judged on the whole greeting, not on its last read.
        {"greeting in two writes", {.writes = {{.bytes = "OK ready"}, {.bytes = "\r\n\r\n", .afterMs = 50}}}, {}},
        {"greeting in many writes", ServerPeer::inChunks("OK ready\r\n\r\n", 1, 5), {}},
        {"wrong greeting", ServerPeer::now("NO access\r\n\r\n"),
         u"The database server refused the connection: NO access"_s},
        {"greeting without its end mark", ServerPeer::now("OK ready"), late},
        {"late greeting", {.writes = {{.bytes = "OK\r\n\r\n", .afterMs = kLate}}}, late},
        {"silent server", {}, late},
        {"server hangs up", {.hangUp = true}, u"The database server closed the connection."_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without a fresh client, the open after an accepted greeting would share the existing
        // socket and never meet this row's greeting.
        restart();
        responder_.clear();
        // The peer reads its greeting when it accepts a connection, so it must be set before the
        // open.
        peer_.setGreeting(row.greeting);

        EXPECT_EQ(open(u"ambrelusers"_s), row.refused.isEmpty());
        EXPECT_EQ(client().connected(), row.refused.isEmpty());
        EXPECT_EQ(responder_.messages(),
                  row.refused.isEmpty() ? QStringList() : QStringList{refusal(u"ambrelusers"_s, row.refused)});
    }
    // The log-on sends nothing: no request reached the server.
    EXPECT_TRUE(peer_.requests().isEmpty());
}

TEST_F(ServerClientTest, NoServerListeningGivesUpSoonWithTheMessage) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    client().setPortForTests(port);
    // The port is read before the close; afterwards nothing listens on it and the system refuses
    // the connection.
    closed.close();

    EXPECT_FALSE(open());
    EXPECT_EQ(responder_.messages(),
              QStringList{refusal(u"ambrelitems"_s, u"127.0.0.1 port %1: Connection refused"_s.arg(port))});
    EXPECT_FALSE(client().connected());
}

TEST_F(ServerClientTest, LaterOpensShareTheSocketWithoutTraffic) {
    ASSERT_TRUE(open());
    // Another database on the same host needs no new connection and no request, because each
    // statement carries its database's name.
    ASSERT_TRUE(open(u"ambrellog"_s));
    EXPECT_EQ(peer_.connections(), 1);
    EXPECT_TRUE(peer_.requests().isEmpty());

    // Another host is another server: the shared socket is not reused for it.
    ASSERT_TRUE(client().open({.host = u"localhost"_s, .databaseName = u"ambrellog"_s}));
    EXPECT_EQ(peer_.connections(), 2);
}

TEST_F(ServerClientTest, QueryWithRowsGivesARecordSetAndTheRowsFile) {
    answerQueriesWith(itemsAnswer);
    ASSERT_TRUE(open());
    const auto records =
        client().select(target(), u"select itemfield0, itemfield1 from items where itemfield7 = 'IN'"_s);
    ASSERT_TRUE(records);
    EXPECT_EQ(peer_.requests(),
              QList<QByteArray>{"ambrelitems:select itemfield0, itemfield1 from items where itemfield7 = 'IN'"});
    EXPECT_EQ(records->fieldNames(), (QStringList{u"itemfield0"_s, u"itemfield1"_s}));
    EXPECT_EQ(allRows(*records), (QList<QStringList>{{u"A1"_s, u"Drill"_s}, {u"A2"_s, u"Saw, \"big\""_s}}));
    // Still the first row, although allRows has read to the end: it moved its own copy.
    EXPECT_EQ(records->field(u"itemfield1"), u"Drill"_s);
    EXPECT_EQ(client().fnames(), (QStringList{u"itemfield0"_s, u"itemfield1"_s}));
    // The file gets the rows as they were sent, quotes included and each with its CR, but neither
    // the line of names nor the OK and end mark.
    EXPECT_EQ(tempcount(), QByteArray("A1,Drill\rA2,\"Saw, \"\"big\"\"\"\r"));
    EXPECT_TRUE(responder_.messages().isEmpty());
}

TEST_F(ServerClientTest, QueryWithNoRows) {
    answerQueriesWith("itemfield0,itemfield1\rOK\r\n\r\n");
    ASSERT_TRUE(open());
    const auto records = client().select(target(), u"select * from items"_s);
    // No rows is a success: the set is at its end at once and its fields give no value, yet the
    // column names are known.
    ASSERT_TRUE(records);
    EXPECT_TRUE(records->eof());
    EXPECT_EQ(records->field(u"itemfield0"), std::nullopt);
    EXPECT_EQ(client().fnames(), (QStringList{u"itemfield0"_s, u"itemfield1"_s}));
    // Even without rows the file is written, and holds a lone CR.
    EXPECT_EQ(tempcount(), QByteArray("\r"));
}

TEST_F(ServerClientTest, CountAnswerGoesWholeToTheFileAndKeepsTheFieldNames) {
    const QByteArray count = "count(*)\r42\rOK\r\n\r\n";
    peer_.setAnswerer([count](const QByteArray& request) {
        // The match is on upper-case COUNT(*), so the plain select that comes first gets the
        // items.
        return ServerPeer::now(request.contains("COUNT(*)") ? count : itemsAnswer);
    });
    ASSERT_TRUE(open());
    // Puts two field names in place, which the count after it must not replace.
    ASSERT_TRUE(client().select(target(), u"select itemfield0, itemfield1 from items"_s));

    const auto records = client().select(target(), u"SELECT COUNT(*) FROM items"_s);
    ASSERT_TRUE(records);
    EXPECT_EQ(records->idxField(1), u"42"_s);
    // The record set knows the count's own column, while fnames() still gives those of the select
    // before it.
    EXPECT_EQ(records->field(u"count(*)"), u"42"_s);
    // Unlike the rows of a select, a count's answer is kept whole: name, value, OK and end mark.
    EXPECT_EQ(tempcount(), count);
    EXPECT_EQ(client().fnames(), (QStringList{u"itemfield0"_s, u"itemfield1"_s}));
}

TEST_F(ServerClientTest, RefusedQueriesGiveTheServersWordsAndTouchNothing) {
    struct Row {
        const char* name;
        QByteArray answer;
        QString statement;
        QString refused;  // the reason; empty: taken
    };
    // The second answer has names and a row but no OK before its end mark, so it is refused, and
    // the reason is its whole text without that mark.
    const Row rows[] = {
        {"server's error", "Error: no such table: itemz\r\n\r\n", u"select * from itemz"_s,
         u"Error: no such table: itemz"_s},
        {"answer without OK", "a,b\r1,2\r\n\r\n", u"select a, b from items"_s, u"a,b\r1,2"_s},
        // Neither a select nor a count: taken, but the names and the file are left alone.
        {"other statement", "x\r1\rOK\r\n\r\n", u"pragma user_version"_s, {}},
    };
    // A good select first, so that there are field names and a file for the refused ones to leave
    // untouched.
    answerQueriesWith(itemsAnswer);
    ASSERT_TRUE(open());
    ASSERT_TRUE(client().select(target(), u"select itemfield0, itemfield1 from items"_s));
    const QByteArray fileBefore = tempcount();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        peer_.setAnswerer([answer = row.answer](const QByteArray&) { return ServerPeer::now(answer); });
        const auto records = client().select(target(), row.statement);
        EXPECT_EQ(records.ok(), row.refused.isEmpty());
        EXPECT_EQ(records.reason(), row.refused);
        EXPECT_EQ(client().fnames(), (QStringList{u"itemfield0"_s, u"itemfield1"_s}));
        EXPECT_EQ(tempcount(), fileBefore);
        // The server did answer, so the connection is kept; the single connection counted after
        // the loop confirms that no row opened another.
        EXPECT_TRUE(client().connected());
    }
    EXPECT_EQ(peer_.connections(), 1);
    EXPECT_TRUE(responder_.messages().isEmpty());
}

TEST_F(ServerClientTest, StatementsAreSentAndAnErrorAnswerRefusesThem) {
    peer_.setAnswerer([](const QByteArray& request) {
        // "Done." has no OK and is still taken: a statement, unlike a query, does not need one,
        // and is refused here by the answer that begins with Error.
        return ServerPeer::now(request.contains("itemz") ? "Error: no such table\r\n\r\n" : "Done.\r\n\r\n");
    });
    ASSERT_TRUE(open());
    EXPECT_TRUE(client().execute(target(u"ambrellog"_s), u"delete from curlist where userid = 'U1'"_s).ok());
    const ambrel::platform::Status refused = client().execute(target(), u"update itemz set itemfield7 = 'IN'"_s);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.reason(), u"Error: no such table"_s);
    EXPECT_TRUE(client().connected()) << "a refusal is an answer: the link stays";
    EXPECT_EQ(peer_.requests(), (QList<QByteArray>{"ambrellog:delete from curlist where userid = 'U1'",
                                                   "ambrelitems:update itemz set itemfield7 = 'IN'"}));
    EXPECT_TRUE(responder_.messages().isEmpty());
    // Statements other than queries do not write the rows file.
    EXPECT_FALSE(tempcountExists());
}

TEST_F(ServerClientTest, AnswersSplitOverManyWritesAreGathered) {
    // Chunks of 3 bytes: some reads end inside "OK" and the end mark, one right after a quoted
    // value's own CR LF CR LF.
    const QByteArray query = "a,b\r\"1\r\n\r\n\",\"x,\"\"y\"\"\"\rOK\r\n\r\n";
    peer_.setAnswerer([query](const QByteArray& request) {
        return request.contains(":select") ? ServerPeer::inChunks(query, 3, 5)
                                           : ServerPeer::inChunks("Done.\r\n\r\n", 2, 5);
    });
    ASSERT_TRUE(open());
    const auto records = client().select(target(), u"select a, b from t"_s);
    ASSERT_TRUE(records);
    EXPECT_EQ(allRows(*records), (QList<QStringList>{{u"1\r\n\r\n"_s, u"x,\"y\""_s}}));
    EXPECT_TRUE(client().execute(target(), u"delete from t"_s).ok());
    // Still one connection: nothing timed out.
    EXPECT_EQ(peer_.connections(), 1);
}

TEST_F(ServerClientTest, LateAnswerIsNeverTakenForTheNextOne) {
    // The peer answers the requests of one connection in turn, as a server does: on a kept
    // connection the late answer would come before the next request's own.
    peer_.setAnswerer([](const QByteArray& request) -> ServerPeer::Reply {
        // Sent 600 ms after the request, when the client stopped waiting at 200.
        if (request.contains("slow")) return {.writes = {{.bytes = "late\rSTALE\rOK\r\n\r\n", .afterMs = kLate}}};
        return ServerPeer::now("name\rFRESH\rOK\r\n\r\n");
    });
    ASSERT_TRUE(open());
    const auto slow = client().select(target(), u"select slow"_s);
    EXPECT_FALSE(slow.ok());
    EXPECT_EQ(slow.reason(), u"The database server did not answer in time."_s);
    // Giving up on an answer also drops the connection; on a kept one, STALE would be read as the
    // answer to the next select.
    EXPECT_FALSE(client().connected());
    EXPECT_FALSE(tempcountExists());

    // No open in between: the select connects and is greeted by itself, which makes the second
    // connection.
    const auto records = client().select(target(), u"select name"_s);
    ASSERT_TRUE(records);
    EXPECT_EQ(allRows(*records), (QList<QStringList>{{u"FRESH"_s}}));
    EXPECT_EQ(peer_.connections(), 2);
    EXPECT_TRUE(responder_.messages().isEmpty());
}

// In each row the open makes one connection, which is lost during or after the first statement,
// and the second statement must make another without being asked to.
TEST_F(ServerClientTest, LostLinkIsGreetedAgainOnTheNextUse) {
    struct Row {
        const char* name;
        ServerPeer::Reply firstAnswer;
        bool firstAnswered;
    };
    // The second answer stops before its end mark, so the statement fails although bytes arrived;
    // the third is complete and succeeds, and the loss shows only at the next use.
    const Row rows[] = {
        {"silent server", {}, false},
        {"hangs up in the middle of an answer", {.writes = {{.bytes = "a\r1\r"}}, .hangUp = true}, false},
        // The link went away between two requests: the next request goes on a new connection.
        {"hangs up after its answer", {.writes = {{.bytes = "OK\r\n\r\n"}}, .hangUp = true}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        restart();
        // The peer counts over all rows, so each row is measured from where it began.
        const int connectionsBefore = peer_.connections();
        peer_.setAnswerer([first = row.firstAnswer](const QByteArray& request) {
            return request.contains("first") ? first : ServerPeer::now("OK\r\n\r\n");
        });
        ASSERT_TRUE(open());
        EXPECT_EQ(client().execute(target(), u"update first"_s).ok(), row.firstAnswered);
        // A hang-up after the answer has reached the client before its next use.
        if (row.firstAnswered) {
            // Without this wait the second statement could be written before the hang-up arrives,
            // and the test would depend on timing.
            ASSERT_TRUE(peer_.waitForHangUpAtClient());
        }
        EXPECT_TRUE(client().execute(target(), u"update second"_s).ok());
        // One connection from the open and one from the second statement.
        EXPECT_EQ(peer_.connections() - connectionsBefore, 2);
        EXPECT_EQ(peer_.requests().last(), QByteArray("ambrelitems:update second"));
    }
    EXPECT_TRUE(responder_.messages().isEmpty());
}

TEST_F(ServerClientTest, NoLimitOnTheNumberOfFieldNames) {
    QStringList names;
    QStringList values;
    // The names run from field0 to field44. By name, field44 gives v44; by number, counted from 1,
    // field 40 is field39 and gives v39.
    for (int i = 0; i < 45; ++i) {
        names << u"field%1"_s.arg(i);
        values << u"v%1"_s.arg(i);
    }
    answerQueriesWith(names.join(u',').toUtf8() + '\r' + values.join(u',').toUtf8() + "\rOK\r\n\r\n");
    ASSERT_TRUE(open());
    const auto records = client().select(target(), u"select * from wide"_s);
    ASSERT_TRUE(records);
    EXPECT_EQ(client().fnames(), names);
    EXPECT_EQ(records->field(u"field44"), u"v44"_s);
    EXPECT_EQ(records->idxField(40), u"v39"_s);
}

}  // namespace
