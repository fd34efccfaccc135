#pragma once

namespace ambrel::ui {

// Settings topics: 0 to 9 turn the settings window to a page, 88, 98 and 108 show the main
// window's import page for items, users or locations.
enum SettingsTopic {
    DefaultSettingsTopic = 0,
    InternetTopic = 1,
    PersonalitiesTopic = 2,
    SerialNumbersTopic = 3,
    OrganisationTopic = 4,
    PasswordsTopic = 5,
    MobileTopic = 6,
    DatabaseTopic = 7,
    WelcomeTopic = 8,
    FinishTopic = 9,
    ImportItemsTopic = 88,
    ImportUsersTopic = 98,
    ImportLocationsTopic = 108,
};

// The one way to turn the settings window to a topic; it opens the window when it
// is not open, and returns at once. The database topic first fills the database page from the
// connection settings. While the window shows the database page, leaving it is refused while the
// databases still have to be set up, and asked about in normal use. The topic is kept in
// init::preflayer, from which Next and Back step.
void showprefs(int topic);

// Makes showprefs the main window's way to the settings window (its "General Preferences" and
// "Database Settings" commands).
void installShowprefs();

}  // namespace ambrel::ui
