/*
 * Turns a press or release on a Box2 button into the one action for its index. pressed runs first:
 * it refuses presses the current page does not allow and opens the two pop-up menus. released then
 * looks the index up in the page buttons, the tabs and finally a switch. Next and Back walk the
 * topics from init::preflayer, and Next calls finish where nextTopic has no further topic. The
 * ways out of the window share init's set-up state and the preferences, and they store the
 * controls before closing the window.
 */
#include "ui/settings/SettingsButtons.h"

#include "core/Init.h"
#include "navigation/CommandCodes.h"
#include "platform/Responder.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/PagePanel.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/DatabaseActions.h"
#include "ui/settings/DatabasePage.h"
#include "ui/settings/OrganisationLogo.h"
#include "ui/settings/PageActions.h"
#include "ui/settings/Personalities.h"
#include "ui/settings/SettingsBindings.h"
#include "ui/settings/SettingsCalls.h"
#include "ui/settings/Showprefs.h"
#include "ui/settings/settings.h"

#include <array>

namespace ambrel::ui::buttons {

namespace {

// Members of Box2.
enum Member {
    // Each value is the Box2 array index that the handlers receive, so it must agree with the
    // index given to button() in the control tables. The page buttons have no name here; their
    // indices stand in kPageButtons.
    Cancel = 0,
    OK = 1,
    OtherOptions = 3,
    CheckConnection = 4,
    ResizeImages = 5,
    ExportDatabases = 6,
    ImportDatabases = 7,
    BackupFolder = 9,
    RemoveLogo = 11,
    Personality = 12,
    HeaderPicture = 15,
    DataLocation = 22,
    Next = 24,
    Back = 25,
    SetupDatabase = 26,
    SetupAmbrel = 27,
    ImportItems = 28,
    ImportUsers = 29,
    ImportLocations = 30,
    UseDefaultSettings = 33,
    OrganisationExtras = 34,
    OrganisationDetails = 35,
    BookingExtras = 36,
    BookingDefaults = 37,
};

// The page buttons of the left column and the topics they open, top to bottom.
struct PageButton {
    int member;
    int topic;
};
// released searches this table before its switch, so an index listed here never reaches a case
// there. Index 18, for example, goes straight to showprefs(DefaultSettingsTopic).
constexpr std::array<PageButton, 8> kPageButtons = {{
    {23, DatabaseTopic},
    {18, DefaultSettingsTopic},
    {2, InternetTopic},
    {20, PersonalitiesTopic},
    {16, SerialNumbersTopic},
    {17, OrganisationTopic},
    {19, PasswordsTopic},
    {21, MobileTopic},
}};

// The sub-page tabs and the sub-page each shows.
struct Tab {
    int member;
    const char16_t* panel;
    int subPage;
};
// Two tabs share each panel, and the row picks both the panel and its sub-page: BookingExtras (36)
// sets bookingsettings to 1. The panel is found by name, so the text must match the control's
// name.
constexpr std::array<Tab, 4> kTabs = {{
    {OrganisationDetails, u"PagePanel1", 0},
    {OrganisationExtras, u"PagePanel1", 1},
    {BookingDefaults, u"bookingsettings", 0},
    {BookingExtras, u"bookingsettings", 1},
}};

// The main window back on its home page after the first run, whose road ends here as it does at
// the wizard's last Next.
void endFirstRun() {
    // Outside a first run this does nothing, so an ordinary OK leaves the main window's page and
    // the set-up state alone.
    if (!init::firsttime) return;
    MainWindow::instance().TabPanel1().setValue(init::mainscreen);
    init::firsttime = false;
    init::initialsetup = init::SetupState::Ready;
}

// What the settings file could not keep as shown is refused, and the window stays open.
bool refusesUnkept() {
    // True means the operator has been shown the reason and the caller must return before it
    // changes anything.
    const std::optional<QString> unkept = unkeptValue();
    if (unkept) platform::responder().message(*unkept);
    return unkept.has_value();
}

// The check stands first so that a refusal leaves the settings and the set-up state untouched.
// setdatanames reads the personality from the preferences, so it has to follow screensaveprefs or
// it would get the value from before this edit. The booking screen is set up again only when it is
// the page in view.
void ok(settings& window) {
    if (refusesUnkept()) return;
    endFirstRun();
    screensaveprefs();
    MainWindow& records = MainWindow::instance();
    records.setdatanames(init::prefsdictionary.text(QStringLiteral("personality")));
    window.close();
    if (records.TabPanel1().value() == MainWindow::BookingPage) records.bookingsetup();
    records.update();
}

void cancel(settings& window) {
    // While the databases are still to be made, what the window holds is kept all the same.
    if (init::initialsetup == init::SetupState::CreateDatabases) screensaveprefs();
    window.close();
}

// Next from the last page of the wizard's road.
void finish(settings& window) {
    // Tested before the set-up state and the panels change, so a refused value keeps the operator
    // on the wizard's last page. Unlike ok, what follows does not depend on init::firsttime.
    if (refusesUnkept()) return;
    init::initialsetup = init::SetupState::Ready;
    MainWindow& records = MainWindow::instance();
    records.TabPanel1().setValue(init::mainscreen);
    window.prefpanel().setValue(settings::DefaultSettingsPage);
    records.update();
    screensaveprefs();
    window.close();
}

// The database page is loaded first because the set-up call reads its values from that page. The
// call is tested before use because it stays empty until its subsystem installs it, and invoking
// an empty std::function throws.
void useDefaultSettings(settings& window) {
    databasepage::load(window);
    if (const auto& setup = settingsCalls().setupdatabases) setup();
    endFirstRun();
    screensaveprefs();
    MainWindow& records = MainWindow::instance();
    records.setdatanames(init::prefsdictionary.text(QStringLiteral("personality")));
    window.close();
    records.update();
}

// NavMenu also serves the personality list, so the old rows are deleted before these are added,
// and navlistchoice records whose rows it now holds.
void openOtherOptions(settings& window) {
    window.navlistchoice = OtherOptionsMenu;
    platform::ContextualMenu& menu = window.NavMenu();
    menu.deleteAllRows();
    for (const QString& row : personalities::otherOptionsRows()) menu.addRow(row);
    menu.popup();
}

}  // namespace

// The road runs from welcome to database to default settings, then one topic at a time up to
// mobile, then finish, which yields -1. The step of one relies on the topics from
// DefaultSettingsTopic to MobileTopic having consecutive values; a topic inserted among them joins
// the road.
int nextTopic(int topic) {
    if (topic >= DefaultSettingsTopic && topic < MobileTopic) return topic + 1;
    if (topic == MobileTopic) return FinishTopic;
    if (topic == DatabaseTopic) return DefaultSettingsTopic;
    if (topic == WelcomeTopic) return DatabaseTopic;
    return -1;
}

// DefaultSettingsTopic and anything numbered below it lead to the database page, so the
// subtraction at the end is reached only by topics above it. The finish topic is named separately
// because its predecessor on the road is the mobile page.
int backTopic(int topic) {
    if (topic <= DefaultSettingsTopic) return DatabaseTopic;
    if (topic == DatabaseTopic) return -1;
    if (topic == WelcomeTopic) return DatabaseTopic;
    if (topic == FinishTopic) return MobileTopic;
    return topic - 1;
}

bool pressed(settings& window, int index) {
    const int page = window.prefpanel().value();
    if (page == settings::WelcomePage && index != SetupAmbrel) return false;
    // Until the databases are configured, only setting them up or moving on with Next is accepted
    // here; even Cancel and OK are ignored.
    if (page == settings::DatabasePage && init::initialsetup == init::SetupState::NotConfigured &&
        index != SetupDatabase && index != Next) {
        return false;
    }
    // navlistchoice is set before the menu pops up, so that it already names this menu when a row
    // is chosen.
    if (index == Personality) {
        window.navlistchoice = PersonalityMenu;
        window.readpersonalities();
        window.NavMenu().popup();
        return false;
    }
    if (index == OtherOptions) {
        openOtherOptions(window);
        return false;
    }
    return true;
}

// The page and set-up checks are made in pressed and are not repeated here.
void released(settings& window, int index) {
    for (const PageButton& button : kPageButtons) {
        if (button.member == index) return showprefs(button.topic);
    }
    for (const Tab& tab : kTabs) {
        if (tab.member == index) return window.subPanel(tab.panel).setValue(tab.subPage);
    }
    switch (index) {
        case Cancel:
            return cancel(window);
        case OK:
            return ok(window);
        case OtherOptions:
            return MainWindow::instance().dobuttons(commands::ReportsPage);
        // init::preflayer holds the topic being left. A result of -1 means the road has ended, so
        // the window is stored and closed through finish.
        case Next:
            if (const int topic = nextTopic(init::preflayer); topic >= 0) return showprefs(topic);
            return finish(window);
        // At the start of the road backTopic gives -1 and the window stays where it is.
        case Back:
            if (const int topic = backTopic(init::preflayer); topic >= 0) showprefs(topic);
            return;
        case SetupAmbrel:
            return showprefs(DatabaseTopic);
        case UseDefaultSettings:
            return useDefaultSettings(window);
        case SetupDatabase:
            return databaseactions::setupDatabase();
        case ExportDatabases:
            return databaseactions::exportDatabases(window);
        case ImportDatabases:
            return databaseactions::importDatabases();
        case BackupFolder:
            return databaseactions::chooseBackupFolder(window);
        case DataLocation:
            return databaseactions::chooseDataLocation(window);
        case CheckConnection:
            return pageactions::checkInternetConnection();
        case ResizeImages:
            return pageactions::resizePictures(window);
        case RemoveLogo:
            return logo::remove(window);
        case HeaderPicture:
            return pageactions::chooseHeaderPicture();
        case ImportItems:
            return pageactions::openImportPage(window, ImportItemsTopic);
        case ImportUsers:
            return pageactions::openImportPage(window, ImportUsersTopic);
        case ImportLocations:
            return pageactions::openImportPage(window, ImportLocationsTopic);
        default:
            // Members that nothing shows (8, 31, 32) and the "Personality" button act on press.
            return;
    }
}

}  // namespace ambrel::ui::buttons
