// The booking page's look-ups on a database server whose connections went away (the server stopped
// and came back): the look-up says the connection was lost and keeps what the operator typed, and
// the next Return connects again and looks it up.
#include "ui/main/BookingScreenFixture.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/BackendTest.h"
#include "data/ConnectionPool.h"
#include "data/Connections.h"
#include "data/TestBackends.h"
#include "data/upgrade/Setup.h"
#include "support/DroppingRelay.h"
#include "support/TestServices.h"

#include <memory>

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;
using ambrel::testing::Backend;

// Runs the real booking page against a MariaDB server reached through a relay, once per backend.
// The booking code's connections go through relay_, so the test can cut or refuse them at will,
// while server_ is created before the relay exists and so keeps working for creating and dropping
// databases.
class BookingLookupTest : public ui::BookingScreenFixture, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        BookingScreenFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this one has to
        // stop by itself.
        if (HasFatalFailure()) return;
        server_ = std::make_unique<ambrel::testing::MariaDb>();
        const ambrel::testing::MysqlServer mysql = ambrel::testing::mysqlServer();
        relay_ = std::make_unique<ambrel::testing::DroppingRelay>(mysql.host, mysql.port);
        ASSERT_NE(relay_->port(), 0);
        // Connections from the base set-up must go before the datastore settings below point to
        // another server.
        databaseutils::resetConnections();
        // ODBC works in one database, which has to exist beforehand because the connection string
        // names it. MySQL gets a separate database for each of the five names.
        if (GetParam() == Backend::Odbc) {
            const QString database = ambrel::testing::uniqueDatabaseName(u"odbc"_s);
            ASSERT_TRUE(server_->exec(u"create database `%1` character set utf8mb4"_s.arg(database)));
            dropAtEnd_ = {database};
            datastore::server = platform::DatabaseBackend::Odbc;
            databaseutils::servertype = databaseutils::OdbcDialect::Generic;
            // SERVER and PORT in the string take precedence over the data source's own entries,
            // which is what leads this connection through the relay.
            datastore::host4 = u"DSN="_s + ambrel::testing::odbcSource().dsn + u";DATABASE="_s + database +
                               u";SERVER=127.0.0.1;PORT=%1"_s.arg(relay_->port());
            datastore::host = datastore::host4;
        } else {
            datastore::server = platform::DatabaseBackend::MySql;
            datastore::host = u"127.0.0.1:%1"_s.arg(relay_->port());
            datastore::dbusername = server_->user();
            datastore::dbpassword = server_->password();
            // The names are replaced in the globals themselves, so that creation, bookings and
            // look-ups agree on them.
            for (QString* name : {&init::itemsbase, &init::userbase, &init::locbase, &init::logbase, &init::dispbase}) {
                *name = ambrel::testing::uniqueDatabaseName(*name);
                dropAtEnd_.append(*name);
            }
        }
        // The state is CreateDatabases just for the creating call and must be Ready again before
        // records are added.
        init::initialsetup = init::SetupState::CreateDatabases;
        const platform::Status made = databaseutils::initialisedatabasesA();
        ASSERT_TRUE(made.ok()) << made.reason().toStdString();
        init::initialsetup = init::SetupState::Ready;
        addUser(u"U1"_s, {{1, u"Ms"_s}, {2, u"Ann"_s}, {3, u"Lee"_s}});
        addItem(u"W36"_s, {{1, u"Saw"_s}, {7, u"IN"_s}, {29, u"1"_s}});
    }
    // Connections close before the relay they run through, and server_ goes after the drops that
    // need it. If SetUp stopped early, dropAtEnd_ is empty and the null server_ is not touched.
    void TearDown() override {
        databaseutils::resetConnections();
        relay_.reset();
        for (const QString& name : dropAtEnd_) server_->exec(u"drop database if exists `%1`"_s.arg(name));
        server_.reset();
        BookingScreenFixture::TearDown();
    }

    std::unique_ptr<ambrel::testing::MariaDb> server_;
    std::unique_ptr<ambrel::testing::DroppingRelay> relay_;
    // For MySQL, names are noted before the databases are created, so a set-up that fails halfway
    // is still cleaned up; hence "if exists" in the drop.
    QStringList dropAtEnd_;
};

TEST_P(BookingLookupTest, ALookUpOnALostConnectionSaysSoKeepsWhatWasTypedAndTheNextReturnLooksItUp) {
    struct Field {
        const char* name;
        QString typed;
        const char* table;
        const char* shows;  // the control that shows what was found
        int showsIndex;
        QString found;
    };
    const Field fields[] = {
        {"userid", u"U1"_s, "users", "copycat", 0, u"Ms Ann Lee\r   "_s},
        {"itemid", u"W36"_s, "items", "ItemStatus", platform::kNoIndex, u"This item is IN"_s},
    };
    const bool odbc = GetParam() == Backend::Odbc;
    for (const Field& field : fields) {
        for (const bool serverAway : {false, true}) {
            SCOPED_TRACE(std::string(field.name) + (serverAway ? ", the server not back yet" : ", the server back"));
            openBookingPage(u"Book Out"_s);
            // The item field gets the focus once a user has been looked up, which also uses the
            // connection before it is cut.
            if (QString::fromLatin1(field.name) == u"itemid") scan(u"U1"_s);
            ASSERT_EQ(focused(), QString::fromLatin1(field.name));
            // The server stopped since the last statement, and is back or not yet.
            relay_->refuseConnections(serverAway);
            // Refusal is set first, so that no reconnect can slip in between the cut and the scan.
            relay_->dropConnections();
            responder_.clear();
            scan(field.typed);
            // A kept MariaDB connection is tried before it is lent: a server that is back is
            // reached at once. The ODBC connection finds out at its statement.
            if (serverAway || odbc) {
                // A server that cannot be reached says so once, in the open's words with the cause.
                ASSERT_EQ(responder_.messages().size(), 1) << responder_.messages().join(u'|').toStdString();
                const QString said = responder_.messages().first();
                const QString lost =
                    u"\"%1\" could not be looked up in %2: the connection to the database was lost. "
                    u"The next look-up connects again.\n"_s.arg(field.typed, QString::fromLatin1(field.table));
                // ODBC fails at the statement on the connection it holds, MySQL while opening a
                // new one, so the wording differs. Just the start is compared, as the cause
                // follows it.
                EXPECT_TRUE(odbc ? said.startsWith(lost) : said.startsWith(u"Cannot access MySQL database"_s))
                    << said.toStdString();
                EXPECT_EQ(text(field.name), field.typed);
                EXPECT_EQ(focused(), QString::fromLatin1(field.name));
                relay_->refuseConnections(false);
                responder_.clear();
                // Return alone, without typing again: the look-up has to work from the text the
                // field kept.
                press(Qt::Key_Return);
            }
            // With MySQL and the server back, the block above is skipped, so this checks that the
            // first scan succeeded without a message. In the other three combinations it checks
            // the second Return.
            EXPECT_EQ(responder_.messages(), QStringList());
            EXPECT_EQ(text(field.name), field.typed);
            EXPECT_EQ(text(field.shows, field.showsIndex), field.found);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, BookingLookupTest, ::testing::Values(Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace
