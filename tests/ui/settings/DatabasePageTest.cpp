// The database page and the buttons that act on the databases: the fields each back end shows, the
// page filled from the connection settings, "Setup Database" and the upgrade import it offers, the
// upgrade export and import on real embedded databases, and the two folder buttons.
#include "ui/settings/SettingsFixture.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/booking/BookingRecords.h"
#include "data/dump/DumpExport.h"
#include "data/upgrade/Setup.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/StaticText.h"
#include "prefs/ConnectionFile.h"
#include "ui/settings/DatabasePage.h"
#include "ui/settings/SettingsCalls.h"
#include "ui/settings/Showprefs.h"

#include <QDir>
#include <QFileInfo>

namespace ambrel::ui::test {
namespace {

class DatabasePageTest : public SettingsFixture {
protected:
    void TearDown() override {
        databaseutils::setMakecode({});
        databaseutils::resetConnections();
        SettingsFixture::TearDown();
    }
    QStringList connectionFile() const {
        return QString::fromUtf8(readFile(QStringLiteral("Preferences/AMdbase.prf"))).split(u'\n');
    }
};

// Choosing a back end empties the connection fields and shows those it needs, with their captions;
// the database names keep what was typed.
TEST_F(DatabasePageTest, EachBackEndShowsTheFieldsItNeeds) {
    datastore::host = QStringLiteral("db.example.org");
    datastore::host4 = QStringLiteral("stockdsn");
    showprefs(DatabaseTopic);
    settings& w = window();
    QStringList rows;
    for (int row = 0; row < w.PopupMenu11().rowCount(); ++row) rows << w.PopupMenu11().row(row);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Ambrel"), QStringLiteral("mySQL"), QStringLiteral("ODBC"),
                                 QStringLiteral("Ambrel Pro Server"), QStringLiteral("ODBC SQL Server")}));
    struct View {
        int row;
        const char* host;  // field 11 and its caption 68, empty when hidden
        const char* hostText;
        bool logOn;  // fields 15 and 16, captioned "User Name" and "Password"
    };
    const View views[] = {
        {1, "Host", "db.example.org", true}, {0, "", "", false},
        {2, "Data DSN", "stockdsn", false},  {3, "Host", "db.example.org", true},
        {4, "Data DSN", "stockdsn", false},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.row);
        w.mainprefs(11).setText(QStringLiteral("typed host"));
        w.mainprefs(15).setText(QStringLiteral("typed user"));
        w.mainprefs(16).setText(QStringLiteral("typed secret"));
        w.mainprefs(17).setText(QStringLiteral("typed items"));
        w.PopupMenu11().setListIndex(view.row);
        const bool host = view.host[0] != '\0';
        EXPECT_EQ(w.mainprefs(11).visible(), host);
        EXPECT_EQ(w.screentext(68).visible(), host);
        EXPECT_EQ(w.screentext(68).text(), QString::fromLatin1(view.host));
        EXPECT_EQ(w.mainprefs(11).text(), QString::fromLatin1(view.hostText));
        EXPECT_EQ(w.screentext(82).visible(), host);
        for (const int field : {15, 16}) {
            EXPECT_EQ(w.mainprefs(field).visible(), view.logOn);
            EXPECT_EQ(w.mainprefs(field).text(), QString());
        }
        EXPECT_EQ(w.screentext(72).text(), view.logOn ? QStringLiteral("User Name") : QString());
        EXPECT_EQ(w.screentext(73).text(), view.logOn ? QStringLiteral("Password") : QString());
        for (const int never : {12, 13, 14}) EXPECT_FALSE(w.mainprefs(never).visible());
        EXPECT_EQ(w.mainprefs(17).text(), QStringLiteral("typed items"));
    }
}

