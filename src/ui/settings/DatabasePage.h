#pragma once

#include <QString>

namespace ambrel::ui {

class settings;

// What the database page holds, as the database set-up reads it: the back-end row of PopupMenu11
// (a row of backEndChoices(), ui/common/BackEndChoices.h; -1 none), the connection fields as typed, and the five
// database names trimmed.
struct DatabasePageEntries {
    int backEnd = -1;
    QString host;   // mainprefs 11: the host, or the ODBC data source name
    QString host2;  // mainprefs 12 to 14: the further connection fields the page never shows
    QString host3;
    QString host5;
    QString userName;  // mainprefs 15
    QString password;  // mainprefs 16
    QString itemsbase;
    QString userbase;
    QString locbase;
    QString logbase;
    QString dispbase;
};
DatabasePageEntries readDatabasePage(const settings& window);

}  // namespace ambrel::ui

// The database page: the back-end list and the fields each back end shows. The page only edits;
// its values take effect through "Setup Database".
namespace ambrel::ui::databasepage {

// PopupMenu11_Open: the five back ends, the stored one selected (which arranges the page).
void fillBackEnds(settings& window);
// PopupMenu11_Change: empties and hides the connection fields and their captions, then shows and
// captions those that the chosen back end needs.
void arrange(settings& window);
// Selects the stored back end, then puts the stored connection fields and database names into
// the page over what was typed there.
void load(settings& window);
// The captions of the item, user and location database names from the record titles.
void captionNames(settings& window);

}  // namespace ambrel::ui::databasepage
