// The database connection dialog driven as the operator drives it: the back-end views, the checks
// on the entries, log-ons refused and accepted by the test server, and what Connect saves.
#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/BusyMessage.h"
#include "data/Connections.h"
#include "data/ServerClient.h"
#include "data/ServerHandle.h"
#include "data/TestBackends.h"
#include "data/TestDatabases.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/WindowInstance.h"
#include "prefs/SecretNames.h"
#include "support/AppTest.h"
#include "support/QtPrinters.h"
#include "support/TestServices.h"
#include "ui/common/ProgramLogo.h"
#include "ui/dbconnect/Dbaseconnect.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>

#include <array>

namespace {

using namespace ambrel;
using ambrel::testing::RecordingBusy;
using platform::Button;
using platform::CheckBox;
using platform::PopupMenu;

// The database server as the dialog's log-on sees it: it greets or it does not.
class FakeServerClient final : public databaseutils::ServerClient {
public:
    // Notes the attempt before deciding on it, so a refused log-on is listed in opened just like
    // an accepted one. An entry reads host|database|user, and the password is left out of it. The
    // answer then depends on greets alone, whatever the credentials are.
    platform::Result<std::shared_ptr<platform::Database>> open(const QString& host, const QString& databaseName,
                                                               const QString& userName,
                                                               const QString& password) override {
        opened.append(host + u'|' + databaseName + u'|' + userName);
        // The failure carries a code but an empty text, so nothing from this client can supply the
        // wording of a message.
        if (!greets) return platform::Status::failure(platform::Code::Unavailable, QString());
        return std::make_shared<databaseutils::ServerHandle>(host, databaseName, userName, password);
    }
    // Logging on is as far as this server goes: a query fails, while execute below reports success
    // without doing anything.
    platform::Result<std::unique_ptr<platform::RecordSet>> query(const databaseutils::ServerHandle&,
                                                                 const QString&) override {
        return platform::Status::failure(QStringLiteral("no tables here"));
    }
    platform::Status execute(const databaseutils::ServerHandle&, const QString&) override {
        return platform::Status::success();
    }

    // Read afresh at each open, so a test can turn the server from refusing to accepting between
    // two presses of Connect.
    bool greets = true;
    QStringList opened;
};

class DbaseconnectTest : public ambrel::testing::AppTest {
protected:
    // The settings are globals that the dialog reads when it is made, so they are set here, before
    // a test first calls dialog(). host fills the host field for the mySQL and Ambrel Pro Server
    // rows, host4 for the two ODBC rows.
    void SetUp() override {
        AppTest::SetUp();
        databaseutils::resetConnections();
        datastore::server = platform::DatabaseBackend::MySql;
        datastore::host = QStringLiteral("db.example.org");
        datastore::host4 = QStringLiteral("stockdsn");
        init::itemsbase = QStringLiteral("stockitems");
        // Starting from true makes a later false mean something: it shows that the dialog was
        // opened and that Connect has not succeeded since.
        init::yes = true;  // the dialog's opening makes it false
    }
    // Looks the dialog up with existingInstance because dialog() would make a new one just to
    // close it. The logo provider is a global as well, and is emptied so that one test's logo does
    // not turn up in another's dialog.
    void TearDown() override {
        if (auto* open = platform::existingInstance<dbaseconnect>()) open->close();
        // Qt holds a deferred deletion back until an event loop runs, and none runs here.
        // Delivering those events by hand lets the dialog go before the connections are reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        databaseutils::resetConnections();
        ui::setProgramLogoProvider({});
        AppTest::TearDown();
    }

