// Leaving an edited or new record page whose commit never reaches the server (the connection
// dropped before the commit was passed on): the desk says nothing was changed, and nothing is: the
// page stays on its edit, and the record is written only when the operator saves again.
#include "ui/recordpages/RecordPagesTest.h"

#include "data/ConnectionPool.h"
#include "desk/RecordDesk.h"
#include "navigation/CommandCodes.h"
#include "platform/widgets/PagePanel.h"
#include "support/DroppingRelay.h"
#include "support/TestServices.h"
#include "ui/main/MainNavigation.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace ambrel::testing {
namespace {

class LostCommitLeave : public RecordPagesTest {
protected:
    void SetUp() override {
        RecordPagesTest::SetUp();
        if (HasFatalFailure()) return;
        // The page commands as the program has them, which leave the record page on their way.
        ui::MainNavigation::install();
        const MysqlServer server = mysqlServer();
        relay_ = std::make_unique<DroppingRelay>(server.host, server.port);
        routeThrough(*relay_);
        showPage(ui::MainWindow::ItemPage);
    }
    void TearDown() override {
        databaseutils::resetConnections();
        relay_.reset();
        RecordPagesTest::TearDown();
    }
    std::unique_ptr<DroppingRelay> relay_;
};

TEST_P(LostCommitLeave, NothingIsWrittenUntilTheOperatorSavesAgain) {
    struct Writer {
        const char* name;
        std::function<QString()> prepare;  // the page, edited; the ID of its record
        QString done;                      // "saved"
        std::optional<QString> before;     // the description as stored; nothing for no row
    };
    const Writer writers[] = {
        {"an edited item",
         [this] {
             insert(u"items"_s, u"X24"_s, {{1, u"Saw"_s}});
             desk::dbitemgoto(u"X24"_s, u"items", 0);
             item(1).setText(QString());
             typeKeys(item(1), u"Big saw"_s);
             return u"X24"_s;
         },
         u"saved"_s, u"Saw"_s},
        {"a new item",
         [this] {
             window().buttonitems(commands::AddItem);
             typeKeys(item(1), u"Big saw"_s);
             return item(0).text();
         },
         u"added"_s, std::nullopt},
    };
    struct Leave {
        const char* name;
        std::function<void()> leave;
    };
    const Leave leaves[] = {
        {"a page command", [this] { window().dobuttons(commands::BookingPage); }},
        {"the page panel", [this] { showPage(ui::MainWindow::HomePage); }},
        {"the next record", [this] { window().buttonitems(commands::NextItem); }},
        {"Delete", [this] { window().buttonitems(commands::DeleteItem); }},
    };
    for (const Writer& writer : writers) {
        for (const Leave& leave : leaves) {
            SCOPED_TRACE(std::string(writer.name) + ", left by " + leave.name);
            execute(init::itemsbase, u"delete from items"_s);
            showPage(ui::MainWindow::ItemPage);
            const QString id = writer.prepare();
            responder_.clear();
            relay_->dropAtCommit(1, DroppingRelay::Drop::BeforeSent);
            leave.leave();
            EXPECT_TRUE(relay_->dropped());
            ASSERT_FALSE(responder_.messages().isEmpty());
            EXPECT_EQ(responder_.messages().first(), u"The Item "_s + id + u" could not be "_s + writer.done +
                                                         u": the connection to the database was lost before the "
                                                         u"database answered. Nothing has been changed."_s);
            EXPECT_EQ(responder_.messages().size(), 1) << responder_.messages().join(u'|').toStdString();
            // As told: the server holds what it held, and the page its edit.
            EXPECT_EQ(stored(u"items"_s, id, 1), writer.before);
            EXPECT_EQ(window().TabPanel1().value(), ui::MainWindow::ItemPage);
            EXPECT_EQ(item(1).text(), u"Big saw"_s);

            // Saved again by the operator: written once, and nothing more is pending.
            responder_.clear();
            window().buttonitems(commands::SaveItem);
            EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u'|').toStdString();
            EXPECT_EQ(stored(u"items"_s, id, 1), u"Big saw"_s);
            EXPECT_EQ(ui::recordPageState(window()).newrec, 0);
            EXPECT_EQ(ui::recordPageState(window()).update, 0);
            showPage(ui::MainWindow::HomePage);
            EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u'|').toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LostCommitLeave, ::testing::Values(Backend::MySql, Backend::Odbc), backendParamName);

}  // namespace
}  // namespace ambrel::testing
