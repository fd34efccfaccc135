/*
 * Checks how the connection settings and the remembered database login travel between module
 * globals, two files in the Preferences folder and a secret store. The tests set globals, save
 * them or write raw file bytes, call init::getdbaseprefs and compare the globals afterwards. The
 * connection file has fourteen lines, and missing, short and full files give different mixtures of
 * defaults and kept values. Credentials are looked at only once the connection file has been read,
 * so the credential tests save that file first. Globals outlive a read, so stale values are
 * planted to tell kept values from replaced ones.
 */
#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "core/ModuleState.h"
#include "platform/AtomicWriter.h"
#include "prefs/ConnectionFile.h"
#include "prefs/CredentialsFile.h"
#include "prefs/PrefsTest.h"

#include <QDir>
#include <QFile>

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;

const QString kConnection = u"Preferences/AMdbase.prf"_s;
const QString kCredentials = u"Preferences/AMdbasep.prf"_s;

// The fourteen connection values in file order, as the globals hold them.
QStringList connectionValues() {
    // A value's place in this list is its line in the file: userbase is the fifth entry and the
    // fifth line. The two enums are given as integers because the file stores them as numbers.
    return {datastore::host,         QString::number(static_cast<int>(datastore::server)),
            datastore::databasename, init::itemsbase,
            init::userbase,          init::logbase,
            init::dispbase,          datastore::host2,
            datastore::host3,        datastore::host4,
            datastore::host5,        init::locbase,
            datastore::datalocation, QString::number(static_cast<int>(databaseutils::servertype))};
}

class ConnectionFileTest : public ambrel::testing::PrefsTest {
protected:
    // Values that a missing file must not leave behind.
    void setStale() {
        datastore::server = platform::DatabaseBackend::Server;
        datastore::databasename = u"stale db"_s;
        datastore::host = u"stale host"_s;
        datastore::datalocation = u"/stale/"_s;
        databaseutils::servertype = databaseutils::OdbcDialect::Generic;
        init::itemsbase = u"stale items"_s;
        datastore::dbusername = u"stale user"_s;
        datastore::dbpassword = u"stale password"_s;
        // The preferences dictionary holds the data location a second time, so both copies have to
        // be stale for the tests to see that a read updates both.
        init::prefsdictionary.setValue(u"datalocation"_s, u"/stale/"_s);
    }
};

// Also where the Preferences folder is a link to a folder (kept in a synced or backed-up folder).
TEST_F(ConnectionFileTest, AMissingFileGivesTheDefaultsAndMarksAFirstRun) {
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "a linked Preferences folder" : "the Preferences folder");
        if (linked) {
            // The first pass's credentials file moves along with the folder; the link then stands
            // at the old path, so the second pass reads and writes through it.
            ASSERT_TRUE(QDir().rename(path(u"Preferences"_s), path(u"kept"_s)));
            ASSERT_TRUE(QFile::link(path(u"kept"_s), path(u"Preferences"_s)));
        }
        // Needed in both passes, since the first one has already replaced these values with
        // defaults. Ready likewise makes sure that NotConfigured comes from the read itself.
        setStale();
        init::initialsetup = init::SetupState::Ready;
        writeFile(kCredentials, "remembered\n");
        platform::tell(init::getdbaseprefs());
        EXPECT_EQ(responder_.messages(), QStringList());
        // The database name keeps its stale text, while the host and data location are emptied and
        // the dialect goes from Generic (1) back to 0. The defaults of host2 to host5 are
        // ambrelusers, ambrellog, ambrelitems and ambrelloc, which is not the order of the
        // itemsbase, userbase and logbase lines.
        EXPECT_EQ(connectionValues(), (QStringList{u""_s, u"3"_s, u"stale db"_s, u"ambrelitems"_s, u"ambrelusers"_s,
                                                   u"ambrellog"_s, u"ambreldisp"_s, u"ambrelusers"_s, u"ambrellog"_s,
                                                   u"ambrelitems"_s, u"ambrelloc"_s, u"ambrelloc"_s, u""_s, u"0"_s}));
        EXPECT_EQ(init::prefsdictionary.text(u"datalocation"_s), u"");
        EXPECT_EQ(init::initialsetup, init::SetupState::NotConfigured);
        EXPECT_EQ(datastore::dbusername, u"stale user") << "the credentials file is not read";
        EXPECT_FALSE(QFileInfo::exists(path(kConnection))) << "reading never creates the file";
    }
}

TEST_F(ConnectionFileTest, AFileThatCannotBeOpenedGivesTheDefaultsWithoutTheMarkerAndSaysWhy) {
    setStale();
    init::initialsetup = init::SetupState::CreateDatabases;
    // A folder at the file's own path exists but cannot be opened as a file, which sets this case
    // apart from a missing file.
    QDir().mkpath(path(kConnection));
    writeFile(kCredentials, "remembered\n");
    platform::tell(init::getdbaseprefs());
    EXPECT_EQ(init::itemsbase, u"ambrelitems");
    EXPECT_EQ(datastore::server, platform::DatabaseBackend::Server);
    // The default names are filled in, yet the setup state stays as it was: an unreadable file
    // must not pass for a first run.
    EXPECT_EQ(init::initialsetup, init::SetupState::CreateDatabases);
    EXPECT_EQ(datastore::dbusername, u"stale user");
    ASSERT_EQ(responder_.messages().size(), 1);
    EXPECT_TRUE(responder_.messages().first().startsWith(u"The connection settings could not be read from "_s +
                                                         path(kConnection) + u"; the default settings are used.\n"_s))
        << responder_.messages().first().toStdString();
}

TEST_F(ConnectionFileTest, WrittenValuesReadBack) {
    datastore::host = u"db.example.org"_s;
    datastore::server = platform::DatabaseBackend::MySql;
    datastore::databasename = u"ambrel"_s;
    init::itemsbase = u"items2"_s;
    init::userbase = QString();  // an empty name is written empty and reads back as its default
    datastore::host4 = u"Office DSN"_s;
    datastore::datalocation = u"/srv/ambrel data/"_s;
    databaseutils::servertype = databaseutils::OdbcDialect::Generic;
    ASSERT_TRUE(init::savedbaseprefs().ok());
    EXPECT_EQ(readFile(kConnection),
              "db.example.org\n1\nambrel\nitems2\n\nambrellog\nambreldisp\n\n\nOffice DSN\n\nambrelloc\n"
              "/srv/ambrel data/\n1\n");

    // Without this the globals set above would still be there, and the comparison would pass even
    // if nothing were read.
    resetModuleState();
    platform::tell(init::getdbaseprefs());
    EXPECT_EQ(connectionValues(),
              (QStringList{u"db.example.org"_s, u"1"_s, u"ambrel"_s, u"items2"_s, u"ambrelusers"_s, u"ambrellog"_s,
                           u"ambreldisp"_s, u"ambrelusers"_s, u"ambrellog"_s, u"Office DSN"_s, u"ambrelloc"_s,
                           u"ambrelloc"_s, u"/srv/ambrel data/"_s, u"1"_s}));
    EXPECT_EQ(init::prefsdictionary.text(u"datalocation"_s), u"/srv/ambrel data/");
    EXPECT_EQ(init::initialsetup, init::SetupState::Ready);
}