    // Makes the dialog on first use. After a Connect that succeeded, ask closed() rather than
    // this, or a fresh dialog opens and makes init::yes false again.
    dbaseconnect& dialog() { return platform::instance<dbaseconnect>(); }
    // With kNoIndex the control is looked up by name alone; otherwise the index picks one of
    // several controls that share the name, such as the five EditField4 name fields.
    platform::Control* field(const char* name, int index = platform::kNoIndex) {
        return index == platform::kNoIndex ? dialog().control(QString::fromLatin1(name))
                                           : dialog().control(QString::fromLatin1(name), index);
    }
    // The dialog has gone (a later use would make a new one).
    static bool closed() { return platform::existingInstance<dbaseconnect>() == nullptr; }
    // Rows count from 0: embedded files, mySQL, ODBC, Ambrel Pro Server, ODBC SQL Server. Changing
    // the row refills the fields from the settings, so choose before typing.
    void choose(int row) { dialog().control<PopupMenu>(u"PopupMenu1")->setListIndex(row); }
    void type(const char* name, const QString& text, int index = platform::kNoIndex) {
        field(name, index)->setText(text);
    }
    void connect() { dialog().control<Button>(u"PushButton1")->push(); }
    // Splits the saved file into its lines, so value(1) is the second line. The text ends with a
    // line break, which gives one last empty entry: 14 lines come back as 15 entries.
    QStringList connectionFile() const {
        return QString::fromUtf8(readFile(QStringLiteral("Preferences/AMdbase.prf"))).split(u'\n');
    }
};

TEST_F(DbaseconnectTest, EachBackEndShowsItsOwnFieldsFilledFromTheSettings) {
    // The word for items is set in lower case here and expected with a capital in the first label,
    // "Pupil Database". It is set, like the logo provider, before the first dialog() call makes
    // the window.
    init::data1title = QStringLiteral("pupil");
    ui::setProgramLogoProvider([] {
        // One flat colour lets a single pixel tell whether the logo was drawn at a given place.
        QImage logo(20, 10, QImage::Format_RGB32);
        logo.fill(QColor(200, 0, 0));
        return logo;
    });
    auto* menu = dialog().control<PopupMenu>(u"PopupMenu1");
    QStringList rows;
    for (int i = 0; i < menu->rowCount(); ++i) rows.append(menu->row(i));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Ambrel"), QStringLiteral("mySQL"), QStringLiteral("ODBC"),
                                 QStringLiteral("Ambrel Pro Server"), QStringLiteral("ODBC SQL Server")}));
    // SetUp chose MySql, which is row 1 of the menu.
    EXPECT_EQ(menu->listIndex(), 1);
    EXPECT_FALSE(init::yes);

    struct View {
        int row;
        // host covers the host field and its label; logOn covers the user and password fields with
        // theirs. The two differ for ODBC, which shows a source name but asks for no log-on.
        bool host, logOn;
        const char* hostLabel;
        // Compared for row 0 too, where the field is hidden: it must be emptied and not keep the
        // text typed before.
        QString hostText;
    };
    const View views[] = {
        {0, false, false, "", QString()},
        {1, true, true, "Host", QStringLiteral("db.example.org")},
        {2, true, false, "Data DSN", QStringLiteral("stockdsn")},
        {3, true, true, "Host", QStringLiteral("db.example.org")},
        {4, true, false, "Data DSN", QStringLiteral("stockdsn")},
    };
    // The menu opens on row 1 and the table begins at row 0, so each pass really changes the back
    // end and triggers the refill.
    for (const View& view : views) {
        SCOPED_TRACE(view.row);
        // What the operator typed is replaced by the settings whenever the back end changes.
        type("EditField1", QStringLiteral("typed host"));
        type("EditField3", QStringLiteral("typed user"));
        type("EditField4", QStringLiteral("typed name"), 0);
        choose(view.row);
        EXPECT_EQ(field("EditField1")->visible(), view.host);
        EXPECT_EQ(field("StaticText3")->visible(), view.host);
        // The embedded row hides the label, so its text is left unchecked and the empty hostLabel
        // in the table is never compared.
        if (view.host) {
            EXPECT_EQ(field("StaticText3")->text(), QString::fromLatin1(view.hostLabel));
        }
        EXPECT_EQ(field("EditField1")->text(), view.hostText);
        for (const char* name : {"EditField3", "EditField2", "StaticText6", "StaticText5"}) {
            EXPECT_EQ(field(name)->visible(), view.logOn) << name;
        }
        EXPECT_EQ(field("EditField3")->text(), QString());
        EXPECT_EQ(field("EditField2")->text(), QString());
        QStringList names, labels;
        for (int i = 0; i < 5; ++i) {
            names.append(field("EditField4", i)->text());
            labels.append(field("StaticText8", i)->text());
        }
        // The index order is item, user, location, log, dispatch, and the tests below that type by
        // index depend on it. "stockitems" is the value from SetUp, back in place of "typed name".
        EXPECT_EQ(names,
                  (QStringList{QStringLiteral("stockitems"), QStringLiteral("ambrelusers"), QStringLiteral("ambrelloc"),
                               QStringLiteral("ambrellog"), QStringLiteral("ambreldisp")}));
        EXPECT_EQ(labels, (QStringList{QStringLiteral("Pupil Database"), QStringLiteral("User Database"),
                                       QStringLiteral("Location Database"), QStringLiteral("Log Database"),
                                       QStringLiteral("Dispatch Database")}));
    }
    for (const char* hidden : {"EditField5", "EditField6", "EditField7"}) EXPECT_FALSE(field(hidden)->visible());
    // The logo lies beside the fields, its top left corner at 30, 175.
    EXPECT_EQ(dialog().backdrop().pixelColor(30, 175), QColor(200, 0, 0));
    // One pixel further left is still transparent, which pins the logo's left edge to 30 exactly.
    EXPECT_EQ(dialog().backdrop().pixelColor(29, 175).alpha(), 0);
}

