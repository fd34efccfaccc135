/*
 * Connects the settings code to the live main window. Serial numbers and list orders are kept in
 * the window's PreferenceState, while captions, margins and position are read from and written to
 * the controls and the geometry themselves, so there is no second copy to keep in step. The object
 * registers itself with init when built and withdraws when destroyed; every access goes through
 * window_, which must outlive it.
 */
#include "ui/main/MainWindowPreferences.h"

#include "platform/widgets/EditField.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowState.h"

namespace ambrel::ui {

PreferenceState& preferenceState(const MainWindow& window) { return windowState<PreferenceState>(window); }

MainWindowPreferences::MainWindowPreferences(MainWindow& window) : window_(window) {
    init::setMainWindowSettings(this);
}

MainWindowPreferences::~MainWindowPreferences() {
    // Withdraws only if this object is still the installed one; a registration made since by
    // another window's preferences stays.
    if (&init::mainWindowSettings() == this) init::setMainWindowSettings(nullptr);
}

QString MainWindowPreferences::currentuserserialnum() const { return preferenceState(window_).currentuserserialnum; }
void MainWindowPreferences::setCurrentuserserialnum(const QString& text) {
    preferenceState(window_).currentuserserialnum = text;
}
QString MainWindowPreferences::currentitemserialnum() const { return preferenceState(window_).currentitemserialnum; }
void MainWindowPreferences::setCurrentitemserialnum(const QString& text) {
    preferenceState(window_).currentitemserialnum = text;
}

QString MainWindowPreferences::fieldlabel(int member) const {
    const platform::StaticText* caption = window_.Fieldlabel(member);
    // A member the array lacks reads as an empty string, and setFieldlabel ignores it, so callers
    // need no range check.
    return caption != nullptr ? caption->text() : QString();
}

void MainWindowPreferences::setFieldlabel(int member, const QString& caption) {
    if (platform::StaticText* label = window_.Fieldlabel(member)) label->setText(caption);
}

QString MainWindowPreferences::margin(int member) const {
    const auto* field = window_.control<platform::EditField>(u"Margins", member);
    return field != nullptr ? field->text() : QString();
}

void MainWindowPreferences::setMargin(int member, const QString& text) {
    if (auto* field = window_.control<platform::EditField>(u"Margins", member)) field->setText(text);
}

// The position of the window's content area on the screen.
int MainWindowPreferences::left() const { return window_.geometry().left(); }
void MainWindowPreferences::setLeft(int left) {
    QRect area = window_.geometry();
    // moveLeft shifts the whole rectangle; QRect::setLeft would keep the right edge and so change
    // the width.
    area.moveLeft(left);
    window_.setGeometry(area);
}
int MainWindowPreferences::top() const { return window_.geometry().top(); }
void MainWindowPreferences::setTop(int top) {
    QRect area = window_.geometry();
    area.moveTop(top);
    window_.setGeometry(area);
}

int MainWindowPreferences::itemorder() const { return preferenceState(window_).itemorder; }
int MainWindowPreferences::userorder() const { return preferenceState(window_).userorder; }
// Lives in the record pages' state, unlike the orders above, so a search that sets it there
// changes what is read here.
int MainWindowPreferences::findctrl() const { return recordPageState(window_).findctrl; }
void MainWindowPreferences::setFindctrl(int findctrl) { recordPageState(window_).findctrl = findctrl; }

}  // namespace ambrel::ui