TEST_F(ConnectionFileTest, FilesOfEveryLengthAndLineEndRead) {
    struct Case {
        const char* name;
        QByteArray file;
        QStringList expected;  // the fourteen values afterwards
    };
    // Before each case: data location "/kept/" and dialect 1, which short files leave alone.
    const QStringList names = {u"ambrelitems"_s, u"ambrelusers"_s, u"ambrellog"_s, u"ambreldisp"_s, u"ambrelusers"_s,
                               u"ambrellog"_s,   u"ambrelitems"_s, u"ambrelloc"_s, u"ambrelloc"_s};
    auto values = [&](QString host, QString server, QString db, QString location, QString dialect) {
        return QStringList{host, server, db} + names + QStringList{location, dialect};
    };
    const std::vector<Case> cases = {
        {"twelve lines", "h\n3\nd\n\n\n\n\n\n\n\n\n\n", values(u"h"_s, u"3"_s, u"d"_s, u"/kept/"_s, u"1"_s)},
        {"thirteen lines", "h\n3\nd\n\n\n\n\n\n\n\n\n\n/data/\n", values(u"h"_s, u"3"_s, u"d"_s, u"/data/"_s, u"1"_s)},
        {"fourteen lines, CR", "h\r3\rd\r\r\r\r\r\r\r\r\r\r/data/\r0\r",
         values(u"h"_s, u"3"_s, u"d"_s, u"/data/"_s, u"0"_s)},
        {"fourteen lines, CR LF", "h\r\n3\r\nd\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n0\r\n",
         values(u"h"_s, u"3"_s, u"d"_s, u""_s, u"0"_s)},
        {"no line end at the end", "h\n3\nd\n\n\n\n\n\n\n\n\n\n/data/\n0",
         values(u"h"_s, u"3"_s, u"d"_s, u"/data/"_s, u"0"_s)},
        {"numbers that are not numbers", "\nmysql\n\n\n\n\n\n\n\n\n\n\n\nODBC\n",
         values(u""_s, u"0"_s, u""_s, u""_s, u"0"_s)},
        {"empty file", "", values(u""_s, u"0"_s, u""_s, u"/kept/"_s, u"1"_s)},
        {"blanks are kept", " h \n2\n d \n", values(u" h "_s, u"2"_s, u" d "_s, u"/kept/"_s, u"1"_s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        datastore::datalocation = u"/kept/"_s;
        databaseutils::servertype = databaseutils::OdbcDialect::Generic;
        writeFile(kConnection, c.file);
        platform::tell(init::getdbaseprefs());
        EXPECT_EQ(connectionValues(), c.expected);
    }
}

TEST_F(ConnectionFileTest, AFailedWriteLeavesThePreviousFile) {
    datastore::host = u"first"_s;
    ASSERT_TRUE(init::savedbaseprefs().ok());
    const QByteArray before = readFile(kConnection);
    datastore::host = u"second, a longer host name"_s;
    // The limit falls inside the first line, as the new host name alone is 26 bytes. Writing
    // straight over the old file would therefore leave it cut short, which the comparison below
    // would show.
    platform::AtomicWriter::setFailAfterBytesForTests(8);
    EXPECT_FALSE(init::savedbaseprefs().ok());
    EXPECT_EQ(readFile(kConnection), before);
}

// The remembered database password lives in the keyring under the user name; the file keeps the
// user name only.
TEST_F(ConnectionFileTest, RememberedCredentialsKeepThePasswordInTheKeyring) {
    datastore::dbusername = u"librarian"_s;
    datastore::dbpassword = u"s3cret"_s;
    ASSERT_TRUE(init::savedbaseprefs().ok());
    ASSERT_TRUE(init::savedbasecredentials().ok());
    EXPECT_EQ(readFile(kCredentials), "librarian\n\n");
    EXPECT_EQ(secrets_.entries().value(u"database/librarian"_s), u"s3cret");

    // With the globals forgotten, the user name can come only from the file and the password only
    // from the keyring.
    resetModuleState();
    platform::tell(init::getdbaseprefs());
    EXPECT_EQ(datastore::dbusername, u"librarian");
    EXPECT_EQ(datastore::dbpassword, u"s3cret");
}

TEST_F(ConnectionFileTest, CredentialsOfEarlierVersionsAndMissingKeyrings) {
    struct Case {
        const char* name;
        QByteArray file;
        std::optional<QString> kept;  // the keyring's entry for "librarian" before the read
        bool keyring = true;
        QString password;  // dbpassword afterwards
        std::optional<QString> keptAfter;
        QByteArray fileAfter;
    };
    // In "the keyring's entry wins", the file offers "old secret" and the keyring "s3cret": the
    // login gets "s3cret", the entry is not overwritten, and the file's second line is emptied. A
    // file with nothing in clear keeps its exact bytes, even without a line end.
    const std::vector<Case> cases = {
        {"keyring entry", "librarian\n\n", u"s3cret"_s, true, u"s3cret"_s, u"s3cret"_s, "librarian\n\n"},
        {"user name only", "librarian", std::nullopt, true, u""_s, std::nullopt, "librarian"},
        {"password in clear moves to the keyring", "librarian\nold secret\n", std::nullopt, true, u"old secret"_s,
         u"old secret"_s, "librarian\n\n"},
        {"the keyring's entry wins", "librarian\nold secret\n", u"s3cret"_s, true, u"s3cret"_s, u"s3cret"_s,
         "librarian\n\n"},
        // The keyring cannot take the password: the file keeps it, so that the next start has it too.
        {"no keyring service", "librarian\nold secret\n", std::nullopt, false, u"old secret"_s, std::nullopt,
         "librarian\nold secret\n"},
        {"no keyring service, nothing in clear", "librarian\n\n", std::nullopt, false, u""_s, std::nullopt,
         "librarian\n\n"},
    };
    // One connection file serves all the cases; without it each read would count as a first run
    // and skip the credentials.
    ASSERT_TRUE(init::savedbaseprefs().ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        secrets_.setUnavailable(false);
        secrets_.clear();
        if (c.kept) {
            ASSERT_TRUE(secrets_.write(u"database/librarian"_s, *c.kept).ok());
        }
        // Switched off only after the entry is stored, because the write above has to succeed.
        secrets_.setUnavailable(!c.keyring);
        datastore::dbusername.clear();
        // A credentials file that yields no password must still clear this one, as "user name
        // only" expects.
        datastore::dbpassword = u"typed before"_s;
        writeFile(kCredentials, c.file);
        platform::tell(init::getdbaseprefs());
        EXPECT_EQ(datastore::dbusername, u"librarian");
        EXPECT_EQ(datastore::dbpassword, c.password);
        EXPECT_EQ(readFile(kCredentials), c.fileAfter);
        secrets_.setUnavailable(false);
        EXPECT_EQ(secrets_.entries().value(u"database/librarian"_s), c.keptAfter.value_or(QString()));
        // A missing entry and an empty one both give an empty string above, so presence is checked
        // separately.
        EXPECT_EQ(secrets_.entries().contains(u"database/librarian"_s), c.keptAfter.has_value());
    }
}

// Unlike a credentials file without a password, which empties dbpassword, no file at all leaves
// both login values alone.
TEST_F(ConnectionFileTest, AMissingCredentialsFileKeepsWhatWasTyped) {
    ASSERT_TRUE(init::savedbaseprefs().ok());
    datastore::dbusername = u"typed"_s;
    datastore::dbpassword = u"typed password"_s;
    platform::tell(init::getdbaseprefs());
    EXPECT_EQ(datastore::dbusername, u"typed");
    EXPECT_EQ(datastore::dbpassword, u"typed password");
}

}  // namespace
