// A record saved, added or deleted from its page whose commit the connection to the server drops:
// after the server applied it, before it reached the server, and with the server away until the
// next attempt. What the desk says is what the server holds, and the next attempt is no clash with
// what the first one wrote.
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

#include <functional>
#include <memory>

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;
using ambrel::testing::Backend;
using ambrel::testing::DroppingRelay;
using ambrel::testing::execute;
using Drop = DroppingRelay::Drop;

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
    std::unique_ptr<DroppingRelay> relay_;
};

TEST_P(RecordLostAnswerTest, WhatTheDeskSaysIsWhatTheRowHoldsAndTheNextAttemptIsNoClash) {
    const QString lost = u"the connection to the database was lost before the database answered."_s;
    struct Writer {
        const char* name;
        std::function<void()> prepare;  // the row before, and the page
        std::function<void()> act;
        QString record;                 // "The item A1"
        QString done;                   // "saved"
        std::optional<QString> before;  // the description as stored; nothing for no row
        std::optional<QString> after;
    };
    const Writer writers[] = {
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
    for (const Writer& writer : writers) {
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

INSTANTIATE_TEST_SUITE_P(Backends, RecordLostAnswerTest, ::testing::Values(Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace
