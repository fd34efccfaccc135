#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace ambrel::ui {
class settings;
}

// Personalities: prepared sets of record titles, field captions, value lists, settings and layouts,
// one folder each under "Personalities" beside the application, and the window's Other Options
// menu, whose commands the main window carries out.
namespace ambrel::ui::personalities {

// The personalities on offer: the folders under "Personalities" (files are left out), by name.
QStringList personalityNames();

// The rows of the Other Options menu, built from the record titles in force ("-" a separator).
QStringList otherOptionsRows();

// A personality chosen from the menu: its name into the setting "personality" and the page, its
// titles, default lists and field names into the main window, its value lists, settings file and
// layouts into place, then every setting loaded again and shown in the window, which stays open.
void apply(settings& window, const QString& name);
// An Other Options command: the window's settings are kept, the window closes and the main window
// carries the command out.
void runOtherOption(settings& window, const QString& command);

// The personality's value lists replace the folder "DataList"; nothing without them.
void setdatalists();
// The personality's settings file replaces "AMPrefs.prf"; nothing without one.
void setpreferences();
// The personality's layouts (those of "Default" while none is chosen) join "LabelTemplates",
// replacing layouts of the same name.
void setlabeltemplates();

}  // namespace ambrel::ui::personalities
