/*
 * Turns the settings window to a numbered topic, or shows the main window's import page for one of
 * three topics. A call prepares the target first (database fields loaded, splash closed), then
 * asks whether the database page may be left, and only then switches. The set-up state and last
 * topic live in init, so a refused call leaves init::preflayer as it was. The main window reaches
 * all this through a small command object that installShowprefs puts into MainServices.
 */
#include "ui/settings/Showprefs.h"

#include "core/Init.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/ImportCommands.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/DatabasePage.h"
#include "ui/settings/SettingsCalls.h"
#include "ui/settings/settings.h"

#include <QApplication>
#include <QWidget>

#include <array>

namespace ambrel::ui {

namespace {

class SettingsWindowCommands final : public SettingsCommands {
public:
    // The ui:: is needed: inside the class the plain name finds this two-argument member, which
    // hides the free function.
    void showprefs(MainWindow&, int topic) override { ui::showprefs(topic); }
};

// Topic -> page of prefpanel.
constexpr std::array<int, 10> kTopicPages = {1, 9, 4, 0, 2, 3, 5, 6, 7, 8};

struct ImportTopic {
    int topic;
    // A pointer, because the table is built once while the title is read each time the page is
    // shown.
    const QString* title;
    const char16_t* table;
    bool nameReversal;  // the item import alone offers to turn names round
};

const ImportTopic* importTopic(int topic) {
    static const std::array<ImportTopic, 3> topics = {{
        {ImportItemsTopic, &init::data1title, u"items", true},
        {ImportUsersTopic, &init::data2title, u"users", false},
        {ImportLocationsTopic, &init::data3title, u"locations", false},
    }};
    for (const ImportTopic& entry : topics) {
        if (entry.topic == topic) return &entry;
    }
    return nullptr;
}

void showImportPage(const ImportTopic& kind) {
    MainWindow& records = MainWindow::instance();
    records.TabPanel1().setValue(MainWindow::ImportPage);
    importState(records).importtable = QString::fromUtf16(kind.table);
    records.Toplabel().setText(platform::titleCase(*kind.title) + QStringLiteral(" Data Import Instructions"));
    if (auto* fields = records.control<platform::ListBox>(u"ListBox8"); fields != nullptr) {
        if (const auto& fill = settingsCalls().fillimportlist) fill(*fields, QString::fromUtf16(kind.table));
    }
    // The cast gives both entries one type, which the braced list needs. Either control may be
    // missing, hence the null test.
    for (platform::Control* reversal :
         {static_cast<platform::Control*>(records.ScreenText(16)), records.control(u"PopupMenu10")}) {
        if (reversal != nullptr) reversal->setVisible(kind.nameReversal);
    }
}

// Leaving the database page. False keeps the window there.
bool mayLeaveDatabasePage() {
    if (init::initialsetup == init::SetupState::NotConfigured) {
        platform::responder().message(
            QStringLiteral("You must enter valid database details and click 'Setup Databases' to leave this screen"));
        return false;
    }
    if (init::initialsetup == init::SetupState::CreateDatabases) return true;
    init::yes = platform::responder().question(
        QStringLiteral("Do you want to save any changes you have made to this screen?\rTo do this you must click 'OK' "
                       "then 'Setup Databases' to carry on click 'Cancel'"));
    // Yes means staying to save first, so the answer is inverted: yes returns false and keeps the
    // page.
    return !init::yes;
}

}  // namespace

void showprefs(int topic) {
    settings& window = settings::instance();
    if (topic == DatabaseTopic) {
        databasepage::load(window);
        databasepage::captionNames(window);
    }
    if (topic == WelcomeTopic) {
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        if (const auto& close = settingsCalls().closesplash) close();
    }
    if (window.prefpanel().value() == settings::DatabasePage && !mayLeaveDatabasePage()) return;
    // InternetTopic is 1 and kTopicPages[1] is 9, the Internet page. ImportUsersTopic, 98, is past
    // the table and goes to importTopic.
    if (topic >= 0 && topic < int(kTopicPages.size())) {
        window.prefpanel().setValue(kTopicPages[static_cast<std::size_t>(topic)]);
    } else if (const ImportTopic* kind = importTopic(topic)) {
        showImportPage(*kind);
    }
    init::preflayer = topic;
    window.update();
}

void installShowprefs() { MainServices::current().settings = std::make_shared<SettingsWindowCommands>(); }

}  // namespace ambrel::ui