// The pop-up shows the back end that was saved, the ODBC dialect included, so that Connect keeps it.
TEST_F(DbaseconnectTest, ReopeningSelectsTheSavedBackEndAndOdbcDialect) {
    using databaseutils::OdbcDialect;
    using platform::DatabaseBackend;
    struct Row {
        const char* name;
        DatabaseBackend server;
        // The dialect matters for the Odbc rows alone. The other rows carry one as well, to show
        // that it does not sway their selection: Embedded with SqlServer still selects row 0.
        OdbcDialect dialect;
        // The expected menu row; -1 means that nothing is selected, as for a back-end code the
        // menu does not know.
        int selected;
    };
    const Row rows[] = {
        {"embedded files", DatabaseBackend::Embedded, OdbcDialect::SqlServer, 0},
        {"MySQL", DatabaseBackend::MySql, OdbcDialect::SqlServer, 1},
        {"generic ODBC", DatabaseBackend::Odbc, OdbcDialect::Generic, 2},
        {"database server", DatabaseBackend::Server, OdbcDialect::Generic, 3},
        {"ODBC SQL Server", DatabaseBackend::Odbc, OdbcDialect::SqlServer, 4},
        {"any other dialect code is generic ODBC", DatabaseBackend::Odbc, static_cast<OdbcDialect>(7), 2},
        {"no back end", static_cast<DatabaseBackend>(9), OdbcDialect::SqlServer, -1},
    };
    // The selection is made when the dialog opens, so each pass stores the settings first, lets
    // dialog() make a new window, and then gets rid of it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        datastore::server = row.server;
        databaseutils::servertype = row.dialect;
        EXPECT_EQ(dialog().control<PopupMenu>(u"PopupMenu1")->listIndex(), row.selected);
        dialog().close();
        // Without this delivery a window that is closed but not yet deleted could still be there
        // when the next pass asks for a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The last pass left an unknown back end in the settings. This puts ODBC SQL Server there, so
    // the next dialog opens on row 4 and Connect is pressed without the menu being touched.
    datastore::server = DatabaseBackend::Odbc;
    databaseutils::servertype = OdbcDialect::SqlServer;
    type("EditField1", QStringLiteral("mssql"));
    connect();
    ASSERT_TRUE(closed());
    EXPECT_EQ(databaseutils::servertype, OdbcDialect::SqlServer);
    // Both ODBC rows save back-end code 2, so this line cannot tell them apart. The 14th line
    // does: 0 for SQL Server here, 1 for generic ODBC in the table of the log-on-free rows below.
    EXPECT_EQ(connectionFile().value(1), QStringLiteral("2"));
    EXPECT_EQ(connectionFile().value(13), QStringLiteral("0"));
}

