// A record saved, added or deleted from its page whose commit the connection to the server drops:
// after the server applied it, before it reached the server, and with the server away until the
// next attempt. What the desk says is what the server holds, and the next attempt is no clash with
// what the first one wrote. A save or an add held up past the wait changes nothing and is told so.
#include "ui/records/RecordPageTest.h"

#include "core/Init.h"
#include "data/ConnectionPool.h"
#include "data/Connections.h"
#include "data/TestDatabases.h"
#include "data/records/RecordStore.h"
#include "desk/RecordDesk.h"
#include "platform/widgets/PagePanel.h"
#include "support/DroppingRelay.h"
#include "support/TestServices.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;
using ambrel::testing::Backend;
using ambrel::testing::DroppingRelay;
using ambrel::testing::execute;
using Drop = DroppingRelay::Drop;

// The items table held for reading by another client on a connection of its own, in a thread of
// its own, while the object lives.
class ReadLockedItems {
public:
    explicit ReadLockedItems(const QString& database) {
        std::promise<QString> holding;
        held_ = holding.get_future();
        thread_ = std::thread([this, database, holding = std::move(holding)]() mutable {
            const QString name = u"read-locked-items"_s;
            {
                const ambrel::testing::MysqlServer server = ambrel::testing::mysqlServer();
                QSqlDatabase db = QSqlDatabase::addDatabase(u"QMYSQL"_s, name);
                db.setHostName(server.host);
                db.setPort(server.port);
                db.setUserName(server.user);
                db.setPassword(server.password);
                db.setDatabaseName(database);
                QSqlQuery query(db);
                const bool held = db.open() && query.exec(u"lock tables items read"_s);
                holding.set_value(held ? QString() : db.lastError().text() + query.lastError().text());
                letGo_.get_future().wait();
                query.exec(u"unlock tables"_s);
                query = QSqlQuery();
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
    }
    ~ReadLockedItems() {
        letGo_.set_value();
        thread_.join();
    }
    ReadLockedItems(const ReadLockedItems&) = delete;
    ReadLockedItems& operator=(const ReadLockedItems&) = delete;

    QString waitUntilHeld() { return held_.get(); }

private:
    std::future<QString> held_;
    std::promise<void> letGo_;
    std::thread thread_;
};

class RecordLostAnswerTest : public ambrel::testing::RecordPageTest {
protected:
    void SetUp() override {
        RecordPageTest::SetUp();
        if (HasFatalFailure()) return;
        const ambrel::testing::MysqlServer server = ambrel::testing::mysqlServer();
        relay_ = std::make_unique<DroppingRelay>(server.host, server.port);
        routeThrough(*relay_);
        window().TabPanel1().setValue(ui::MainWindow::ItemPage);
    }
    void TearDown() override {
        databaseutils::resetConnections();
        relay_.reset();
        RecordPageTest::TearDown();
    }
    // A save, an added record and a deletion of the item A1, from the row that each starts from.
    struct Writer {
        const char* name;
        std::function<void()> prepare;  // the row before, and the page
        std::function<void()> act;
        QString record;                 // "The item A1"
        QString done;                   // "saved"
        std::optional<QString> before;  // the description as stored; nothing for no row
        std::optional<QString> after;
    };
    std::vector<Writer> writers() {
        return {
            {"a save",
             [this] {
                 insert(u"items"_s, u"A1"_s, {{1, u"Saw"_s}});
                 desk::dbitemgoto(u"A1"_s, u"items", 0);
                 type("Itemfield", 1, u"Big saw"_s);
             },
             [] { desk::dbupdate(u"items"); }, u"The Item A1"_s, u"saved"_s, u"Saw"_s, u"Big saw"_s},
            {"an added record",
             [this] {
                 type("Itemfield", 0, u"A1"_s);
                 type("Itemfield", 1, u"Drill"_s);
             },
             [] { desk::dbaddrecord(u"items"); }, u"The Item A1"_s, u"added"_s, std::nullopt, u"Drill"_s},
            {"a deletion",
             [this] {
                 insert(u"items"_s, u"A1"_s, {{1, u"Saw"_s}});
             },
             [] { desk::dbdelete(u"A1"_s, u"items", 0); }, u"The Item A1"_s, u"deleted"_s, u"Saw"_s, std::nullopt},
        };
    }

    std::unique_ptr<DroppingRelay> relay_;
};

TEST_P(RecordLostAnswerTest, WhatTheDeskSaysIsWhatTheRowHoldsAndTheNextAttemptIsNoClash) {
    const QString lost = u"the connection to the database was lost before the database answered."_s;
    struct Case {
        const char* name;
        Drop drop;
        bool serverAway = false;
    };
    const Case cases[] = {
        {"the answer lost after the server applied the commit", Drop::AfterApplied},
        {"the commit never reached the server", Drop::BeforeSent},
        {"the answer lost and the server away until the next attempt", Drop::AfterApplied, true},
    };
    for (const Writer& writer : writers()) {
        for (const Case& one : cases) {
            SCOPED_TRACE(std::string(writer.name) + ": " + one.name);
            execute(init::itemsbase, u"delete from items"_s);
            writer.prepare();
            responder_.clear();
            relay_->dropAtCommit(1, one.drop, one.serverAway);
            writer.act();
            EXPECT_TRUE(relay_->dropped());
            relay_->refuseConnections(false);
            const bool reached = one.drop == Drop::AfterApplied;
            QString told;
            if (one.serverAway) {
                told = writer.record + u" may or may not have been "_s + writer.done + u": "_s + lost +
                       u" Look at it once the database can be reached."_s;
            } else if (reached) {
                told = writer.record + u" was "_s + writer.done + u", although "_s + lost;
            } else {
                told = writer.record + u" could not be "_s + writer.done + u": "_s + lost +
                       u" Nothing has been changed."_s;
            }
            ASSERT_FALSE(responder_.messages().isEmpty());
            // With the back end's words after it, where it has any.
            EXPECT_TRUE(responder_.messages().first() == told || responder_.messages().first().startsWith(told + u'\n'))
                << responder_.messages().join(u'|').toStdString();
            EXPECT_EQ(stored(u"items"_s, u"A1"_s, 1), reached ? writer.after : writer.before);
            if (reached && !one.serverAway) continue;

            // The operator does it again: nothing is asked about what the first attempt wrote.
            responder_.clear();
            writer.act();
            EXPECT_TRUE(responder_.questions().isEmpty()) << responder_.questions().join(u'|').toStdString();
            EXPECT_EQ(stored(u"items"_s, u"A1"_s, 1), writer.after);
        }
    }
}

// A save or an add that another client holds up past the wait (a long change of the table's shape,
// a backup's read lock: here the table held by "lock tables ... read") is told so, with nothing
// changed and the page kept on its edit; once the table is free the same page is written.
TEST_P(RecordLostAnswerTest, AWriteHeldUpPastTheWaitChangesNothingAndThePageKeepsItsEdit) {
    for (const Writer& writer : writers()) {
        if (writer.done == u"deleted") continue;
        SCOPED_TRACE(writer.name);
        execute(init::itemsbase, u"delete from items"_s);
        writer.prepare();
        const QString edit = text("Itemfield", 1);
        responder_.clear();
        {
            ReadLockedItems other(serverDatabase(ambrel::testing::Role::Items));
            ASSERT_EQ(other.waitUntilHeld(), QString());
            writer.act();
        }
        ASSERT_EQ(responder_.messages().size(), 1);
        EXPECT_TRUE(responder_.messages().first().startsWith(u"The database was busy; nothing has been changed.\n"_s))
            << responder_.messages().first().toStdString();
        EXPECT_EQ(stored(u"items"_s, u"A1"_s, 1), writer.before);
        EXPECT_EQ(text("Itemfield", 1), edit);

        responder_.clear();
        writer.act();
        EXPECT_EQ(responder_.messages(), QStringList());
        EXPECT_EQ(stored(u"items"_s, u"A1"_s, 1), writer.after);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordLostAnswerTest, ::testing::Values(Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace
