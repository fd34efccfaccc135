/*
 * Runs the real navigation code in a main window while the subsystems around it are replaced by
 * one recorder. SetUp installs the navigation, puts the recorder into the services and the links,
 * and then has the window ready with an empty call list. Tests raise events on controls through
 * the helpers and read the calls back as text. TearDown resets the links before the base fixture
 * finishes.
 */
#include "ui/main/NavigationFixture.h"

#include "core/Init.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/MainNavigation.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainServices.h"
#include "ui/main/NavigationLinks.h"

namespace ambrel::ui {

void CallRecorder::updateornot(MainWindow& window) {
    calls << QStringLiteral("updateornot");
    // As the save does, whatever it wrote.
    recordPageState(window).newrec = 0;
    recordPageState(window).update = 0;
    // Runs after both flags are cleared, so a hook sees the record in the state the caller will
    // find. An empty std::function throws when called, hence the test.
    if (onUpdateornot) onUpdateornot();
}

void CallRecorder::ilookupallnew(MainWindow&) {
    calls << QStringLiteral("ilookupallnew");
    if (onLookupAllNew) onLookupAllNew();
}

void CallRecorder::doeditlayouts(MainWindow&, int command, const QString& text) {
    calls << QStringLiteral("doeditlayouts %1 %2").arg(command).arg(text);
    if (onEditLayouts) onEditLayouts();
}

bool CallRecorder::leaveLayoutEditing(MainWindow&, LeavingEdits leaving) {
    calls << (leaving == LeavingEdits::Final ? QStringLiteral("leaveLayoutEditing final")
                                             : QStringLiteral("leaveLayoutEditing"));
    if (onEditLayouts) onEditLayouts();
    return true;
}

void NavigationFixture::SetUp() {
    MainWindowFixture::SetUp();
    resetNavigationLinks();
    MainNavigation::install();
    MainServices& services = MainServices::current();
    // The same object fills all seven slots, so calls to different subsystems land in one list and
    // a test can compare their order across subsystems.
    services.booking = recorder_;
    services.records = recorder_;
    services.layouts = recorder_;
    services.imports = recorder_;
    services.handhelds = recorder_;
    services.capture = recorder_;
    services.settings = recorder_;

    NavigationLinks& links = navigationLinks();
    // The lambda holds this fixture's pointer and is copied into the links, which aren't members
    // of the fixture. That is why TearDown has to reset them.
    auto record = [this](const QString& call) { recorder_->calls << call; };
    links.dbgoto = [record](int position, const QString& table, int usesearch) {
        record(QStringLiteral("dbgoto %1 %2 %3").arg(position).arg(table).arg(usesearch));
    };
    links.dbitemgoto = [record](const QString& id, const QString& table, int position) {
        record(QStringLiteral("dbitemgoto %1 %2 %3").arg(id, table).arg(position));
    };
    links.addnewrecord = [record] { record(QStringLiteral("addnewrecord")); };
    links.clearscreen = [record](int code) { record(QStringLiteral("clearscreen %1").arg(code)); };
    links.currentdbindex = [this](const QString& table) { return currentIds_.value(table); };
    links.removepicture = [record](const QString& table) { record(QStringLiteral("removepicture ") + table); };
    links.picklocation = [record] { record(QStringLiteral("picklocation")); };

    responder_.dismissUnchosenMenus();
    init::numitems = 3;
    init::numusers = 2;
    init::numlocations = 1;
    // Called for its effect alone, once services and links are in place. What was recorded up to
    // here is dropped on the next line, so a test begins with no calls.
    window();
    recorder_->calls.clear();
}

void NavigationFixture::TearDown() {
    resetNavigationLinks();
    MainWindowFixture::TearDown();
}

bool NavigationFixture::press(const char* array, int member) {
    platform::EventArgs args;
    return control(array, member).raise(platform::Event::MouseDown, args);
}

void NavigationFixture::release(const char* array, int member) {
    platform::EventArgs args;
    control(array, member).raise(platform::Event::MouseUp, args);
}

void NavigationFixture::choose(const char* array, int member, const QString& row, int occurrence) {
    press(array, member);
    ASSERT_TRUE(menuRows().contains(row)) << row.toStdString() << " in " << menuRows().join(u'|').toStdString();
    int index = menuRows().indexOf(row);
    // Steps from one equal text to the next. For the rows A, -, A and occurrence 2, index starts
    // at 0 and the search from 1 finds 2. indexOf gives -1 when there is no further match, which
    // ends the loop.
    for (int skip = 1; skip < occurrence && index >= 0; ++skip) index = menuRows().indexOf(row, index + 1);
    platform::EventArgs args{.text = row, .row = index};
    window().NavMenu().raise(platform::Event::Action, args);
}

QStringList NavigationFixture::menuRows() {
    QStringList rows;
    for (int row = 0; row < window().NavMenu().rowCount(); ++row) rows << window().NavMenu().row(row);
    return rows;
}

QString NavigationFixture::title() { return window().Toplabel().text(); }

int NavigationFixture::page() { return window().TabPanel1().value(); }

platform::Control& NavigationFixture::control(const char* name, int index) {
    platform::Control* found = find(name, index);
    EXPECT_NE(found, nullptr) << name << ' ' << index;
    return *found;
}

QStringList NavigationFixture::calls() {
    QStringList seen = recorder_->calls;
    recorder_->calls.clear();
    return seen;
}

}  // namespace ambrel::ui
