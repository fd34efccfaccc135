#pragma once

#include "platform/Dictionary.h"

#include <QString>

// State of the program's "init" module that crosses subsystems: the settings dictionary, the
// preferences folder, the database names, the record titles and counts, and the start-up markers.
namespace ambrel::init {

// The settings dictionary, one for the whole program.
inline platform::Dictionary prefsdictionary;
// The preferences folder ("Preferences" in the application folder); empty until first found.
inline QString prefolder;
// The program name (record 1 of the main settings file).
inline QString progname = QStringLiteral("Ambrel");

// Names of the item, user, location, log and despatch databases.
inline QString itemsbase = QStringLiteral("ambrelitems");
inline QString userbase = QStringLiteral("ambrelusers");
inline QString locbase = QStringLiteral("ambrelloc");
inline QString logbase = QStringLiteral("ambrellog");
inline QString dispbase = QStringLiteral("ambreldisp");

// The words for items, users and locations.
inline QString data1title = QStringLiteral("item");
inline QString data2title = QStringLiteral("user");
inline QString data3title = QStringLiteral("location");

// Numbers of item, user and location records.
inline int numitems = 0;
inline int numusers = 0;
inline int numlocations = 0;
inline int numdbs = 3;

// The connection dialog's result, and the last answer to a yes/no question.
inline bool yes = false;
// -1 create the databases and tables now, 1 no connection configured yet, 0 otherwise.
inline int initialsetup = 0;
// 0 full access, 1 reports administration, 2 editing, 3 reports, 4 edit and import, 5 read only.
inline int userlevel = 0;
// 1 from the first-run road of the start-up until the settings wizard ends it, 0 otherwise.
inline int firsttime = 0;
// The settings topic that the settings window was last turned to; Next and Back step from it.
inline int preflayer = 0;
// The main window's home page.
inline int mainscreen = 0;

// Back to the state of a fresh start (tests).
void resetState();

}  // namespace ambrel::init
