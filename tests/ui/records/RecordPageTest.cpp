/*
 * Gives the record page tests a real main window over freshly set up databases, with recorders in
 * place of the list and page services. SetUp installs the services and the picture store before it
 * asks for the window, and TearDown takes the window away before them. Tests act through the
 * controls with type() and text(), and go round the desk code with insert(), stored() and ids() to
 * prepare rows and see what was really written. Both recorders write to the log that the fixture
 * shares with them.
 */
#include "ui/records/RecordPageTest.h"

#include "app/PluginControls.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/TestDatabases.h"
#include "data/records/RecordStore.h"
#include "data/schema/RecordKinds.h"
#include "desk/Asking.h"
#include "desk/RecordDesk.h"
#include "platform/Pictures.h"
#include "platform/widgets/Control.h"
#include "platform/widgets/PagePanel.h"
#include "ui/common/CommonControls.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainServices.h"

#include <QCoreApplication>
#include <QImage>

namespace ambrel::testing {

// The calls pile up over a test, but the hits are replaced each time, so they hold the keys of the
// latest list only. Reading them leaves the record set at its end.
void RecordingLists::list(QStringView key, platform::RecordSet& rows) {
    log_.calls.append(QStringLiteral("list"));
    log_.hits.clear();
    for (; !rows.eof(); rows.moveNext()) log_.hits.append(rows.field(key)->stringValue());
}

void RecordingPages::updateornot(ui::MainWindow& window) {
    log_.calls.append(QStringLiteral("updateornot"));
    const int page = window.TabPanel1().value();
    // Any page other than 4 and 5 is taken for the location page.
    const QString table = page == 4   ? QStringLiteral("items")
                          : page == 5 ? QStringLiteral("users")
                                      : QStringLiteral("locations");
    // A new record comes before a change: with both flags set the record is added, and the update
    // flag stays set for a later call.
    if (ui::recordPageState(window).newrec == 1) {
        desk::dbaddrecord(table);
        ui::recordPageState(window).newrec = 0;
    } else if (ui::recordPageState(window).update == 1) {
        desk::dbupdate(table);
        ui::recordPageState(window).update = 0;
    }
}

void RecordPageTest::SetUp() {
    BackendTest::SetUp();
    // A failed ASSERT in the base class only returns from that function, so the failure has to be
    // looked for here before going on.
    if (HasFatalFailure()) return;
    ui::registerCommonControls();
    const platform::Status plugin = app::loadPlugin(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(plugin.ok()) << plugin.reason().toStdString();
    ui::MainHandlers::clear();
    // The services outlive a single test. They are reset before the recorders go in, as a reset
    // afterwards would throw the recorders away.
    ui::MainServices::reset();
    ui::MainServices::current().booking = std::make_shared<RecordingLists>(log_);
    ui::MainServices::current().records = std::make_shared<RecordingPages>(log_);
    datastore::setPictureStore(&pictures_);
    setUpDatabases();
    init::prefsdictionary.setValue(QStringLiteral("serialdigits"), QStringLiteral("6"));
    init::prefsdictionary.setValue(QStringLiteral("itemdefault"), 0);
    // Asked for last, so that the window finds its controls registered and its services, databases
    // and preferences in place.
    window();
}

void RecordPageTest::TearDown() {
    // The window goes first, while the handlers and services it may call still stand. Deleting a
    // null pointer does nothing, so this also holds if SetUp stopped early.
    delete ui::MainWindow::existingInstance();
    ui::MainHandlers::clear();
    ui::MainServices::reset();
    // The store is a member of the fixture, so the pointer to it must not stay behind when the
    // fixture is destroyed.
    datastore::setPictureStore(nullptr);
    BackendTest::TearDown();
}

QString RecordPageTest::text(const char* name, int index) {
    const QString control = QString::fromLatin1(name);
    const platform::Control* found =
        index == platform::kNoIndex ? window().control(control) : window().control(control, index);
    // A missing control is reported as a failure and read as empty text, so the test runs on.
    EXPECT_TRUE(found) << name << " " << index;
    return found != nullptr ? found->text() : QString();
}

void RecordPageTest::type(const char* name, int index, const QString& text) {
    const QString control = QString::fromLatin1(name);
    platform::Control* found =
        index == platform::kNoIndex ? window().control(control) : window().control(control, index);
    // ASSERT leaves only this function; the calling test goes on with the failure recorded.
    ASSERT_TRUE(found) << name << " " << index;
    found->setText(text);
}

void RecordPageTest::insert(const QString& table, const QString& id, const QMap<int, QString>& columns) {
    const datastore::RecordKindRow* kind = datastore::recordKind(table);
    ASSERT_TRUE(kind);
    QStringList names{kind->key()};
    QVariantList values{id};
    // Names and values are appended together, so each placeholder meets its own column. One extra
    // column gives two names and "?, ?". The values are bound, so quotes and percent signs arrive
    // as typed.
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names.append(kind->columnName(it.key()));
        values.append(it.value());
    }
    execute(*kind->database,
            QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(table, names.join(u", "), QStringList(names.size(), QStringLiteral("?")).join(u", ")),
            values);
}

// Returns nothing when there is no such row, and also when the select itself fails.
std::optional<QString> RecordPageTest::stored(const QString& table, const QString& id, int column) {
    const datastore::RecordKindRow* kind = datastore::recordKind(table);
    databaseutils::OpenDatabase db(*kind->database);
    std::optional<QString> value;
    {
        // The inner block ends the life of the rows before the database they were read from is
        // closed.
        auto rows = databaseutils::datasqlselect(
            *db, QStringLiteral("select %1 from %2 where %3 = ?").arg(kind->columnName(column), table, kind->key()),
            {id});
        if (rows && !rows->eof()) value = rows->idxField(1)->stringValue();
    }
    db.close();
    return value;
}

QStringList RecordPageTest::ids(const QString& table) {
    const datastore::RecordKindRow* kind = datastore::recordKind(table);
    return columnValues(*kind->database, table, kind->key());
}

void RecordPageTest::storePicture(datastore::RecordKind kind, const QString& id, const QByteArray& bytes) {
    const datastore::RecordKindRow& row = datastore::recordKind(kind);
    databaseutils::OpenDatabase db(*row.database);
    ASSERT_TRUE(db);
    // The table name is asked for with the open database, since users and locations have picture
    // tables of their own on ODBC.
    EXPECT_TRUE(
        databaseutils::datasqlexecute(
            *db,
            QStringLiteral("insert into %1 (ID, Picture) values (?, ?)").arg(datastore::pictureTableName(*db, kind)),
            {id, bytes})
            .ok());
    db.close();
}

QByteArray jpegBytes() {
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return platform::pictureToBytes(picture, "JPEG");
}

}  // namespace ambrel::testing
