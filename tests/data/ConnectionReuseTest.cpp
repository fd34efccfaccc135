// Connections given back are reused, and what a caller receives behaves as a new connection: on the
// embedded files and on the MySQL server.
#include "data/BackendTest.h"
#include "data/TestDatabases.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/ConnectionPool.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/dump/DatabaseBackup.h"
#include "platform/RecordSet.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <thread>

namespace {

using namespace ambrel;
using namespace ambrel::databaseutils;
using namespace Qt::Literals::StringLiterals;
using ambrel::testing::Backend;
using ambrel::testing::columnValues;
using ambrel::testing::execute;

class ConnectionReuseTest : public ambrel::testing::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (HasFatalFailure()) return;
        ambrel::testing::setUpDatabases();
        execute(init::itemsbase, QStringLiteral("insert into items (itemfield0, itemfield1) values ('A1', 'Saw')"));
        dropKeptConnections();
    }
    void TearDown() override {
        setIdleConnectionLifeForTests(std::chrono::milliseconds(0));
        BackendTest::TearDown();
    }

    // Opens and gives back the items database once, so that a connection is kept.
    void keepOne() {
        OpenDatabase(init::itemsbase).close();
        ASSERT_EQ(keptConnectionCount(), 1);
    }
    QStringList items() { return columnValues(init::itemsbase, QStringLiteral("items"), QStringLiteral("itemfield0")); }
};

TEST_P(ConnectionReuseTest, AConnectionGivenBackServesTheNextOpenOfItsDatabase) {
    keepOne();
    const quint64 made = madeConnectionCount();
    OpenDatabase db(init::itemsbase);
    ASSERT_TRUE(db);
    EXPECT_EQ(madeConnectionCount(), made);
    EXPECT_EQ(keptConnectionCount(), 0);
    auto rows = datasqlselect(*db, QStringLiteral("select itemfield1 from items where itemfield0 = ?"), {u"A1"_s});
    ASSERT_TRUE(rows);
    EXPECT_EQ(getfield(rows, u"itemfield1")->stringValue(), u"Saw");
    rows.reset();
    db.close();

    // Another database, or a nested open of the same one, makes a connection of its own.
    OpenDatabase outer(init::itemsbase);
    OpenDatabase inner(init::itemsbase);
    OpenDatabase log(init::logbase);
    EXPECT_EQ(madeConnectionCount(), made + 2);
    for (OpenDatabase* given : {&inner, &outer, &log}) given->close();
    EXPECT_EQ(keptConnectionCount(), 3);
}

TEST_P(ConnectionReuseTest, NoTransactionOrRecordSetOfAnEarlierUseIsLeftOnAReusedConnection) {
    OpenDatabase first(init::itemsbase);
    // What the caller held, to look at once it is given back.
    const std::shared_ptr<platform::Database> handle = first.shared();
    ASSERT_TRUE(first->transaction());
    ASSERT_TRUE(datasqlexecute(*first, QStringLiteral("insert into items (itemfield0) values ('B2')")).ok());
    auto open = datasqlselect(*first, QStringLiteral("select itemfield0 from items where itemfield0 <> ?"), {u"x"_s});
    ASSERT_TRUE(open && !open->eof());
    first.close();

    // The caller's handle is closed to it, and its record set has ended.
    EXPECT_FALSE(handle->isOpen());
    EXPECT_FALSE(datasqlselect(*handle, QStringLiteral("select * from items")));
    EXPECT_TRUE(open->eof());
    EXPECT_EQ(keptConnectionCount(), 1);

    // The insert was never committed; the reused connection writes and commits on its own, and a
    // second connection is not held up by anything of the first use.
    OpenDatabase second(init::itemsbase);
    EXPECT_EQ(keptConnectionCount(), 0);
    ASSERT_TRUE(second->transaction());
    EXPECT_TRUE(datasqlexecute(*second, QStringLiteral("insert into items (itemfield0) values ('C3')")).ok());
    EXPECT_TRUE(second->commit());
    OpenDatabase third(init::itemsbase);
    EXPECT_TRUE(datasqlexecute(*third, QStringLiteral("delete from items where itemfield0 = ?"), {u"C3"_s}).ok());
    third.close();
    second.close();
    EXPECT_EQ(items(), QStringList{u"A1"_s});
    EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u"; ").toStdString();
}

