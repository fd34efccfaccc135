// Backups of the embedded databases and the preference files: names, running numbers, where they
// go, and copies that stay whole while another connection writes.
#include "data/DataTest.h"
#include "data/TestDatabases.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/TestBackends.h"
#include "data/dump/DatabaseBackup.h"
#include "platform/Dates.h"
#include "prefs/ConnectionFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

using namespace ambrel;
using namespace ambrel::databaseutils;
using ambrel::testing::execute;
using ambrel::testing::RecordingBusy;

// Fixture for the tests below: it lays down a set of embedded databases and reads folders back as
// plain lists of names, so that a test can compare a whole folder at once.
class DatabaseBackupTest : public ambrel::testing::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        ambrel::testing::setUpDatabases();
    }

    // Files only, sorted by name, so the result can be compared with a literal list. A folder that
    // does not exist gives an empty list as well, so a test that cares about the folder itself has
    // to ask for it separately.
    QStringList entries(const QString& folder) const {
        return QDir(path(folder)).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
};

// The item IDs and the integrity verdict of a database file, read by a connection of the test's
// own.
struct FileCheck {
    QString integrity;
    QStringList items;
};

// Opens the file through readSqlite and fills both fields on that one connection. A query that
// fails leaves its field empty, which shows up as a mismatch with "ok" or with the expected IDs.
FileCheck checkFile(const QString& file) {
    FileCheck check;
    ambrel::testing::readSqlite(file, [&](QSqlDatabase& db) {
        // The query is local to the callback, so it is gone before control returns to readSqlite
        // and the connection there.
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
            check.integrity = query.value(0).toString();
        if (query.exec(QStringLiteral("select itemfield0 from items order by itemfield0"))) {
            while (query.next()) check.items.append(query.value(0).toString());
        }
    });
    return check;
}

