// The scripting interface: its requests on a real embedded database, and the same requests sent by
// gdbus over the session bus that ./test.sh starts (dbus-run-session).
#include "app/ShellFixture.h"

#include "app/App.h"
#include "app/Scripting.h"
#include "app/ScriptingService.h"
#include "app/ShellCalls.h"
#include "app/ShellDatabase.h"
#include "core/Init.h"
#include "support/LogCapture.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <stdexcept>

namespace ambrel::app::test {
namespace {

using namespace Qt::StringLiterals;

class ScriptingTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        makeEmbeddedDatabases();
        for (int row = 1; row <= 120; ++row) {
            execute(init::itemsbase, QStringLiteral("insert into items (itemfield0, itemfield1) values (?, ?)"),
                    {QStringLiteral("A%1").arg(row),
                     row == 2 ? QStringLiteral(" C\u00C2BLE \u00C2£5 ") : QStringLiteral("Drill")});
        }
        shellCalls().recordalreadyexists = [](const QString& table, const QString& id, int mode) {
            EXPECT_EQ(mode, 2);
            return table == u"items" && id.startsWith(u'A') && id.mid(1).toInt() <= 120;
        };
    }
    ScriptReply send(const QString& id, const QString& parameter, const QString& eventClass = QStringLiteral("AMBR")) {
        return App::instance().Event_HandleAppleEvent(eventClass, id, parameter);
    }
};

TEST_F(ScriptingTest, QueriesAnswerTheirRowWindow) {
    const QString query = QStringLiteral("select itemfield0, itemfield1 from items order by rowid");
    struct Case {
        QString parameter;
        int first;  // rows expected, counted from 1
        int last;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("ambrelitems|") + query, 1, 100},
        {QStringLiteral("ambrelitems|1|10|") + query, 1, 10},
        {QStringLiteral("ambrelitems|3|3|") + query, 3, 3},
        {QStringLiteral("ambrelitems|1|1|") + query, 1, 100},
        {QStringLiteral("ambrelitems|0|0|") + query, 1, 100},
        {QStringLiteral("ambrelitems|-4|12|") + query, 1, 12},
        {QStringLiteral("AMBRELITEMS|110|200|") + query, 110, 120},
        // Numbers beyond 64 bits are held, not wrapped.
        {QStringLiteral("ambrelitems|-99999999999999999999|2|") + query, 1, 2},
        {QStringLiteral("ambrelitems|119|99999999999999999999|") + query, 119, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter.toStdString());
        const ScriptReply reply = send(QStringLiteral("sqls"), c.parameter);
        EXPECT_TRUE(reply.handled);
        const QStringList lines = reply.reply.split(u'\r', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), c.last - c.first + 1);
        EXPECT_EQ(lines.first().section(u'|', 0, 0), QStringLiteral("A%1").arg(c.first));
        EXPECT_TRUE(reply.reply.endsWith(u'\r'));
    }
    // Values trimmed, then the stray character 194 before "£" removed as a character; the letter of
    // a word stays.
    EXPECT_EQ(send(QStringLiteral("sqls"), QStringLiteral("ambrelitems|2|2|") + query).reply,
              QStringLiteral("A2|C\u00C2BLE £5|\r"));
    EXPECT_EQ(send(QStringLiteral("sqls"), QStringLiteral("ambrelitems|5|3|") + query).reply,
              QStringLiteral("No Records Returned"));
    EXPECT_EQ(send(QStringLiteral("sqls"), QStringLiteral("ambrelitems|select * from items where 1 = 0")).reply,
              QStringLiteral("No Records Returned"));
    const ScriptReply refused = send(QStringLiteral("sqls"), QStringLiteral("ambrelitems|select * from nowhere"));
    EXPECT_TRUE(refused.handled);
    EXPECT_TRUE(refused.reply.contains(QStringLiteral("nowhere"))) << refused.reply.toStdString();
}