// The database topic refills the page from the connection settings over what was typed, with the
// ODBC source of the SQL Server dialect on its own row, and the name captions in the record titles.
TEST_F(DatabasePageTest, TheDatabaseTopicFillsThePageFromTheConnectionSettings) {
    datastore::server = platform::DatabaseBackend::Odbc;
    databaseutils::servertype = databaseutils::OdbcDialect::SqlServer;
    datastore::host = QStringLiteral("sqlhost");
    datastore::host2 = QStringLiteral("h2");
    datastore::host3 = QStringLiteral("h3");
    datastore::host5 = QStringLiteral("h5");
    datastore::host4 = QStringLiteral("dsn");
    init::itemsbase = QStringLiteral("books");
    init::dispbase = QString();
    init::data1title = QStringLiteral("book copy");
    init::initialsetup = init::SetupState::CreateDatabases;  // the page is left and opened again without a question
    settings& w = window();
    // Opened on another topic, the list shows the stored back end's row too.
    EXPECT_EQ(w.PopupMenu11().listIndex(), 4);
    w.mainprefs(17).setText(QStringLiteral("typed"));
    showprefs(DatabaseTopic);
    EXPECT_EQ(w.PopupMenu11().text(), QStringLiteral("ODBC SQL Server"));
    const DatabasePageEntries page = readDatabasePage(w);
    EXPECT_EQ(page.backEnd, 4);
    EXPECT_EQ(page.host, QStringLiteral("sqlhost"));
    EXPECT_EQ(page.host2 + page.host3 + page.host5, QStringLiteral("h2h3h5"));
    EXPECT_EQ(page.itemsbase, QStringLiteral("books"));
    EXPECT_EQ(page.dispbase, QString());
    EXPECT_EQ(w.screentext(75).text(), QStringLiteral("Book Copy Database"));
    EXPECT_EQ(w.screentext(76).text(), QStringLiteral("User Database"));
    EXPECT_EQ(w.screentext(79).text(), QStringLiteral("Dispatch Database"));
    databaseutils::servertype = databaseutils::OdbcDialect::Generic;
    showprefs(DatabaseTopic);
    EXPECT_EQ(w.PopupMenu11().listIndex(), 2);
    // Names are read trimmed; the rest as typed.
    w.mainprefs(18).setText(QStringLiteral("  members "));
    w.mainprefs(11).setText(QStringLiteral(" host "));
    EXPECT_EQ(readDatabasePage(w).userbase, QStringLiteral("members"));
    EXPECT_EQ(readDatabasePage(w).host, QStringLiteral(" host "));
    // Nothing on the page reaches the settings through OK.
    press(1);
    EXPECT_EQ(datastore::host, QStringLiteral("sqlhost"));
    EXPECT_FALSE(init::prefsdictionary.hasKey(QStringLiteral("host")));
}

// The upgrade import goes only into databases that a set-up has just made.
TEST_F(DatabasePageTest, SetupDatabaseOffersTheUpgradeImportOnlyAfterASetUpThatWorked) {
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Exports"))));
    writeFile(QStringLiteral("Exports/ambrelitems.TXT"), "\r");
    int setups = 0;
    int result = 0;
    settingsCalls().setupdatabases = [&] {
        ++setups;
        return result;
    };
    init::initialsetup = init::SetupState::CreateDatabases;
    showprefs(DatabaseTopic);
    press(26);
    EXPECT_EQ(setups, 1);
    EXPECT_TRUE(responder_.prompts().empty());
    result = 1;
    responder_.answerNo();
    press(26);
    EXPECT_EQ(setups, 2);
    EXPECT_EQ(responder_.questions(),
              QStringList{QStringLiteral("Some data exists from a previous version, do you want to import it?")});
}

