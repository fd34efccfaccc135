#pragma once

#include "import/ColumnMap.h"
#include "import/RecordImport.h"
#include "ui/main/ImportCommands.h"

#include <functional>

// The import wizard page (main window page 6) and the handheld synchronisation as the operator
// meets them: the wizard's lists, its step buttons, the run of an import with the busy window and
// what the import reports, and the synchronisation commands of the navigation menu.
namespace ambrel::ui {

class ImportWizardCommands final : public ImportCommands {
public:
    void fillimportlist(MainWindow& window, platform::ListBox& list, const QString& table) override;
    void fillfieldnamelist(MainWindow& window, platform::ListBox& list, const QString& table) override;
    void syncronisemobile(MainWindow& window, int mode) override;
    void loadfirstlineimport(MainWindow& window, platform::ListBox& list, const QString& path, int line) override;
};

// The wizard's column map and options as they stand on the page.
importstuff::ColumnMap readColumnMap(const MainWindow& window);
// The import run from the wizard page: the file, options and map on the page, into "items",
// "users" or "locations".
void dbimport2(MainWindow& window, const QString& table);

// Whether the operator asks to stop an import (the Control key held down); tests put their own.
using CancelProbe = std::function<bool()>;
void setCancelProbeForTests(CancelProbe probe);  // empty: the keyboard again

// Installs the commands and the wizard's step buttons on the main window, and the main window's hidden
// opener of the Edit Field Names window (PushButton2).
void installImportWizard();

}  // namespace ambrel::ui