TEST_F(DbaseconnectTest, ReturnOrEnterLeadsFromHostToPasswordToConnect) {
    dialog().activateWindow();
    // Sends the key straight to the control's widget and returns once it has been handled, so
    // focus can be checked on the next line. Return carries the text "\r" while Enter carries
    // none, so Enter has to be recognised by its key code.
    const auto press = [](platform::Control* control, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier,
                        key == Qt::Key_Return ? QStringLiteral("\r") : QString());
        QApplication::sendEvent(control->widget(), &event);
    };
    field("EditField1")->setFocus();
    press(field("EditField1"), Qt::Key_Return);
    // Asks the dialog for its focus widget, not the application, so the answer does not depend on
    // the test window being the active one.
    EXPECT_EQ(dialog().focusWidget(), field("EditField3")->widget());
    press(field("EditField3"), Qt::Key_Enter);
    EXPECT_EQ(dialog().focusWidget(), field("EditField2")->widget());
    // Called directly to get at the answer itself: false is what the handlers give for a key they
    // do not act on, here a tab and an ordinary letter.
    EXPECT_FALSE(dialog().EditField1_KeyDown(QStringLiteral("\t")));
    EXPECT_FALSE(dialog().EditField2_KeyDown(QStringLiteral("a")));

    // Return in the password field presses Connect, which asks for the host first.
    type("EditField1", QStringLiteral("  "));
    // The host is two blanks and the user and password are empty, yet the host is the one thing
    // complained of. That shows both that blanks count as no host and that the host is checked
    // before the log-on.
    press(field("EditField2"), Qt::Key_Return);
    EXPECT_EQ(responder_.messages(), QStringList{QStringLiteral("A host address must be entered.")});
}

