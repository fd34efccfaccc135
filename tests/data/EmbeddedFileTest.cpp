// The embedded back end: one SQLite file per database, opened without ever being created.
#include "data/DataTest.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/Setup.h"
#include "platform/Application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

using namespace ambrel;
using namespace ambrel::databaseutils;
using EmbeddedFileTest = ambrel::testing::DataTest;

QString inUse(const QString& name) {
    return QStringLiteral("The database ") + name +
           QStringLiteral(" couldn't be opened. It is probably in use by something else, restart and try again.");
}

QString damaged(const QString& name) {
    return QStringLiteral("The database ") + name +
           QStringLiteral(" couldn't be opened. It is probably damaged. Restore from backup.");
}

// A database file with one table, made by the program.
void makeDatabase(const QString& name) {
    const Connection db = newrealdb(name);
    ASSERT_TRUE(db);
    datasqlexecute(*db, QStringLiteral("create table t (a varchar(10))"));
    dbclose(db);
}

// Another process holds the file with an exclusive lock until the object goes.
class LockingProcess {
public:
    explicit LockingProcess(const QString& file) {
        process_.start(QStringLiteral("sqlite3"), {file});
        EXPECT_TRUE(process_.waitForStarted()) << "sqlite3 is missing";
        process_.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
        while (!process_.readAllStandardOutput().contains("locked")) {
            if (!process_.waitForReadyRead(5000)) {
                ADD_FAILURE() << "sqlite3 did not take the lock";
                break;
            }
        }
    }
    ~LockingProcess() {
        process_.write("COMMIT;\n.quit\n");
        process_.closeWriteChannel();
        process_.waitForFinished();
    }

private:
    QProcess process_;
};

TEST_F(EmbeddedFileTest, TheFileIsTheDataLocationTheNameAndTheSuffixRunTogether) {
    struct Row {
        const char* name;
        QString datalocation;
        QString file;  // expected, in the application folder
    };
    QDir().mkpath(path(QStringLiteral("data")));
    const Row rows[] = {
        {"empty location: the application folder", QString(), QStringLiteral("ambrelitems.amb")},
        {"a folder ending with its separator", path(QStringLiteral("data")) + u'/',
         QStringLiteral("data/ambrelitems.amb")},
        {"no separator is added", path(QStringLiteral("data/pre")), QStringLiteral("data/preambrelitems.amb")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        datastore::datalocation = row.datalocation;
        EXPECT_EQ(embeddedPath(QStringLiteral("ambrelitems")), path(row.file));
        EXPECT_FALSE(dbdatabaseexists(QStringLiteral("ambrelitems")));
        createnewdb(QStringLiteral("ambrelitems"));
        EXPECT_TRUE(QFileInfo::exists(path(row.file)));
        EXPECT_TRUE(dbdatabaseexists(QStringLiteral("ambrelitems")));
        const Connection db = dbopen(QStringLiteral("ambrelitems"));
        ASSERT_TRUE(db);
        EXPECT_TRUE(db->isOpen());
        dbclose(db);
        EXPECT_FALSE(db->isOpen());
    }
    EXPECT_EQ(responder_.messages(), QStringList());
}

TEST_F(EmbeddedFileTest, OpeningNeverCreatesAMissingFile) {
    ambrel::testing::PumpCounter pumps;
    EXPECT_QUITS(dbopen(QStringLiteral("ambrelitems")));
    EXPECT_EQ(responder_.messages(), QStringList{inUse(QStringLiteral("ambrelitems"))});
    EXPECT_FALSE(QFileInfo::exists(embeddedPath(QStringLiteral("ambrelitems"))));
    EXPECT_TRUE(dontbackup);
    // Eleven attempts with ten pauses of eleven runs of the event pump between them.
    EXPECT_EQ(pumps.count(), (kEmbeddedOpenAttempts - 1) * kPumpsBetweenAttempts);
}

TEST_F(EmbeddedFileTest, AFileInUseOrDamagedEndsTheProgramWithItsMessage) {
    struct Row {
        const char* name;
        std::function<void(const QString& file)> prepare;
        bool locked;
        QString (*message)(const QString&);
    };
    const Row rows[] = {
        {"locked by another process", [](const QString&) {}, true, inUse},
        {"not a database",
         [](const QString& file) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(4096, '\x5a'));
         },
         false, damaged},
        {"a folder in its place",
         [](const QString& file) {
             QFile::remove(file);
             QDir().mkpath(file);
         },
         false, inUse},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::resetQuitForTests();
        dontbackup = false;
        responder_.clear();
        const QString name = QStringLiteral("db") + QString::number(&row - rows);
        makeDatabase(name);
        const QString file = embeddedPath(name);
        row.prepare(file);
        std::unique_ptr<LockingProcess> lock;
        if (row.locked) lock = std::make_unique<LockingProcess>(file);
        const QByteArray before = readFile(QFileInfo(file).fileName());

        EXPECT_QUITS(dbopen(name));
        EXPECT_EQ(responder_.messages(), QStringList{row.message(name)});
        EXPECT_TRUE(dontbackup);
        EXPECT_EQ(readFile(QFileInfo(file).fileName()), before);  // nothing written to it
    }
}

TEST_F(EmbeddedFileTest, AFileThatIsFreedDuringTheSecondPauseOpensAtTheThirdAttempt) {
    makeDatabase(QStringLiteral("ambrelitems"));
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(embeddedPath(QStringLiteral("ambrelitems")));
        ASSERT_TRUE(holder.open());
        QSqlQuery lock(holder);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        // Let go in the middle of the second pause (pump runs 12 to 22).
        ambrel::testing::PumpCounter pumps([&](int count) {
            if (count == kPumpsBetweenAttempts + 4) QSqlQuery(holder).exec(QStringLiteral("COMMIT"));
        });
        const Connection db = dbopen(QStringLiteral("ambrelitems"));
        ASSERT_TRUE(db);
        EXPECT_EQ(pumps.count(), 2 * kPumpsBetweenAttempts);
        EXPECT_TRUE(datasqlexecute(*db, QStringLiteral("insert into t values (?)"), {QStringLiteral("x")}).ok());
        dbclose(db);
        holder.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    EXPECT_EQ(responder_.messages(), QStringList());
    EXPECT_FALSE(dontbackup);
}

TEST_F(EmbeddedFileTest, SetUpCreatesOnlyTheMissingFilesAndKeepsWhatTheOthersHold) {
    init::initialsetup = 0;
    EXPECT_TRUE(initialisedatabasesA());
    EXPECT_TRUE(QDir(path(QString())).entryList(QDir::Files).isEmpty());  // flag not set: nothing touched

    makeDatabase(init::userbase);
    {
        const Connection db = dbopen(init::userbase);
        ASSERT_TRUE(db);
        datasqlexecute(*db, QStringLiteral("insert into t values (?)"), {QStringLiteral("kept")});
        dbclose(db);
    }
    init::initialsetup = -1;
    EXPECT_TRUE(initialisedatabasesA());
    for (const QString& name : {init::itemsbase, init::userbase, init::locbase, init::logbase}) {
        EXPECT_TRUE(QFileInfo::exists(embeddedPath(name))) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(embeddedPath(init::dispbase)));
    const Connection db = dbopen(init::userbase);
    ASSERT_TRUE(db);
    auto kept = datasqlselect(*db, QStringLiteral("select a from t"));
    ASSERT_TRUE(kept && !kept->eof());
    EXPECT_EQ(getfield(kept, u"a")->stringValue(), QStringLiteral("kept"));
    EXPECT_TRUE(datasqlselect(*db, QStringLiteral("select * from users")));
    dbclose(db);
    EXPECT_EQ(responder_.messages(), QStringList());
}

TEST_F(EmbeddedFileTest, SetUpStopsAtTheFirstDatabaseItCannotCreate) {
    datastore::datalocation = path(QStringLiteral("missing")) + u'/';
    init::initialsetup = -1;
    EXPECT_QUITS(initialisedatabasesA());
    // The program ends here: the users, locations and log databases are not tried.
    EXPECT_EQ(responder_.messages(), (QStringList{QStringLiteral("Database ambrelitems not created"),
                                                  QStringLiteral("Could not create items database table")}));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
}

TEST_F(EmbeddedFileTest, ABackEndNumberOutsideTheFourMeansNoDatabase) {
    datastore::server = 4;
    EXPECT_FALSE(dbopen(QStringLiteral("ambrelitems")));
    EXPECT_FALSE(dbdatabaseexists(QStringLiteral("ambrelitems")));
    createnewdb(QStringLiteral("ambrelitems"));
    EXPECT_TRUE(QDir(path(QString())).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(responder_.messages(), QStringList());
}

}  // namespace
