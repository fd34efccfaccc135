// A save or an add that another client holds up past the wait (a long change of the table's shape,
// a backup's read lock: here the table held by "lock tables ... read") is told so, with nothing
// changed and the page kept on its edit; once the table is free the same page is written.
#include "ui/records/RecordPageTest.h"

#include "core/Init.h"
#include "data/TestDatabases.h"
#include "desk/RecordDesk.h"
#include "platform/widgets/PagePanel.h"
#include "support/TestServices.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <future>
#include <thread>

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;
using ambrel::testing::Backend;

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

class RecordBusyTest : public ambrel::testing::RecordPageTest {
protected:
    void SetUp() override {
        RecordPageTest::SetUp();
        if (HasFatalFailure()) return;
        window().TabPanel1().setValue(ui::MainWindow::ItemPage);
    }
};

TEST_P(RecordBusyTest, AWriteHeldUpPastTheWaitChangesNothingAndThePageKeepsItsEdit) {
    struct Writer {
        const char* name;
        std::function<void()> prepare;  // the row before, and the page
        std::function<desk::PageWrite()> write;
        std::optional<QString> before;  // the description as stored; nothing for no row
    };
    const Writer writers[] = {
        {"a save",
         [this] {
             insert(u"items"_s, u"A1"_s, {{1, u"Saw"_s}});
             desk::dbitemgoto(u"A1"_s, u"items", 0);
             type("Itemfield", 1, u"Big saw"_s);
         },
         [] { return desk::dbupdate(u"items"); }, u"Saw"_s},
        {"an added record",
         [this] {
             type("Itemfield", 0, u"A1"_s);
             type("Itemfield", 1, u"Big saw"_s);
         },
         [] { return desk::dbaddrecord(u"items"); }, std::nullopt},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        ambrel::testing::execute(init::itemsbase, u"delete from items"_s);
        writer.prepare();
        responder_.clear();
        {
            ReadLockedItems other(serverDatabase(ambrel::testing::Role::Items));
            ASSERT_EQ(other.waitUntilHeld(), QString());
            EXPECT_EQ(writer.write(), desk::PageWrite::Failed);
        }
        ASSERT_EQ(responder_.messages().size(), 1);
        EXPECT_TRUE(responder_.messages().first().startsWith(u"The database was busy; nothing has been changed.\n"_s))
            << responder_.messages().first().toStdString();
        EXPECT_EQ(stored(u"items"_s, u"A1"_s, 1), writer.before);
        EXPECT_EQ(text("Itemfield", 1), u"Big saw"_s);

        responder_.clear();
        EXPECT_EQ(writer.write(), desk::PageWrite::Written) << responder_.messages().join(u'|').toStdString();
        EXPECT_EQ(stored(u"items"_s, u"A1"_s, 1), u"Big saw"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordBusyTest, ::testing::Values(Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace
