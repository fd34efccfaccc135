// The embedded back end: one SQLite file per database, opened without ever being created.
#include "data/DataTest.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/upgrade/Setup.h"
#include "platform/Application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <stdexcept>

namespace {

using namespace ambrel;
using namespace ambrel::databaseutils;
using EmbeddedFileTest = ambrel::testing::DataTest;

// The system's messages, with SQLite's own words below them.
QString inUse(const QString& name, const QString& cause) {
    return QStringLiteral("The database ") + name +
           QStringLiteral(" couldn't be opened. It is probably in use by something else, restart and try again.\n") +
           cause;
}

QString damaged(const QString& name, const QString& cause) {
    return QStringLiteral("The database ") + name +
           QStringLiteral(" couldn't be opened. It is probably damaged. Restore from backup.\n") + cause;
}

const QString kCannotOpen = QStringLiteral("unable to open database file");

// A database file with one table, made by the program.
void makeDatabase(const QString& name) {
    OpenDatabase db(databaseutils::newrealdb(name));
    // ASSERT_TRUE returns from this helper only: the failure is recorded, but the calling test
    // carries on.
    ASSERT_TRUE(db);
    ASSERT_TRUE(datasqlexecute(*db, QStringLiteral("create table t (a varchar(10))")).ok());
    db.close();
}

// Another process holds the file with an exclusive lock until the object goes.
class LockingProcess {
public:
    explicit LockingProcess(const QString& file) {
        process_.start(QStringLiteral("sqlite3"), {file});
        EXPECT_TRUE(process_.waitForStarted()) << "sqlite3 is missing";
        // The shell runs its input in order, so the word "locked" comes back only once it has got
        // past BEGIN EXCLUSIVE. Waiting for that word keeps the test from opening the file before
        // the other process has had its turn.
        process_.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
        while (!process_.readAllStandardOutput().contains("locked")) {
            // Five seconds without output record a failure and end the wait, so a shell that stays
            // silent can't hang the test run.
            if (!process_.waitForReadyRead(5000)) {
                ADD_FAILURE() << "sqlite3 did not take the lock";
                break;
            }
        }
    }
    ~LockingProcess() {
        process_.write("COMMIT;\n.quit\n");
        // Closing the channel sends what was written and then the end of input. Waiting for the
        // process to finish means the file is normally free again when the destructor returns.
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
    // Made once for the rows that use it: SQLite creates a missing file but not a missing folder.
    QDir().mkpath(path(QStringLiteral("data")));
    // Each row leads to a different file, which the check that the database doesn't exist yet
    // relies on. In the last row "data/pre" and "ambrelitems" join to data/preambrelitems.amb, so
    // the location also works as a prefix.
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
        platform::tell(createnewdb(QStringLiteral("ambrelitems")));
        EXPECT_TRUE(QFileInfo::exists(path(row.file)));
        EXPECT_TRUE(dbdatabaseexists(QStringLiteral("ambrelitems")));
        OpenDatabase db(QStringLiteral("ambrelitems"));
        ASSERT_TRUE(db);
        EXPECT_TRUE(db->isOpen());
        const auto handle = db.shared();  // what the caller held, looked at once given back
        db.close();
        EXPECT_FALSE(handle->isOpen());
    }
    EXPECT_EQ(responder_.messages(), QStringList());
}

// A missing file is a refusal with the file's place, at once: the program goes on.
TEST_F(EmbeddedFileTest, OpeningNeverCreatesAMissingFile) {
    ambrel::testing::PumpCounter pumps;
    const Connection db = dbopen(QStringLiteral("ambrelitems"));
    ASSERT_FALSE(db);
    EXPECT_EQ(db.reason(), QStringLiteral("The database ambrelitems couldn't be opened. Its file is missing.\n") +
                               QFileInfo(embeddedPath(QStringLiteral("ambrelitems"))).absoluteFilePath());
    EXPECT_FALSE(platform::quitRequested());
    EXPECT_FALSE(QFileInfo::exists(embeddedPath(QStringLiteral("ambrelitems"))));
    EXPECT_FALSE(dontbackup);
    // Zero passes show that a missing file is refused without the pauses and further attempts that
    // a locked file gets. The counter's first step was queued but never had a chance to run.
    EXPECT_EQ(pumps.count(), 0);
}

TEST_F(EmbeddedFileTest, AFileInUseOrDamagedIsARefusalWithItsMessage) {
    struct Row {
        const char* name;
        std::function<void(const QString& file)> prepare;
        bool locked;
        // Points to inUse or damaged, so that each row chooses its wording and the loop adds the
        // database name and SQLite's cause.
        QString (*message)(const QString&, const QString&);
        QString cause;
    };
    const Row rows[] = {
        {"locked by another process", [](const QString&) {}, true, inUse, QStringLiteral("database is locked")},
        {"not a database",
         [](const QString& file) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // Overwrites the whole database, including the header that every SQLite file starts
             // with, so SQLite rejects the content instead of reporting a lock.
             f.write(QByteArray(4096, '\x5a'));
         },
         false, damaged, QStringLiteral("file is not a database")},
        {"a folder in its place",
         [](const QString& file) {
             // The file has to go first, since a folder can't be made under a name that a file
             // still holds.
             QFile::remove(file);
             QDir().mkpath(file);
         },
         false, inUse, kCannotOpen},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The quit state, dontbackup and the recorded messages outlive a row. Without this reset
        // the second row would start with dontbackup already true from the first.
        platform::resetQuitForTests();
        dontbackup = false;
        responder_.clear();
        // The difference of the two addresses is the row's index, giving db0, db1 and db2. A file
        // of its own keeps one row's damage out of the next.
        const QString name = QStringLiteral("db") + QString::number(&row - rows);
        makeDatabase(name);
        const QString file = embeddedPath(name);
        row.prepare(file);
        // Declared inside the loop body, so the other process lets go of the file at the end of
        // each row, after the last comparison.
        std::unique_ptr<LockingProcess> lock;
        if (row.locked) lock = std::make_unique<LockingProcess>(file);
        // Read after prepare, so the comparison below is with the damaged content and not with the
        // database as it was made.
        const QByteArray before = readFile(QFileInfo(file).fileName());

        {
            // The block limits the counting to this one dbopen. With eleven attempts and eleven
            // passes in each of the ten pauses, 110 passes are expected.
            ambrel::testing::PumpCounter pumps;
            EXPECT_FALSE(ambrel::testing::told(dbopen(name)));
            // Eleven attempts with ten pauses of eleven runs of the event pump between them.
            EXPECT_EQ(pumps.count(), (kEmbeddedOpenAttempts - 1) * kPumpsBetweenAttempts);
        }
        EXPECT_FALSE(platform::quitRequested());
        // Comparing the whole list also shows that the eleven attempts together lead to a single
        // message.
        EXPECT_EQ(responder_.messages(), QStringList{row.message(name, row.cause)});
        EXPECT_TRUE(dontbackup);
        EXPECT_EQ(readFile(QFileInfo(file).fileName()), before);  // nothing written to it
    }
}

TEST_F(EmbeddedFileTest, AFileThatIsFreedDuringTheSecondPauseOpensAtTheThirdAttempt) {
    makeDatabase(QStringLiteral("ambrelitems"));
    {
        // The holder and its query live in this inner block because Qt requires that no
        // QSqlDatabase or QSqlQuery of a connection is left when removeDatabase is called.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(embeddedPath(QStringLiteral("ambrelitems")));
        ASSERT_TRUE(holder.open());
        QSqlQuery lock(holder);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        // Let go in the middle of the second pause (pump runs 12 to 22).
        ambrel::testing::PumpCounter pumps([&](int count) {
            // With eleven passes to a pause this is pass 15, the fourth of the second pause.
            // Testing for equality sends the COMMIT once. It can come from a new query because the
            // transaction belongs to the connection, not to the query that began it.
            if (count == kPumpsBetweenAttempts + 4) QSqlQuery(holder).exec(QStringLiteral("COMMIT"));
        });
        OpenDatabase db(QStringLiteral("ambrelitems"));
        ASSERT_TRUE(db);
        // The first two attempts fail and are each followed by a full pause, so the third comes
        // after 22 passes. The pause isn't cut short when the lock goes at pass 15.
        EXPECT_EQ(pumps.count(), 2 * kPumpsBetweenAttempts);
        EXPECT_TRUE(datasqlexecute(*db, QStringLiteral("insert into t values (?)"), {QStringLiteral("x")}).ok());
        db.close();
        holder.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    EXPECT_EQ(responder_.messages(), QStringList());
    EXPECT_FALSE(dontbackup);
}

TEST_F(EmbeddedFileTest, SetUpCreatesOnlyTheMissingFilesAndKeepsWhatTheOthersHold) {
    // In the Ready state the call reports success without creating a file, which the empty folder
    // below confirms.
    init::initialsetup = init::SetupState::Ready;
    EXPECT_TRUE(initialisedatabasesA());
    EXPECT_TRUE(QDir(path(QString())).entryList(QDir::Files).isEmpty());  // flag not set: nothing touched

    // The users database now exists with a table t but without the program's own tables, so the
    // set-up has to add to it and not replace it.
    makeDatabase(init::userbase);
    {
        OpenDatabase db(init::userbase);
        ASSERT_TRUE(db);
        ASSERT_TRUE(datasqlexecute(*db, QStringLiteral("insert into t values (?)"), {QStringLiteral("kept")}).ok());
        db.close();
    }
    init::initialsetup = init::SetupState::CreateDatabases;
    EXPECT_TRUE(initialisedatabasesA());
    for (const QString& name : {init::itemsbase, init::userbase, init::locbase, init::logbase}) {
        EXPECT_TRUE(QFileInfo::exists(embeddedPath(name))) << name.toStdString();
    }
    // The database named by dispbase is not among those that this set-up makes.
    EXPECT_FALSE(QFileInfo::exists(embeddedPath(init::dispbase)));
    OpenDatabase db(init::userbase);
    ASSERT_TRUE(db);
    auto kept = datasqlselect(*db, QStringLiteral("select a from t"));
    ASSERT_TRUE(kept && !kept->eof());
    EXPECT_EQ(getfield(kept, u"a")->stringValue(), QStringLiteral("kept"));
    // The row in t survived, and the users table was added to the same file.
    EXPECT_TRUE(datasqlselect(*db, QStringLiteral("select * from users")));
    db.close();
    EXPECT_EQ(responder_.messages(), QStringList());
}

// A quit asked for in the middle of a database operation ends the operation there: no catch-all on
// the way (the set-up's, the table step's) swallows it or shows a failure, and the event handler
// that started it goes no further.
TEST_F(EmbeddedFileTest, AQuitInsideTheSetUpPassesEveryCatchAll) {
    init::initialsetup = init::SetupState::CreateDatabases;
    QStringList afterQuit;
    bool quitting = false;
    setStatementTrace([&](const QString& statement) {
        // This check comes before the one that sets quitting, so the statement that triggers the
        // quit is not recorded itself; only statements sent after it would be.
        if (quitting) afterQuit.append(statement);
        if (!quitting && statement.startsWith(u"create table users")) {
            // Has to be set before the quit, which leaves as an exception, so nothing after that
            // call in this block runs.
            quitting = true;
            platform::quit(0);
        }
    });
    bool handlerWentOn = false;
    // runHandler stops the quit from reaching the test, so the checks below can run. handlerWentOn
    // stays false because the exception passes over the line that sets it.
    platform::runHandler([&] {
        platform::tell(initialisedatabasesA());
        handlerWentOn = true;
    });
    EXPECT_TRUE(platform::quitRequested());
    EXPECT_FALSE(handlerWentOn);
    EXPECT_EQ(afterQuit, QStringList());
    EXPECT_EQ(responder_.messages(), QStringList());
}

// Any other failure inside a table's step is shown with its cause, and the set-up goes on.
TEST_F(EmbeddedFileTest, AFailureInsideATableStepIsShownAndTheSetUpGoesOn) {
    init::initialsetup = init::SetupState::CreateDatabases;
    setStatementTrace([](const QString& statement) {
        // Thrown from the trace callback, this surfaces inside the step that makes the users
        // table, as a plain exception and not as a quit.
        if (statement.startsWith(u"create table users")) throw std::runtime_error("the disk went away");
    });
    // The result is still true: a table that couldn't be made is told to the user but doesn't
    // count as a failed set-up.
    EXPECT_TRUE(ambrel::testing::told(initialisedatabasesA()));
    EXPECT_EQ(responder_.messages(),
              QStringList{QStringLiteral("The tables of ambrelusers could not all be made or brought up to date; the "
                                         "next start tries again.\nThe table users of ambrelusers could not be set "
                                         "up.\nthe disk went away")});
    // The locations database comes after the users database in the set-up, so finding its table
    // shows that the later databases were still handled.
    OpenDatabase db(init::locbase);
    ASSERT_TRUE(db);
    EXPECT_TRUE(datasqlselect(*db, QStringLiteral("select * from locations")));
    db.close();
}

TEST_F(EmbeddedFileTest, SetUpStopsAtTheFirstDatabaseItCannotCreateAndTheProgramGoesOn) {
    // The folder is never made, so SQLite can't create the items file in it and gives the cause
    // held in kCannotOpen.
    datastore::datalocation = path(QStringLiteral("missing")) + u'/';
    init::initialsetup = init::SetupState::CreateDatabases;
    EXPECT_FALSE(ambrel::testing::told(initialisedatabasesA()));
    EXPECT_FALSE(platform::quitRequested());
    // The set-up stops here: the users, locations and log databases are not tried.
    EXPECT_EQ(responder_.messages(), (QStringList{QStringLiteral("Database ambrelitems not created\n") + kCannotOpen,
                                                  QStringLiteral("Could not create items database table")}));
    // The failed set-up did not make the missing folder either.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
}

TEST_F(EmbeddedFileTest, ABackEndNumberOutsideTheFourMeansNoDatabase) {
    // The cast stores a raw 4 that stands for no back end. Opening then gives no connection, the
    // existence check says no, and createnewdb makes no file and shows no message.
    datastore::server = static_cast<platform::DatabaseBackend>(4);
    EXPECT_FALSE(dbopen(QStringLiteral("ambrelitems")));
    EXPECT_FALSE(dbdatabaseexists(QStringLiteral("ambrelitems")));
    platform::tell(createnewdb(QStringLiteral("ambrelitems")));
    EXPECT_TRUE(QDir(path(QString())).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(responder_.messages(), QStringList());
}

}  // namespace
