#pragma once

#include <QString>

namespace ambrel::platform {
class ListBox;
}

namespace ambrel::ui {

class MainWindow;

// What the import wizard is opened for, kept while the main window lives.
struct ImportState {
    QString importtable;  // the table the import wizard was opened for
};
// The main window's import state; a new window starts with no table.
ImportState& importState(const MainWindow& window);

// What data import and synchronisation provide to the main window's navigation and its import
// wizard. Every default does nothing.
class ImportCommands {
public:
    virtual ~ImportCommands() = default;

    // The import page's target fields of "items", "users" or
    // "locations" into the list.
    virtual void fillimportlist(MainWindow&, platform::ListBox& /*list*/, const QString& /*table*/) {}
    // The field-name editor's list: the fields of "items", "users" or "locations", each caption under
    // the current name, the new name or both, and the number by which the import knows the field in a
    // fourth cell.
    virtual void fillfieldnamelist(MainWindow&, platform::ListBox& /*list*/, const QString& /*table*/) {}
    // Exchange files with the handheld; 0 imports into the items,
    // 1 exports for the handheld.
    virtual void syncronisemobile(MainWindow&, int /*mode*/) {}
    // One record (line, counted from 1) of the file at path into the list: a row per field, its
    // value and its position, then the blank-line rows; rows the list holds already keep their
    // order (the operator's map), only their values change.
    virtual void loadfirstlineimport(MainWindow&, platform::ListBox& /*list*/, const QString& /*path*/, int /*line*/) {}
};

}  // namespace ambrel::ui
