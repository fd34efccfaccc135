// The IP share over a raw socket on the real back ends: every request form, row windows, the fixed
// replies, names that are not the program's databases, and record counts that follow what was done.
#include "sharing/SharingFixture.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/TestDatabases.h"
#include "support/LogCapture.h"
#include "support/WaitFor.h"

#include <QDir>

namespace ambrel::sharing::test {
namespace {

using ambrel::testing::Backend;
using ambrel::testing::execute;
using namespace Qt::StringLiterals;

class ShareServiceTest : public SharingFixture {
protected:
    QByteArray ask(const QString& line) { return share(line.toUtf8() + "\r\n"); }
    QByteArray items() const { return init::itemsbase.toUtf8(); }

    // Rows R001 to R250, listed in order by the query `ranked`.
    void addRanked() {
        for (int i = 1; i <= 250; ++i) addItem(u"R%1"_s.arg(i, 3, 10, QChar(u'0')));
    }
    static QByteArray ranked(int first, int last) {
        QByteArray rows;
        for (int i = first; i <= last; ++i) rows += "R" + QByteArray::number(i).rightJustified(3, '0') + "|\r";
        return rows;
    }
};

TEST_P(ShareServiceTest, QueriesAnswerTheirRowsInTheWindowAsked) {
    execute(init::itemsbase, u"insert into items (itemfield0, itemfield1) values (?, ?)"_s, {u"A"_s, u"  spaced  "_s});
    execute(init::itemsbase, u"insert into items (itemfield0, itemfield1) values (?, ?)"_s,
            {u"B"_s, u"\u00C2\u00A3 5"_s});  // a stray character 194 before a pound sign
    execute(init::itemsbase, u"insert into items (itemfield0, itemfield1) values (?, ?)"_s, {u"C"_s, u"x|y"_s});
    execute(init::itemsbase, u"insert into items (itemfield0, itemfield1) values (?, ?)"_s,
            {u"CA"_s, u"C\u00C2BLE"_s});  // a letter of a word, kept
    addRanked();
    const QString db = init::itemsbase;
    const QString ids = u"select itemfield0 from items where itemfield0 like 'R%' order by itemfield0"_s;
    struct Row {
        const char* name;
        QString request;
        QByteArray reply;
    };
    const Row table[] = {
        {"two columns of three rows, trimmed, 194 removed as a character",
         db + u"|select itemfield0, itemfield1 from items where itemfield0 < 'D' order by itemfield0"_s,
         "A|spaced|\rB|\u00A3 5|\rC|x|y|\rCA|C\u00C2BLE|\r"},
        {"the short form answers the first hundred", db + u'|' + ids, ranked(1, 100)},
        {"101 to 200", db + u"|101|200|"_s + ids, ranked(101, 200)},
        {"0 and 0 are 1 to 100", db + u"|0|0|"_s + ids, ranked(1, 100)},
        {"5 and 1 are 5 to 100", db + u"|5|1|"_s + ids, ranked(5, 100)},
        {"5 and 3 hold no row", db + u"|5|3|"_s + ids, "No Records Returned"},
        {"bounds that are no numbers are 1 to 100", db + u"|a|b|"_s + ids, ranked(1, 100)},
        {"past the last row", db + u"|249|400|"_s + ids, ranked(249, 250)},
        {"a window of a statement ended by a semicolon", db + u"|101|102|"_s + ids + u";"_s, ranked(101, 102)},
        {"no matching row", db + u"|select itemfield0 from items where itemfield0 = 'none'"_s, "No Records Returned"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ask(row.request), row.reply);
    }
    // The back end's own words for a query it refuses.
    const QByteArray refused = ask(db + u"|select nothing from nowhere"_s);
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_NE(refused, QByteArray("No Records Returned"));
}

TEST_P(ShareServiceTest, RequestsOfTheWrongShapeOrForOtherDatabasesGetTheFixedReplies) {
    const QString db = init::itemsbase;
    const QByteArray syntax = "|nvalid Syntax   database|startrec|endrec|sql";
    struct Row {
        const char* name;
        QString request;
        QByteArray reply;
    };
    const Row table[] = {
        {"one field (a browser's request line)", u"GET / HTTP/1.1"_s, syntax},
        {"three fields", db + u"|1|select 1"_s, syntax},
        {"five fields", db + u"|1|2|3|select 1"_s, syntax},
        {"a bar inside the statement", db + u"|select itemfield0 from items where itemfield1 = '|'"_s, syntax},
        {"a browser", u"GET /x|y"_s,
         "Invalid Command, if you are using a web browser to access this interface it will not work."},
        {"an empty name", u"|select 1"_s, "Invalid Command"},
        {"another database", u"mysql|select 1"_s, "Invalid Command"},
        {"a path", u"../../etc/passwd|select 1"_s, "Invalid Command"},
        {"a new file's name", u"/tmp/ambrel-share-made|create table t (a text)"_s, "Invalid Command"},
        {"no statement", db + u"|"_s, "No SQL statement was sent"},
        {"a window of white space", db + u"|1|5|  "_s, "No SQL statement was sent"},
    };
    const QStringList files = QDir(datastore::datalocation).entryList(QDir::Files);
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ask(row.request), row.reply);
    }
    EXPECT_FALSE(QFileInfo::exists(u"/tmp/ambrel-share-made"_s));
    EXPECT_EQ(QDir(datastore::datalocation).entryList(QDir::Files), files);

    // Two requests sent at once are one request with too many fields; a line ended by LF alone
    // waits for its CR LF.
    EXPECT_EQ(share((db + u"|select 1\r\n"_s + db + u"|select 1\r\n"_s).toUtf8()), syntax);
    addItem(u"A"_s);
    EXPECT_EQ(exchange(share_->listeningPort(),
                       {(db + u"|select itemfield0 from items where itemfield0 = 'A'\n"_s).toUtf8(), "\r\n"}),
              "A|\r");
}

TEST_P(ShareServiceTest, StatementsAnswerOkOrTheRefusalAndTheCountsFollowThem) {
    const QString db = init::itemsbase;
    addItem(u"A"_s);
    init::numitems = 1;
    struct Row {
        const char* name;
        QString statement;
        QByteArray reply;
        int count;
    };
    const Row table[] = {
        {"a new item", u"insert into items (itemfield0) values ('N1')"_s, "OK", 2},
        {"an item that exists", u"insert into items (itemfield0) values ('A')"_s, "Record already exists", 2},
        {"a change", u"update items set itemfield1 = 'x' where itemfield0 = 'A'"_s, "OK", 2},
        {"a delete", u"delete from items where itemfield0 = 'A'"_s, "OK", 1},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ask(db + u'|' + row.statement), row.reply);
        EXPECT_EQ(init::numitems, row.count);
    }
    // A refused statement counts nothing and its words go back to the sender, not to the host.
    const QByteArray refused = ask(db + u"|insert into items (nosuchcolumn) values ('N2')"_s);
    EXPECT_NE(refused, QByteArray("OK"));
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_EQ(init::numitems, 1);
    EXPECT_EQ(rows(db, u"select itemfield0 from items"_s), QList<QStringList>{{u"N1"_s}});
    EXPECT_TRUE(responder_.messages().isEmpty());
}

// The embedded files run one statement at a time: a request of two runs neither, and its reply
// says why, not SQLite's "not an error" (what its last call, which went well, left behind).
// (MariaDB's client runs both.)
TEST_P(ShareServiceTest, ARequestOfTwoStatementsSaysWhatBecameOfIt) {
    const QString db = init::itemsbase;
    addItem(u"A"_s);
    for (const QString& statements :
         {u"select itemfield0 from items; select 1"_s, u"delete from items; delete from items"_s}) {
        SCOPED_TRACE(statements.toStdString());
        const QByteArray reply = ask(db + u'|' + statements);
        EXPECT_FALSE(reply.isEmpty());
        EXPECT_FALSE(reply.contains("not an error")) << reply.toStdString();
        if (backend() == Backend::Embedded) {
            EXPECT_EQ(reply, "Unable to execute multiple statements at a time");
        }
    }
    if (backend() == Backend::Embedded) {
        EXPECT_EQ(rows(db, u"select itemfield0 from items"_s), QList<QStringList>{{u"A"_s}});
    }
}

// A statement longer than the share takes is told so with the cap, whether its line end came or not,
// and the refusals are counted in the log: the first at once, the rest of the period in one line.
// One within the cap is answered.
TEST_P(ShareServiceTest, AStatementLongerThanTheShareTakesIsToldSoAndCounted) {
    if (backend() != Backend::Embedded) GTEST_SKIP() << "the share reads every request alike";
    share_->lineMilliseconds = 1000;
    const QByteArray tooLong = "The statement is longer than the IP share takes (1 MB at most)";
    const QByteArray text(1024 * 1024, 'x');
    const ambrel::testing::LogCapture log;
    struct Row {
        const char* name;
        QByteArray request;
        QByteArray reply;
    };
    const Row table[] = {
        {"500 KB", items() + "|select '" + text.first(500 * 1024) + "'\r\n", text.first(500 * 1024) + "|\r"},
        {"over 1 MB with its line end", items() + "|select '" + text + "'\r\n", tooLong},
        {"over 1 MB without a line end", items() + "|select '" + text + "'", tooLong},
        {"1 MB of line", text + "\r\n", "|nvalid Syntax   database|startrec|endrec|sql"},
        {"a byte more", text + "x\r\n", tooLong},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(share(row.request), row.reply);
    }
    const QString port = QString::number(share_->listeningPort());
    EXPECT_TRUE(ambrel::testing::waitFor([&] { return log.lines().filter(u"Port "_s).size() == 2; }));
    EXPECT_EQ(log.lines().filter(u"Port "_s),
              (QStringList{u"Port %1: refused 1 request longer than it takes"_s.arg(port),
                           u"Port %1: refused 2 requests longer than it takes"_s.arg(port)}));
}

INSTANTIATE_TEST_SUITE_P(Backends, ShareServiceTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         ambrel::testing::backendParamName);

}  // namespace
}  // namespace ambrel::sharing::test