// Runs the whole set through dbbackupprep. Each copy adds a file to the folder and so raises the
// next number: items 4, users 5, log 6, locations 7.
TEST_F(DatabaseBackupTest, TheSetIsCopiedUnderDatedNumberedNames) {
    RecordingBusy busy;
    execute(init::itemsbase, QStringLiteral("insert into items (itemfield0) values ('A1')"));
    ASSERT_TRUE(init::savedbaseprefs().ok());
    // Four files that are no backups make the first number 4 rather than 0 and show that the count
    // takes in whatever lies in the folder.
    for (const char* other : {"a", "b", "c", "d"})
        writeFile(QStringLiteral("backups/") + QString::fromLatin1(other), "x");

    platform::tell(dbbackupprep());
    // The day of 16/12/2026; the running number is the folder's count of entries; the despatch
    // database has no file and is passed over.
    EXPECT_EQ(entries(QStringLiteral("backups")),
              (QStringList{QStringLiteral("a"), QStringLiteral("ambrelitems161220264.bak"),
                           QStringLiteral("ambrelloc161220267.bak"), QStringLiteral("ambrellog161220266.bak"),
                           QStringLiteral("ambrelusers161220265.bak"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d")}));
    EXPECT_EQ(checkFile(path(QStringLiteral("backups/ambrelitems161220264.bak"))).items,
              QStringList{QStringLiteral("A1")});
    // The preference files are copied beside themselves, numbered by the backup folder.
    for (const char* file : {"AMPrefs.prf", "AMdbase.prf"}) {
        // Both files get the number 8, which is the 4 files from the start plus the 4 database
        // copies. These copies go to Preferences, so the first does not raise the number of the
        // second.
        const QString name = QStringLiteral("Preferences/") + QString::fromLatin1(file);
        EXPECT_EQ(readFile(name + QStringLiteral("161220268.bak")), readFile(name)) << file;
        // Two empty results would also satisfy the comparison above, so the original must have
        // content.
        EXPECT_FALSE(readFile(name).isEmpty()) << file;
    }
    // One notice covers the whole set; it is not shown again for each database.
    EXPECT_EQ(busy.log, (QStringList{QStringLiteral("show Backing up..."), QStringLiteral("close")}));
    EXPECT_EQ(responder_.messages(), QStringList());
}

// The folder holds two files, so the count proposes number 2, but that name is taken. The copy
// must move on to 3 and leave the bytes of the earlier file as they were.
TEST_F(DatabaseBackupTest, AnEarlierCopyIsNeverReplaced) {
    writeFile(QStringLiteral("backups/other"), "x");
    writeFile(QStringLiteral("backups/ambrelitems161220262.bak"), "earlier");
    EXPECT_TRUE(dbbackup(init::itemsbase).ok());
    EXPECT_EQ(readFile(QStringLiteral("backups/ambrelitems161220262.bak")), QByteArray("earlier"));
    EXPECT_EQ(checkFile(path(QStringLiteral("backups/ambrelitems161220263.bak"))).integrity, u"ok");
}

TEST_F(DatabaseBackupTest, TheCopyComesFromTheDataLocationInUse) {
    // The location has to change before the databases are set up again, so that the second set is
    // made there and the insert below goes into it. The 'IN-USE' row then tells which of the two
    // item files was copied.
    datastore::datalocation = path(QStringLiteral("data")) + u'/';
    ASSERT_TRUE(QDir().mkpath(datastore::datalocation));
    ambrel::testing::setUpDatabases();
    execute(init::itemsbase, QStringLiteral("insert into items (itemfield0) values ('IN-USE')"));
    // The fixture's files beside the application are old ones that are no longer used.
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("ambrelitems.amb"))));
    EXPECT_TRUE(dbbackup(init::itemsbase).ok());
    // The number is 0 because the backup folder was still empty; it stays beside the application
    // although the data has moved.
    EXPECT_EQ(checkFile(path(QStringLiteral("backups/ambrelitems161220260.bak"))).items,
              QStringList{QStringLiteral("IN-USE")});
}

// Runs the same scene in both journal modes. A plain copy of the main file could miss committed
// rows in write-ahead mode, and could catch a half-done change in the other. The copy must hold
// exactly the committed rows.
TEST_F(DatabaseBackupTest, ACopyTakenWhileAnotherConnectionWritesIsWholeAndConsistent) {
    struct Row {
        const char* journal;
    };
    for (const Row& row : {Row{"wal"}, Row{"delete"}}) {
        SCOPED_TRACE(row.journal);
        // The second round finds the three rows that the first one committed, so the table is
        // emptied to let both rounds expect the same list.
        execute(init::itemsbase, QStringLiteral("delete from items"));
        const QString name = QStringLiteral("writer");
        {
            // This handle lives in a block of its own because Qt wants no handle or query left on
            // a connection when removeDatabase is called after it.
            QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            writer.setDatabaseName(embeddedPath(init::itemsbase));
            ASSERT_TRUE(writer.open());
            QSqlQuery query(writer);
            ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA journal_mode=%1").arg(QString::fromLatin1(row.journal))));
            // Committed rows (in write-ahead mode they are still only in the log file), then a
            // transaction under way.
            for (const char* id : {"C1", "C2", "C3"}) {
                ASSERT_TRUE(query.exec(
                    QStringLiteral("insert into items (itemfield0) values ('%1')").arg(QString::fromLatin1(id))));
            }
            ASSERT_TRUE(writer.transaction());
            // Stays uncommitted while the backup runs, so finding this ID in the copy would mean
            // the copy had read another connection's unfinished work.
            ASSERT_TRUE(query.exec(QStringLiteral("insert into items (itemfield0) values ('UNDER-WAY')")));

            const QStringList before = entries(QStringLiteral("backups"));
            EXPECT_TRUE(dbbackup(init::itemsbase).ok());
            QStringList made = entries(QStringLiteral("backups"));
            // What remains after the earlier names are taken out is the new copy, found without
            // working out its date or number.
            for (const QString& old : before) made.removeOne(old);
            // Stops here if the count is wrong, since first() below needs a list that is not
            // empty.
            ASSERT_EQ(made.size(), 1);
            const FileCheck copy = checkFile(path(QStringLiteral("backups/") + made.first()));
            EXPECT_EQ(copy.integrity, u"ok");
            EXPECT_EQ(copy.items, (QStringList{QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")}));

            // The transaction must end first, as SQLite does not leave write-ahead mode inside
            // one. That mode is stored in the database file, so it is set back before the next
            // round.
            EXPECT_TRUE(writer.rollback());
            query.exec(QStringLiteral("PRAGMA journal_mode=delete"));
            // Lets go of the prepared statement, which would otherwise still be using the
            // connection as it closes.
            query = QSqlQuery();
            writer.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    EXPECT_EQ(responder_.messages(), QStringList());
}

// Each row sets the preference and expects one copy in the folder it stands for. The default word
// is matched without regard to case, and a relative path starts at the application folder.
TEST_F(DatabaseBackupTest, TheBackupFolderIsTheSettingsAndTheNameKeepsTheDatesSeparators) {
    struct Row {
        const char* name;
        QString setting;
        QString folder;  // where the copy goes, in the application folder
    };
    const Row rows[] = {
        {"no setting", QString(), QStringLiteral("backups")},
        {"the default word", QStringLiteral("Backups"), QStringLiteral("backups")},
        {"the default word in other letters", QStringLiteral("BACKUPS"), QStringLiteral("backups")},
        {"a relative path", QStringLiteral("copies/old"), QStringLiteral("copies/old")},
        {"an absolute path", path(QStringLiteral("elsewhere")), QStringLiteral("elsewhere")},
    };
    // The German date 16.12.2026 keeps its dots in the name, and the number 0 follows directly:
    // 16.12.20260.
    platform::setDateLocale(QLocale(QLocale::German, QLocale::Germany));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        init::prefsdictionary.setValue(QStringLiteral("backuplocation"), row.setting);
        // Three rows share one folder. Emptying it brings the count back to 0, so the same file
        // name is right for all of them.
        QDir(path(row.folder)).removeRecursively();
        EXPECT_TRUE(dbbackup(init::itemsbase).ok());
        EXPECT_EQ(entries(row.folder), QStringList{QStringLiteral("ambrelitems16.12.20260.bak")});
    }
    // A database without a file is passed over without a word.
    EXPECT_TRUE(dbbackup(init::dispbase).ok());
    EXPECT_EQ(responder_.messages(), QStringList());
}

// Only the embedded back end copies anything, so only there does a missing folder cost a copy.
TEST_F(DatabaseBackupTest, ABackupFolderThatCannotBeHadIsReportedForEachNameOfTheEmbeddedBackEnd) {
    // A plain file occupies the name, so no folder can be made there.
    writeFile(QStringLiteral("notafolder"), "x");
    init::prefsdictionary.setValue(QStringLiteral("backuplocation"), QStringLiteral("notafolder"));
    QStringList everyName;
    for (const QString& name : backupset()) {
        everyName.append(
            QStringLiteral("Error - incomplete backup of ") + name +
            QStringLiteral("\nThe backup folder %1 cannot be made").arg(path(QStringLiteral("notafolder"))));
    }
    // The expected list is built from backupset itself, so its length is pinned here; a set that
    // came back short would otherwise agree with itself.
    EXPECT_EQ(everyName.size(), 7);
    struct Row {
        platform::DatabaseBackend server;
        QStringList messages;
    };
    const Row rows[] = {
        {platform::DatabaseBackend::Embedded, everyName},
        {platform::DatabaseBackend::MySql, {}},
        {platform::DatabaseBackend::Odbc, {}},
        {platform::DatabaseBackend::Server, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.server));
        responder_.clear();
        datastore::server = row.server;
        platform::tell(dbbackupprep());
        EXPECT_EQ(responder_.messages(), row.messages);
    }
}

// Two cases that make no copy. With a server back end the folder and the preferences are still
// written; with dontbackup set, not even those are.
TEST_F(DatabaseBackupTest, OnlyTheEmbeddedBackEndIsCopiedAndNothingAtAllAfterAFileFailedToOpen) {
    RecordingBusy busy;
    datastore::server = platform::DatabaseBackend::MySql;
    platform::tell(dbbackupprep());
    // Checked apart from the listing below, which would be empty for a missing folder too.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("backups"))).isDir());
    EXPECT_EQ(entries(QStringLiteral("backups")), QStringList());
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Preferences/AMPrefs.prf"))));
    EXPECT_EQ(busy.log, QStringList());

    datastore::server = platform::DatabaseBackend::Embedded;
    dontbackup = true;
    // Both folders are removed first, so that finding them absent afterwards proves the second
    // call wrote nothing, not that it left old files alone.
    QDir(path(QStringLiteral("backups"))).removeRecursively();
    QDir(path(QStringLiteral("Preferences"))).removeRecursively();
    platform::tell(dbbackupprep());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("backups"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Preferences/AMPrefs.prf"))));
    EXPECT_EQ(busy.log, QStringList());
}

}  // namespace