// The scripting interface sends statements as they are typed, a transaction's too.
TEST_P(ConnectionReuseTest, AConnectionLeftInATransactionThatItsOwnStatementOpenedIsNotKept) {
    OpenDatabase raw(init::itemsbase);
    ASSERT_TRUE(datasqlexecute(*raw, backend() == Backend::Embedded ? u"begin"_s : u"set autocommit = 0"_s).ok());
    ASSERT_TRUE(datasqlexecute(*raw, QStringLiteral("insert into items (itemfield0) values ('B2')")).ok());
    raw.close();
    EXPECT_EQ(keptConnectionCount(), 0);

    // The next open begins and commits a transaction of its own, and nothing of the first use comes with it.
    OpenDatabase next(init::itemsbase);
    ASSERT_TRUE(next->transaction());
    EXPECT_TRUE(datasqlexecute(*next, QStringLiteral("insert into items (itemfield0) values ('C3')")).ok());
    EXPECT_TRUE(next->commit());
    next.close();
    EXPECT_EQ(items(), (QStringList{u"A1"_s, u"C3"_s}));
}

// A server restarted meanwhile ends the connections it had: the next operation does not fail for it.
TEST_P(ConnectionReuseTest, AKeptConnectionThatTheServerEndedIsNotLent) {
    if (backend() != Backend::MySql) GTEST_SKIP() << "a server's connections only";
    QString id;
    {
        OpenDatabase first(init::itemsbase);
        auto rows = datasqlselect(*first, QStringLiteral("select connection_id()"));
        ASSERT_TRUE(rows && !rows->eof());
        id = rows->value(1).toString();
        rows.reset();
        first.close();
    }
    ASSERT_EQ(keptConnectionCount(), 1);
    ASSERT_TRUE(server_->exec(u"kill "_s + id));
    OpenDatabase again(init::itemsbase);
    ASSERT_TRUE(again);
    auto rows = datasqlselect(*again, QStringLiteral("select itemfield0 from items"));
    EXPECT_TRUE(rows) << again->errorMessage().toStdString();
    rows.reset();
    again.close();
}

TEST_P(ConnectionReuseTest, AConnectionIsNotKeptAfterAFailureNorReusedUnderOtherSettings) {
    const quint64 made = madeConnectionCount();
    OpenDatabase failing(init::itemsbase);
    EXPECT_FALSE(datasqlexecute(*failing, QStringLiteral("insert into nosuchtable values (1)")).ok());
    failing.close();
    EXPECT_EQ(keptConnectionCount(), 0);

    keepOne();
    // Any change of the connection settings: the user name, which the embedded files ignore, or the
    // server's host, named otherwise.
    if (backend() == Backend::MySql) {
        datastore::host = u"[127.0.0.1]:"_s + server_->hostAndPort().section(u':', 1);
    } else {
        datastore::dbusername += u"x"_s;
    }
    OpenDatabase db(init::itemsbase);
    ASSERT_TRUE(db);
    EXPECT_EQ(madeConnectionCount(), made + 3);
    EXPECT_EQ(keptConnectionCount(), 0);
    db.close();
}

TEST_P(ConnectionReuseTest, MakingADatabaseDropsTheKeptConnections) {
    keepOne();
    platform::tell(createnewdb(init::itemsbase + u"_new"_s));
    EXPECT_EQ(keptConnectionCount(), 0);
    if (backend() == Backend::MySql) dropAtEnd_.append(init::itemsbase + u"_new"_s);
}

TEST_P(ConnectionReuseTest, EachThreadKeepsItsOwnConnections) {
    keepOne();
    quint64 madeThere = 0;
    int keptThere = 0;
    std::thread other([&] {
        OpenDatabase(init::itemsbase).close();
        madeThere = madeConnectionCount();
        keptThere = keptConnectionCount();
        dropKeptConnections();
    });
    other.join();
    EXPECT_EQ(madeThere, 1U);
    EXPECT_EQ(keptThere, 1);
    // The drop of the other thread reaches this one at its next open.
    OpenDatabase(init::itemsbase).close();
    EXPECT_EQ(keptConnectionCount(), 1);
}