TEST_F(ScriptingTest, RequestsOfTheWrongShapeOrDatabaseAreNotServed) {
    struct Case {
        QStringView eventClass, id, parameter;
        bool handled;
        QStringView reply;
    };
    const QStringView syntax = kScriptSyntaxMessage;
    const std::vector<Case> cases = {
        {u"AMBR", u"sqls", u"ambrelitems|1|select 1", true, syntax},
        {u"AMBR", u"sqle", u"ambrelitems|1|2|3|4|select 1", true, syntax},
        {u"AMBR", u"sqls", u"no bars", true, syntax},
        {u"core", u"pdoz", u"no bars", true, u""},
        {u"core", u"pdoz", u"", false, u""},
        {u"AMBR", u"sqls", u"|select 1", false, u""},
        {u"AMBR", u"sqle", u"|delete from items", false, u""},
        {u"AMBR", u"book", u"|x", false, u""},
        // No statement: refused before the database is opened.
        {u"AMBR", u"sqle", u"ambrelitems|", true, sharing::kNoStatementReply},
        {u"AMBR", u"sqls", u"ambrelitems|1|5| \t", true, sharing::kNoStatementReply},
        {u"AMBR", u"book", u"ambrelitems|x", true, u""},
        {u"AMBR", u"what", u"ambrelitems|x", false, u""},
        // Only the program's own databases: no other file, no way to end the program.
        {u"AMBR", u"sqls", u"other|select 1", false, u""},
        {u"AMBR", u"sqls", u"../ambrelitems|select 1", false, u""},
        {u"AMBR", u"sqle", u"/tmp/x|create table t (a)", false, u""},
        // The set-up never makes the despatch database: it is not served.
        {u"AMBR", u"sqls", u"ambreldisp|select 1", false, u""},
        {u"AMBR", u"sqle", u"AMBRELDISP|create table t (a)", false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter.toString().toStdString());
        const ScriptReply reply = send(c.id.toString(), c.parameter.toString(), c.eventClass.toString());
        EXPECT_EQ(reply.handled, c.handled);
        EXPECT_EQ(reply.reply, c.reply);
    }
    EXPECT_FALSE(platform::quitRequested());
}

TEST_F(ScriptingTest, StatementsRunAsSentAndCountOnlyRowsReallyAdded) {
    init::numitems = 120;
    EXPECT_EQ(
        send(QStringLiteral("sqle"), QStringLiteral("ambrelitems|insert into items (itemfield0) values ('A7')")).reply,
        QStringLiteral("Record already exists"));
    EXPECT_EQ(init::numitems, 120);
    EXPECT_EQ(
        send(QStringLiteral("sqle"), QStringLiteral("ambrelitems|insert into items (itemfield0) values ('B1')")).reply,
        QStringLiteral("OK"));
    EXPECT_EQ(init::numitems, 121);
    // The table word in any letter case.
    EXPECT_EQ(
        send(QStringLiteral("sqle"), QStringLiteral("ambrelitems|insert into ITEMS (itemfield0) values ('A8')")).reply,
        QStringLiteral("Record already exists"));
    EXPECT_EQ(
        send(QStringLiteral("sqle"), QStringLiteral("ambrelitems|insert into Items (itemfield0) values ('B3')")).reply,
        QStringLiteral("OK"));
    EXPECT_EQ(init::numitems, 122);
    // A failed insert is answered with the database's words and counts nothing.
    const ScriptReply failed =
        send(QStringLiteral("sqle"), QStringLiteral("ambrelitems|insert into items (nocolumn) values ('B2')"));
    EXPECT_TRUE(failed.handled);
    EXPECT_TRUE(failed.reply.contains(QStringLiteral("nocolumn"))) << failed.reply.toStdString();
    EXPECT_EQ(init::numitems, 122);
    // The caller reads the refusal; nothing of it comes up on the host's screen.
    EXPECT_EQ(responder_.messages(), QStringList());
    EXPECT_EQ(send(QStringLiteral("sqle"),
                   QStringLiteral("ambrelitems|update items set itemfield1 = 'insert' where itemfield0 = 'A1'"))
                  .reply,
              QStringLiteral("OK"));
    EXPECT_EQ(
        send(QStringLiteral("sqls"), QStringLiteral("ambrelitems|select itemfield1 from items where itemfield0 = 'A1'"))
            .reply,
        QStringLiteral("insert|\r"));
    EXPECT_EQ(init::numitems, 122);
}

// A database whose file is gone is the sender's answer: the program goes on and the host's screen
// stays clear (a first start has no files at all).
TEST_F(ScriptingTest, ADatabaseThatCannotBeOpenedIsTheSendersAnswer) {
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("ambrelusers.amb"))));
    for (const QString& id : {u"sqls"_s, u"sqle"_s}) {
        SCOPED_TRACE(id.toStdString());
        const ScriptReply reply = send(id, u"ambrelusers|select * from users"_s);
        EXPECT_TRUE(reply.handled);
        EXPECT_TRUE(reply.reply.startsWith(u"The database ambrelusers couldn't be opened."_s))
            << reply.reply.toStdString();
        // Without a statement nothing is tried: the open does not fail.
        EXPECT_EQ(send(id, u"ambrelusers|"_s).reply, QString::fromUtf16(sharing::kNoStatementReply));
    }
    EXPECT_FALSE(platform::quitRequested());
    EXPECT_EQ(responder_.messages(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("ambrelusers.amb"))));
}

TEST_F(ScriptingTest, ARequestThatFailsOnTheWayIsNotHandledAndItsCauseIsLoggedAndReplied) {
    // A database that fails on the way, as a driver that throws would.
    const auto failing = [](const QString&) -> databaseutils::OpenDatabase {
        throw std::runtime_error("the items table is locked");
    };
    const ambrel::testing::LogCapture log;
    const ScriptReply reply =
        handleAppleEvent(QStringLiteral("AMBR"), QStringLiteral("sqle"),
                         QStringLiteral("ambrelitems|update items set itemfield1 = 'x'"), failing);
    EXPECT_FALSE(reply.handled);
    EXPECT_EQ(reply.reply, u"The request could not be handled.\nthe items table is locked"_s);
    EXPECT_EQ(log.lines(), QStringList{u"Scripting request: the items table is locked"_s});
    EXPECT_EQ(responder_.messages(), QStringList());
}

// A sender's statement reaches no file but the named database: attaching another file and copying
// into one are refused with the database's words, and loading a library is not allowed.
TEST_F(ScriptingTest, StatementsReachNoOtherFile) {
    const QString other = path(QStringLiteral("other.amb"));
    struct Case {
        QString id, statement;
        QString refusal;  // part of the reply
    };
    const std::vector<Case> cases = {
        {u"sqle"_s, u"attach database '"_s + other + u"' as other"_s, u"too many attached databases"_s},
        {u"sqle"_s, u"vacuum into '"_s + other + u"'"_s, u"too many attached databases"_s},
        {u"sqls"_s, u"select load_extension('libm.so.6')"_s, u"not authorized"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement.toStdString());
        const ScriptReply reply = send(c.id, QStringLiteral("ambrelitems|") + c.statement);
        EXPECT_TRUE(reply.handled);
        EXPECT_TRUE(reply.reply.contains(c.refusal)) << reply.reply.toStdString();
        EXPECT_FALSE(QFileInfo::exists(other));
    }
    // The connection still serves its own database.
    EXPECT_EQ(send(u"sqls"_s, u"ambrelitems|select count(*) from items"_s).reply, u"120|\r"_s);
}

// gdbus, as another program on the session bus, against the service registered in this process.
class ScriptingBusTest : public ScriptingTest {
protected:
    QString call(const QStringList& arguments) {
        QProcess gdbus;
        gdbus.start(QStringLiteral("gdbus"),
                    QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                QString::fromLatin1(ScriptingService::kServiceName), QStringLiteral("--object-path"),
                                QString::fromLatin1(ScriptingService::kObjectPath), QStringLiteral("--method"),
                                QStringLiteral("org.ambrel.Scripting.HandleEvent")} +
                        arguments);
        // The service answers from this process's event loop, so it runs while gdbus waits.
        EXPECT_TRUE(testing::waitFor([&] { return gdbus.state() == QProcess::NotRunning; }));
        return QString::fromUtf8(gdbus.readAllStandardOutput()).trimmed() +
               QString::fromUtf8(gdbus.readAllStandardError()).trimmed();
    }
};

TEST_F(ScriptingBusTest, GdbusSendsQueriesAndStatementsOverTheSessionBus) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("gdbus")).isEmpty()) << "gdbus is not installed";
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "no session bus: run under ./test.sh";
    ScriptingService service;
    const platform::Status registered = service.registerOnSessionBus();
    ASSERT_TRUE(registered.ok()) << registered.reason().toStdString();

    EXPECT_EQ(call({QStringLiteral("AMBR"), QStringLiteral("sqls"),
                    QStringLiteral("ambrelitems|1|2|select itemfield0, itemfield1 from items order by rowid")}),
              QStringLiteral("(true, 'A1|Drill|\\rA2|C\u00C2BLE £5|\\r')"));
    EXPECT_EQ(call({QStringLiteral("AMBR"), QStringLiteral("sqle"),
                    QStringLiteral("ambrelitems|insert into items (itemfield0) values ('G1')")}),
              QStringLiteral("(true, 'OK')"));
    EXPECT_EQ(call({QStringLiteral("AMBR"), QStringLiteral("sqls"), QStringLiteral("elsewhere|select 1")}),
              QStringLiteral("(false, '')"));
    // The program is still there and still answers.
    EXPECT_FALSE(platform::quitRequested());
    EXPECT_EQ(call({QStringLiteral("AMBR"), QStringLiteral("sqls"),
                    QStringLiteral("ambrelitems|select count(*) from items")}),
              QStringLiteral("(true, '121|\\r')"));
    QDBusConnection::sessionBus().unregisterService(QString::fromLatin1(ScriptingService::kServiceName));
    QDBusConnection::sessionBus().unregisterObject(QString::fromLatin1(ScriptingService::kObjectPath));
}

}  // namespace
}  // namespace ambrel::app::test
