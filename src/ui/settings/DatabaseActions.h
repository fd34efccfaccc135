#pragma once

#include <QString>

namespace ambrel::ui {
class settings;
}

// The buttons that act on the databases at once, whatever becomes of the window afterwards.
namespace ambrel::ui::databaseactions {

// "Setup Database": the database set-up from the page; after one that succeeded, the import of
// an earlier version's data is offered.
void setupDatabase();
// "Export Databases For Upgrade", with the item IDs that are ISBN-10s turned into ISBN-13s while
// "Convert Old ISBNs To New" is ticked.
void exportDatabases(const settings& window);
// "Import Upgrade Databases".
void importDatabases();
// "Set" beside "Backup location": the chosen folder into the field; saved with the window.
void chooseBackupFolder(settings& window);
// "Set" beside "Database location": the chosen folder into the field, written to the connection
// file for the next start.
void chooseDataLocation(settings& window);
// A database folder for the next start (this run keeps its own): a folder that lacks the embedded
// databases is taken only when the operator says so. False when declined.
bool useDataLocationAtNextStart(const QString& folder);

}  // namespace ambrel::ui::databaseactions