// A quit leaves an operation as an exception; its connection is given back all the same, closed to
// the caller and kept for the next open rather than left lent.
TEST_P(ConnectionReuseTest, AQuitInsideAnOperationStillGivesItsConnectionBack) {
    std::shared_ptr<platform::Database> handle;
    EXPECT_QUITS(([&handle] {
        const OpenDatabase db(init::itemsbase);
        handle = db.shared();
        platform::quit(0);
    }()));
    ASSERT_TRUE(handle);
    EXPECT_FALSE(handle->isOpen());
    EXPECT_EQ(keptConnectionCount(), 1);
}

TEST_P(ConnectionReuseTest, AnIdleConnectionIsClosedWhenItsTimeIsUp) {
    setIdleConnectionLifeForTests(std::chrono::milliseconds(50));
    keepOne();
    EXPECT_TRUE(ambrel::testing::waitFor([] { return keptConnectionCount() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Backends, ConnectionReuseTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         ambrel::testing::backendParamName);

// The embedded files: what replaces a file, what backs it up and what changes its tables.
class EmbeddedReuseTest : public ambrel::testing::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        datastore::server = platform::DatabaseBackend::Embedded;
        ASSERT_TRUE(QDir().mkpath(path(u"data"_s)));
        datastore::datalocation = path(u"data"_s) + u'/';
        ambrel::testing::setUpDatabases();
        execute(init::itemsbase, QStringLiteral("insert into items (itemfield0) values ('A1')"));
        dropKeptConnections();
    }
};

TEST_F(EmbeddedReuseTest, AFileReplacedUnderItsNameIsOpenedAnew) {
    const QString file = embeddedPath(init::itemsbase);
    ASSERT_TRUE(QFile::copy(file, file + u".copy"_s));
    execute(init::itemsbase, QStringLiteral("insert into items (itemfield0) values ('B2')"));
    ASSERT_EQ(keptConnectionCount(), 1);
    // Put back as a restore by hand would: the copy renamed over the file.
    ASSERT_EQ(::rename(QFile::encodeName(file + u".copy"_s).constData(), QFile::encodeName(file).constData()), 0);
    EXPECT_EQ(columnValues(init::itemsbase, u"items"_s, u"itemfield0"_s), QStringList{u"A1"_s});
}

TEST_F(EmbeddedReuseTest, ABackupTakenWhileAConnectionIsKeptHoldsEveryCommittedRow) {
    execute(init::itemsbase, QStringLiteral("insert into items (itemfield0) values ('B2')"));
    ASSERT_EQ(keptConnectionCount(), 1);
    ASSERT_TRUE(dbbackup(init::itemsbase).ok());
    const QStringList backups = QDir(backupfolder()).entryList({u"*.bak"_s});
    ASSERT_EQ(backups.size(), 1);
    QStringList ids;
    {
        QSqlDatabase copy = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"backup-check"_s);
        copy.setDatabaseName(QDir(backupfolder()).filePath(backups.first()));
        ASSERT_TRUE(copy.open());
        QSqlQuery query(u"select itemfield0 from items order by itemfield0"_s, copy);
        while (query.next()) ids.append(query.value(0).toString());
    }
    QSqlDatabase::removeDatabase(u"backup-check"_s);
    EXPECT_EQ(ids, (QStringList{u"A1"_s, u"B2"_s}));
}

TEST_F(EmbeddedReuseTest, AStatementKeptPreparedSeesAColumnAddedMeanwhile) {
    const QString select = QStringLiteral("select * from items where itemfield0 = ?");
    OpenDatabase kept(init::itemsbase);
    const int before = datasqlselect(*kept, select, {u"A1"_s})->fieldCount();
    kept.close();
    // Another connection changes the table while the first one is kept with its prepared statement.
    OpenDatabase other(init::itemsbase);
    EXPECT_TRUE(datasqlexecute(*other, QStringLiteral("alter table items add column extra varchar(10)")).ok());
    kept = OpenDatabase(init::itemsbase);
    other.close();
    auto rows = datasqlselect(*kept, select, {u"A1"_s});
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->fieldCount(), before + 1);
    EXPECT_TRUE(getfield(rows, u"extra"));
    rows.reset();
    kept.close();
}

}  // namespace