// The upgrade export and import on the embedded databases, from the Booking sub-page.
TEST_F(DatabasePageTest, TheUpgradeButtonsDumpAndReloadTheDatabases) {
    init::initialsetup = init::SetupState::CreateDatabases;
    ASSERT_TRUE(databaseutils::initialisedatabasesA());
    init::initialsetup = init::SetupState::Ready;
    const auto execute = [](const QString& database, const QString& statement, const QVariantList& values) {
        databaseutils::OpenDatabase db(database);
        ASSERT_TRUE(db);
        EXPECT_TRUE(db->execute(statement, values)) << db->errorMessage().toStdString();
        db.close();
    };
    execute(init::itemsbase, QStringLiteral("insert into items (itemfield0) values (?)"),
            {QStringLiteral("0306406152")});
    execute(init::logbase, QStringLiteral("insert into log (itemid, userid) values (?, ?)"),
            {QStringLiteral("0306406152"), QStringLiteral("U1")});
    // A booking's saved copies of the item's booking columns hold no item ID; their holder is a user
    // whose ID looks like an ISBN-10, and stays as it is.
    datastore::ItemBookingColumns before;
    before[datastore::ItemBookingColumns::Status] = QStringLiteral("IN");
    datastore::ItemBookingColumns after = before;
    after[datastore::ItemBookingColumns::Status] = QStringLiteral("OUT");
    after[datastore::ItemBookingColumns::Holder] = QStringLiteral("0131103628");
    execute(init::logbase,
            QStringLiteral("insert into pendingitems (booking, itemid, userid, direction, itembefore, itemafter) "
                           "values (?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("B1"), QStringLiteral("0306406152"), QStringLiteral("0131103628"), QStringLiteral("OUT"),
             before.toJson(), after.toJson()});
    // A user and a location whose IDs look like ISBN-10s keep their pictures.
    for (const QString& name : {init::userbase, init::locbase}) {
        execute(name, QStringLiteral("insert into Pictures (ID, Picture) values (?, ?)"),
                {QStringLiteral("0306406152"), QByteArray("x")});
    }
    // The barcode engine's EAN-13 check digit, as the label engine gives it.
    databaseutils::setMakecode([](const QString&, const QString& code, double, double, double, int, int) {
        int sum = 0;
        for (int i = 0; i < 12; ++i) sum += (code.at(i).unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
        QString readable;
        for (const QChar digit : code.left(12) + QString::number((10 - sum % 10) % 10)) readable += digit + u';';
        return QStringLiteral("bars\r") + readable;
    });

    showprefs(DefaultSettingsTopic);
    window().checkBox(u"CheckBox20").setValue(true);
    press(6);
    for (const QString& name : {init::itemsbase, init::userbase, init::logbase, init::locbase}) {
        EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Exports/") + name + QStringLiteral(".TXT"))))
            << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Exports/") + init::dispbase + QStringLiteral(".TXT"))));
    const QByteArray items = readFile(QStringLiteral("Exports/ambrelitems.TXT"));
    EXPECT_TRUE(items.contains("9780306406157"));
    EXPECT_FALSE(items.contains("0306406152"));
    const QByteArray log = readFile(QStringLiteral("Exports/ambrellog.TXT"));
    EXPECT_TRUE(log.contains("9780306406157"));
    EXPECT_FALSE(log.contains("0306406152")) << log.toStdString();
    EXPECT_FALSE(log.contains("9780131103627")) << log.toStdString();
    for (const QString& name : {init::userbase, init::locbase}) {
        const QByteArray dump = readFile(QStringLiteral("Exports/") + name + QStringLiteral(".TXT"));
        EXPECT_TRUE(dump.contains("0306406152,Image:")) << dump.toStdString();
        EXPECT_FALSE(dump.contains("9780306406157")) << dump.toStdString();
    }
    ASSERT_EQ(responder_.messages().size(), 1);

    // A new installation's empty databases take the dump.
    execute(init::itemsbase, QStringLiteral("delete from items"), {});
    execute(init::logbase, QStringLiteral("delete from pendingitems"), {});
    press(7);
    databaseutils::OpenDatabase db(init::itemsbase);
    auto rows = db->select(QStringLiteral("select itemfield0 from items"));
    ASSERT_TRUE(rows);
    ASSERT_FALSE(rows->eof());
    EXPECT_EQ(rows->value(1).toString(), QStringLiteral("9780306406157"));
    rows->close();
    db.close();
    EXPECT_EQ(responder_.messages().size(), 2);
    // The interrupted booking still completes on the converted item: its copies come back as saved.
    databaseutils::OpenDatabase logdb(init::logbase);
    auto pending = logdb->select(QStringLiteral("select itemid, userid, itembefore, itemafter from pendingitems"));
    ASSERT_TRUE(pending);
    ASSERT_FALSE(pending->eof());
    EXPECT_EQ(pending->value(1).toString(), QStringLiteral("9780306406157"));
    EXPECT_EQ(pending->value(2).toString(), QStringLiteral("0131103628"));
    EXPECT_EQ(datastore::ItemBookingColumns::fromJson(pending->value(3).toString()), before);
    EXPECT_EQ(datastore::ItemBookingColumns::fromJson(pending->value(4).toString()), after);
    pending->moveNext();
    EXPECT_TRUE(pending->eof());
    pending->close();
    logdb.close();
}

TEST_F(DatabasePageTest, TheFolderButtonsFillTheirFields) {
    const QString backups = path(QStringLiteral("safe"));
    const QString data = path(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(backups) && QDir().mkpath(data));
    init::prefsdictionary.setValue(QStringLiteral("backuplocation"), QStringLiteral("Backups"));
    showprefs(DefaultSettingsTopic);
    press(36);  // the Extras sub-page
    settings& w = window();

    // A cancelled dialog changes nothing.
    responder_.choosePath(QString());
    press(9);
    EXPECT_EQ(w.mainprefs(1).text(), QStringLiteral("Backups"));
    responder_.choosePath(backups);
    press(9);
    EXPECT_EQ(w.mainprefs(1).text(), backups + u'/');

    // A folder without the databases is taken only when the operator says so, and then only from
    // the next start: this run keeps its databases.
    responder_.choosePath(data);
    responder_.answerNo();
    press(22);
    EXPECT_EQ(w.mainprefs(22).text(), QString());
    EXPECT_EQ(connectionFile().value(12), QString());
    ASSERT_EQ(responder_.questions().size(), 1);
    EXPECT_TRUE(responder_.questions().first().contains(QStringLiteral("ambrelitems")));
    responder_.choosePath(data);
    responder_.answerYes();
    press(22);
    EXPECT_EQ(w.mainprefs(22).text(), data + u'/');
    EXPECT_EQ(datastore::datalocation, QString());
    EXPECT_EQ(connectionFile().value(12), data + u'/');
    EXPECT_EQ(responder_.messages().last(), QStringLiteral("You need to restart for this to take effect"));
    EXPECT_EQ(databaseutils::embeddedPath(QStringLiteral("stock")), path(QStringLiteral("stock.amb")));

    // Cancel keeps the backup folder as it was, and the database folder as chosen.
    press(0);
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("backuplocation")), QStringLiteral("Backups"));
    EXPECT_EQ(connectionFile().value(12), data + u'/');
    // The next start takes it.
    ASSERT_TRUE(init::getdbaseprefs());
    EXPECT_EQ(datastore::datalocation, data + u'/');
}

