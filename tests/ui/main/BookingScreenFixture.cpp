/*
 * Gives a test a running main window over newly made databases, with helpers to fill the tables,
 * read them back and work the booking page by keyboard. SetUp() must create the databases before
 * it installs the screen, and show the window last, because the key helpers depend on an active
 * window. Rows go in through insert() and execute(), and come back as texts through rows(), on
 * which itemColumn() and logOf() are built. The add helpers also move the in-memory record counts,
 * which are kept apart from the tables.
 */
#include "ui/main/BookingScreenFixture.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/PendingItems.h"
#include "data/upgrade/Setup.h"
#include "labels/LabelServices.h"
#include "labels/Parselabels.h"
#include "mainmod/TransactionNumber.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "prefs/SettingsFile.h"
#include "ui/main/BookingScreen.h"
#include "ui/main/BookingScreenCalls.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainLabelLink.h"
#include "ui/main/NavigationLinks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace ambrel::ui {

using namespace Qt::StringLiterals;

void BookingScreenFixture::SetUp() {
    MainWindowFixture::SetUp();
    // An assertion that fails in the base SetUp() ends only that function, so the failure has to
    // be asked for here before going on.
    if (HasFatalFailure()) return;
    platform::tell(init::loadprefs());
    datastore::server = platform::DatabaseBackend::Embedded;
    // The state is CreateDatabases only for the call below and then Ready, so that the screen
    // starts as on a finished installation.
    init::initialsetup = init::SetupState::CreateDatabases;
    ASSERT_TRUE(databaseutils::initialisedatabasesA());
    init::initialsetup = init::SetupState::Ready;
    datastore::PendingItems::reset();
    // The layouts that the program delivers beside it.
    QDir().mkpath(path(u"LabelTemplates"_s));
    // QFile::copy() does not overwrite: a layout of the same name already in the target folder
    // would fail the set-up.
    for (const QFileInfo& layout : QDir(QStringLiteral(AMBREL_DELIVERED_LAYOUTS)).entryInfoList(QDir::Files)) {
        ASSERT_TRUE(QFile::copy(layout.filePath(), path(u"LabelTemplates/"_s + layout.fileName())));
    }
    resetBookingScreenCalls();
    installBookingScreen();
    // Printing reads the main window's fields, as in the program.
    parselabels::LabelServices::current().window = std::make_shared<MainLabelLink>();

    // The page change housekeeping that the navigation does when the booking page comes up.
    MainHandlers::set("TabPanel1_Change", [](MainWindow& w, platform::EventArgs&) {
        // Changes to other pages leave the booking fields alone. A change to the booking page
        // empties them, which is why a test that wants to keep its texts must not leave the page
        // and come back.
        if (w.TabPanel1().value() != MainWindow::BookingPage) return false;
        w.control(u"bookquancan")->setVisible(false);
        for (const char16_t* name :
             {u"StaticText18", u"comment", u"comment1", u"itemid", u"dueback", u"userid", u"ItemStatus"}) {
            w.control(QStringView(name))->setText(QString());
        }
        for (const int member : {0, 2, 3, 4}) w.copycat(member)->setText(QString());
        w.control(u"transactionid")->setText(mainmod::transactionLine());
        return false;
    });

    MainWindow& w = window();
    w.show();
    QApplication::setActiveWindow(&w);
    // While no window is active QApplication::focusWidget() is null, and type() and press() would
    // fail on their first key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// The base comes last, as it came first in SetUp(): the screen's links, label state and
// connections are dropped before what they were set up on.
void BookingScreenFixture::TearDown() {
    resetBookingScreenCalls();
    resetNavigationLinks();
    parselabels::LabelServices::reset();
    parselabels::resetState();
    databaseutils::resetConnections();
    MainWindowFixture::TearDown();
}

void BookingScreenFixture::setting(const QString& key, const QVariant& value) {
    init::prefsdictionary.setValue(key, value);
}

// Builds one statement with a placeholder for each value. Table "items", prefix "itemfield" and
// columns {{3, "x"}} give "insert into items (itemfield0, itemfield3) values (?, ?)" with the ID
// and "x" bound. Column 0 is the ID and must not appear in columns again.
void BookingScreenFixture::insert(const QString& database, const QString& table, const QString& prefix,
                                  const QString& id, Columns columns) {
    QStringList names{prefix + u'0'};
    QVariantList values{id};
    for (const auto& [column, value] : columns) {
        names << prefix + QString::number(column);
        // Names and values grow in step, since the values are bound by position.
        values << value;
    }
    execute(database,
            QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(table, names.join(u", "), QStringList(names.size(), QStringLiteral("?")).join(u", ")),
            values);
}

void BookingScreenFixture::addUser(const QString& id, Columns columns) {
    insert(init::userbase, QStringLiteral("users"), QStringLiteral("userfield"), id, columns);
    // The count lives outside the table, so a user added by execute() or insert() alone would not
    // be counted.
    ++init::numusers;
}

void BookingScreenFixture::addItem(const QString& id, Columns columns) {
    insert(init::itemsbase, QStringLiteral("items"), QStringLiteral("itemfield"), id, columns);
    ++init::numitems;
}

void BookingScreenFixture::addLocation(const QString& id, Columns columns) {
    insert(init::locbase, QStringLiteral("locations"), QStringLiteral("locfield"), id, columns);
    ++init::numlocations;
}

// A database that does not open ends only this function, and the calling test runs on. A statement
// that fails is reported with its text, and the connection is still closed.
void BookingScreenFixture::execute(const QString& database, const QString& statement, const QVariantList& values) {
    databaseutils::OpenDatabase db(database);
    ASSERT_TRUE(db);
    EXPECT_TRUE(databaseutils::datasqlexecute(*db, statement, values).ok()) << statement.toStdString();
    db.close();
}

// An unopened database, a failed query and a query without rows give the same empty list.
QList<QStringList> BookingScreenFixture::rows(const QString& database, const QString& statement,
                                              const QVariantList& values) {
    QList<QStringList> found;
    databaseutils::OpenDatabase db(database);
    if (!db) return found;
    if (const auto records = databaseutils::datasqlselect(*db, statement, values)) {
        for (; !records->eof(); records->moveNext()) {
            QStringList row;
            // Record columns count from 1, while the list made from them counts from 0.
            for (int column = 1; column <= records->fieldCount(); ++column) row << records->value(column).toString();
            found << row;
        }
    }
    db.close();
    return found;
}

QString BookingScreenFixture::itemColumn(const QString& item, int column) {
    const auto found =
        rows(init::itemsbase, QStringLiteral("select itemfield%1 from items where itemfield0 = ?").arg(column), {item});
    return found.isEmpty() ? QStringLiteral("<none>") : found.first().value(0);
}

QStringList BookingScreenFixture::logOf(const QString& item) {
    QStringList lines;
    for (const QStringList& row :
         rows(init::logbase,
              QStringLiteral("select status, userid, dispnum from log where itemid = ? order by seconds, rowid"),
              {item})) {
        lines << row.join(u' ');
    }
    return lines;
}

// The title is set before bookingsetup() runs, because the sales mode can open its window from
// within that call.
void BookingScreenFixture::openBookingPage(const QString& title) {
    // From the home menu, so that the page comes up empty.
    window().TabPanel1().setValue(MainWindow::HomePage);
    window().Toplabel().setText(title);
    window().bookingsetup();
}

void BookingScreenFixture::type(const QString& text) {
    for (const QChar c : text) {
        // The focus is looked up again for each character, as a key may have moved it. Characters
        // outside Latin-1 become 0, so the text should keep to Latin-1.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no field has the focus";
        QTest::keyClick(target, c.toLatin1());
    }
}

void BookingScreenFixture::press(Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no field has the focus";
    QTest::keyClick(target, key);
}

QString BookingScreenFixture::focused() const {
    const QWidget* target = QApplication::focusWidget();
    return target != nullptr ? target->objectName() : QString();
}

// A missing control gives a readable text that fails the comparison. setText() and shown() follow
// the pointer at once and need a control that exists.
QString BookingScreenFixture::text(const char* control, int index) {
    const platform::Control* found = find(control, index);
    return found != nullptr ? found->text() : QStringLiteral("<no control>");
}

void BookingScreenFixture::setText(const char* control, const QString& value, int index) {
    find(control, index)->setText(value);
}

bool BookingScreenFixture::shown(const char* control, int index) { return find(control, index)->visible(); }

}  // namespace ambrel::ui