TEST_F(DbaseconnectTest, ConnectInsistsOnTheNamesAndOnAHost) {
    // The messages use the installation's own word for users, in lower case as it is set: "Please
    // enter a borrower database name".
    init::data2title = QStringLiteral("borrower");
    struct Row {
        const char* name;
        int backEnd;
        std::array<QString, 4> names;  // items, users, locations, log
        QString host;
        const char* message;
    };
    const QString n = QStringLiteral("n");
    // A row with two gaps shows which check comes first. The first lacks both the item and the
    // user name and gets the item message alone; the fifth lacks host and log-on and gets the host
    // message alone.
    const Row rows[] = {
        {"no item or user name", 0, {QString(), QString(), n, n}, {}, "Please enter an item database name"},
        {"a user name of blanks", 0, {n, QStringLiteral("   "), n, n}, {}, "Please enter a borrower database name"},
        {"no log name", 0, {n, n, n, QString()}, {}, "Please enter a log database name"},
        {"no location name", 0, {n, n, QString(), n}, {}, "Please enter a location database name"},
        {"no host for the server", 1, {n, n, n, n}, QStringLiteral(" "), "A host address must be entered."},
        {"no log-on for the server",
         1,
         {n, n, n, n},
         QStringLiteral("db.example.org"),
         "A user name and password must be entered, please enter these and try again"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The whole message list is compared below, so the previous row's message has to go first.
        responder_.clear();
        choose(row.backEnd);
        // Fills the four required names. The fifth, for dispatch, is left as it stands, since
        // Connect does not insist on it.
        for (int i = 0; i < 4; ++i) type("EditField4", row.names[i], i);
        type("EditField1", row.host);
        connect();
        EXPECT_EQ(responder_.messages(), QStringList{QString::fromUtf8(row.message)});
        // A refused Connect leaves the dialog open with nothing written, which is also what lets
        // the next row go on using the same window.
        EXPECT_FALSE(closed());
        EXPECT_FALSE(init::yes);
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Preferences/AMdbase.prf"))));
    }
}

TEST_F(DbaseconnectTest, TheServerRefusesAWrongPasswordAndTheRightOneIsSavedAndRemembered) {
    RecordingBusy busy;
    const ambrel::testing::MysqlServer server = ambrel::testing::mysqlServer();
    // The port travels in the host field after a colon, and the saved file is expected to hold the
    // same joined text.
    const QString host = server.host + u':' + QString::number(server.port);
    // showModal does not return until the dialog has closed, so the operator's part is registered
    // beforehand and runs while the dialog is up. The second Connect inside it succeeds and closes
    // the dialog, which ends the wait.
    responder_.onModal([&](QObject*) {
        type("EditField1", host);
        type("EditField3", server.user);
        type("EditField2", QStringLiteral("not the password"));
        // Ticks the box that has the log-on remembered; the two checks at the end of this test
        // depend on it.
        dialog().control<CheckBox>(u"CheckBox1")->setValue(true);
        connect();
        ASSERT_EQ(responder_.messages().size(), 1);
        // Only the beginning is compared, because the text after "Access denied" comes from the
        // server and names the account and the machine.
        EXPECT_TRUE(responder_.messages().first().startsWith(QStringLiteral(
            "Cannot access MySQL database . Please check access privileges and try again\nAccess denied")))
            << responder_.messages().first().toStdString();
        EXPECT_FALSE(closed());
        EXPECT_FALSE(init::yes);
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Preferences/AMdbase.prf"))));
        EXPECT_EQ(datastore::host, host);  // taken, though nothing was saved

        // The host, user and tick from the first attempt are still in the dialog, so a new
        // password is enough for the second.
        type("EditField2", server.password);
        connect();
    });
    dialog().showModal();

    EXPECT_TRUE(init::yes);
    EXPECT_TRUE(closed());
    // Still the one message from the refused attempt: success adds none.
    EXPECT_EQ(responder_.messages().size(), 1);
    // One show and one close for two presses of Connect, so the busy window appears only after the
    // server has accepted the log-on.
    EXPECT_EQ(busy.log, (QStringList{QStringLiteral("show Connection to MySQL server established now checking tables"),
                                     QStringLiteral("close")}));
    EXPECT_EQ(connectionFile(),
              (QStringList{host, QStringLiteral("1"), QString(), QStringLiteral("stockitems"),
                           QStringLiteral("ambrelusers"), QStringLiteral("ambrellog"), QStringLiteral("ambreldisp"),
                           QString(), QString(), QStringLiteral("stockdsn"), QString(), QStringLiteral("ambrelloc"),
                           QString(), QStringLiteral("0"), QString()}));
    // The file holds the user name and an empty line where a password might be looked for. The
    // password goes to the secret store, under a name made from the user name.
    EXPECT_EQ(readFile(QStringLiteral("Preferences/AMdbasep.prf")), (server.user + QStringLiteral("\n\n")).toUtf8());
    EXPECT_EQ(secrets_.secretOrNothing(init::databaseSecretName(server.user)), server.password);
}

TEST_F(DbaseconnectTest, TheFileAndOdbcRowsAreTakenWithoutALogOn) {
    struct Row {
        const char* name;
        int backEnd;
        QString host;
        // Whether the box for remembering the log-on is ticked, which decides if the credentials
        // file is rewritten.
        bool remember;
        QStringList lines;        // lines 1 to 3, 10 and 14 of the connection file
        QByteArray credentials;   // the credentials file afterwards
        const char* established;  // the busy window's text
    };
    const Row rows[] = {
        {"embedded files, remembering the log-on held before",
         0,
         QString(),
         true,
         {QString(), QStringLiteral("0"), QString(), QStringLiteral("stockdsn"), QStringLiteral("0")},
         "kept\n\n",
         "Connection to Ambrel Databases established now checking tables"},
        {"ODBC, a source typed with blanks",
         2,
         QStringLiteral("  salesdsn "),
         true,
         {QStringLiteral("  salesdsn "), QStringLiteral("2"), QStringLiteral("salesdsn"), QStringLiteral("salesdsn"),
          QStringLiteral("1")},
         "\n\n",
         "Connection to ODBC server established now checking tables"},
        {"ODBC SQL Server, the log-on not remembered",
         4,
         QStringLiteral("mssql"),
         false,
         {QStringLiteral("mssql"), QStringLiteral("2"), QStringLiteral("mssql"), QStringLiteral("mssql"),
          QStringLiteral("0")},
         "earlier\n\n",
         "Connection to ODBC server established now checking tables"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingBusy busy;
        // Set again for each row, as a log-on held from before, so that no row depends on what the
        // previous Connect left in these globals.
        datastore::dbusername = QStringLiteral("kept");
        datastore::dbpassword = QStringLiteral("kept password");
        // A file from an earlier session shows whether Connect wrote one: "earlier" must survive
        // where the box is not ticked and be replaced where it is.
        writeFile(QStringLiteral("Preferences/AMdbasep.prf"), "earlier\n\n");
        choose(row.backEnd);
        type("EditField1", row.host);
        type("EditField4", QString(), 4);  // the despatch name may be empty
        dialog().control<CheckBox>(u"CheckBox1")->setValue(row.remember);
        connect();
        EXPECT_TRUE(init::yes);
        EXPECT_TRUE(closed());
        const QStringList file = connectionFile();
        // Stops the test here if the file is short, because the fixed indexes below would
        // otherwise reach past the end of the list.
        ASSERT_EQ(file.size(), 15);
        EXPECT_EQ((QStringList{file[0], file[1], file[2], file[9], file[13]}), row.lines);
        EXPECT_EQ(file[6], QString());
        EXPECT_EQ(readFile(QStringLiteral("Preferences/AMdbasep.prf")), row.credentials);
        EXPECT_EQ(busy.log,
                  (QStringList{QStringLiteral("show ") + QString::fromUtf8(row.established), QStringLiteral("close")}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Returns to SetUp's settings whatever this row's Connect stored, so the next dialog opens
        // on mySQL and the embedded row's "stockdsn" does not depend on the order of the rows.
        datastore::server = platform::DatabaseBackend::MySql;
        databaseutils::servertype = databaseutils::OdbcDialect::SqlServer;
        datastore::host4 = QStringLiteral("stockdsn");
    }
    // Stored by the embedded row and still there after the two ODBC rows, one of which remembered
    // an empty log-on and the other none.
    EXPECT_EQ(secrets_.secretOrNothing(init::databaseSecretName(QStringLiteral("kept"))),
              QStringLiteral("kept password"));
    EXPECT_EQ(responder_.messages(), QStringList());
}

TEST_F(DbaseconnectTest, TheDatabaseServerRowLogsOnOnceThroughTheServerClient) {
    FakeServerClient client;
    databaseutils::setServerClient(&client);
    choose(3);
    type("EditField1", QStringLiteral("pro.example.org"));
    type("EditField3", QStringLiteral("clerk"));
    type("EditField2", QStringLiteral("secret"));
    client.greets = false;
    connect();
    EXPECT_FALSE(closed());
    // The refused attempt left the dialog and its entries in place, so pressing Connect again is
    // all it takes.
    client.greets = true;
    connect();
    EXPECT_TRUE(closed());
    // One entry for each press, although the dialog names several databases. The middle part is
    // empty because this log-on names no database.
    EXPECT_EQ(client.opened,
              (QStringList{QStringLiteral("pro.example.org||clerk"), QStringLiteral("pro.example.org||clerk")}));
    EXPECT_EQ(connectionFile().value(1), QStringLiteral("3"));
    // The remember box was not ticked, so a successful log-on writes no credentials file.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Preferences/AMdbasep.prf"))));
}

TEST_F(DbaseconnectTest, CancelEndsTheProgramAndSavesNothing) {
    // Pressed from inside the modal run, as in the log-on test above, because showModal would
    // otherwise wait for an operator.
    responder_.onModal([&](QObject*) { dialog().control<Button>(u"PushButton3")->push(); });
    EXPECT_QUITS(dialog().showModal());
    // Still false from the opening of the dialog: leaving by Cancel must not look like an accepted
    // connection.
    EXPECT_FALSE(init::yes);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Preferences/AMdbase.prf"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Preferences/AMdbasep.prf"))));
}

}  // namespace