// A typed database folder is checked as a chosen one and kept for the next start, without the
// question when the folder holds the databases.
TEST_F(DatabasePageTest, ATypedDatabaseFolderIsWrittenForTheNextStart) {
    const QString data = path(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    for (const QString& name : {init::itemsbase, init::userbase, init::logbase, init::locbase})
        writeFile(QStringLiteral("data/") + name + QStringLiteral(".amb"), "");
    showprefs(DefaultSettingsTopic);
    press(36);
    window().mainprefs(22).setText(data);
    press(1);  // OK
    EXPECT_TRUE(responder_.questions().isEmpty());
    EXPECT_EQ(datastore::datalocation, QString());
    EXPECT_EQ(connectionFile().value(12), data + u'/');
    EXPECT_EQ(responder_.messages(), QStringList{QStringLiteral("You need to restart for this to take effect")});
    ASSERT_TRUE(init::getdbaseprefs());
    EXPECT_EQ(datastore::datalocation, data + u'/');
}

TEST_F(DatabasePageTest, AConnectionFileThatCannotBeWrittenIsReported) {
    // Something that is no folder where the preferences folder belongs.
    writeFile(QStringLiteral("Preferences"), "not a folder");
    const QString data = path(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    showprefs(DefaultSettingsTopic);
    press(36);
    responder_.choosePath(data);
    responder_.answerYes();
    press(22);
    const QStringList messages = responder_.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The connection settings could not be saved: ")));
    EXPECT_EQ(messages[1], QStringLiteral("You need to restart for this to take effect"));
    EXPECT_EQ(datastore::datalocation, QString());
}

}  // namespace
}  // namespace ambrel::ui::test
