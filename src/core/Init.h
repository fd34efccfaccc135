#pragma once

#include "platform/Dictionary.h"

#include <QString>
#include <QStringList>

// State of the program's "init" module that crosses subsystems: the settings dictionary, the
// preferences folder, the database names, the record titles and counts, and the start-up markers.
namespace ambrel::init {

// The first-set-up marker.
enum class SetupState : int {
    CreateDatabases = -1,  // the databases and tables are to be created now
    Ready = 0,
    NotConfigured = 1,  // no connection yet: the settings keep the operator on the database page
};

// The access a log-on grants, by the level numbers of the access-password file.
enum class UserLevel : int {
    FullAccess = 0,
    ReportsAdmin = 1,
    Editing = 2,
    Reports = 3,
    EditImport = 4,
    ReadOnly = 5,
};

// The module's values, each with the default of a fresh start written here once.
struct Globals {
    // The settings dictionary, one for the whole program.
    platform::Dictionary prefsdictionary;
    // The preferences folder ("Preferences" in the application folder); empty until first found.
    QString prefolder;
    // The program name (record 1 of the main settings file).
    QString progname = QStringLiteral("Ambrel");

    // Names of the item, user, location, log and despatch databases.
    QString itemsbase = QStringLiteral("ambrelitems");
    QString userbase = QStringLiteral("ambrelusers");
    QString locbase = QStringLiteral("ambrelloc");
    QString logbase = QStringLiteral("ambrellog");
    QString dispbase = QStringLiteral("ambreldisp");

    // The words for items, users and locations.
    QString data1title = QStringLiteral("item");
    QString data2title = QStringLiteral("user");
    QString data3title = QStringLiteral("location");

    // Numbers of item, user and location records.
    int numitems = 0;
    int numusers = 0;
    int numlocations = 0;
    int numdbs = 3;

    // The connection dialog's result, and the last answer to a yes/no question.
    bool yes = false;
    SetupState initialsetup = SetupState::Ready;
    UserLevel userlevel = UserLevel::FullAccess;
    // True from the first-run road of the start-up until the settings wizard ends it.
    bool firsttime = false;
    // The settings topic that the settings window was last turned to; Next and Back step from it.
    int preflayer = 0;
    // The main window's home page.
    int mainscreen = 0;
    // The preference files live beside the application, never in the system's folder.
    bool noshared = true;
    // What the user name and password prompt was answered with: user name, password.
    QStringList diaanswer = {QString(), QString()};
    // 1 once the record list window was cancelled; 0 from its next opening.
    int cancelled = 0;

    // Price, sales tax and discount of the sale line of the item last looked up on the booking page;
    // a book-out stores them with the booking.
    QString gprice;
    QString gtax;
    QString gdiscount;
};

inline Globals globals;

// The module's names for its values, as the rest of the program uses them.
inline platform::Dictionary& prefsdictionary = globals.prefsdictionary;
inline QString& prefolder = globals.prefolder;
inline QString& progname = globals.progname;
inline QString& itemsbase = globals.itemsbase;
inline QString& userbase = globals.userbase;
inline QString& locbase = globals.locbase;
inline QString& logbase = globals.logbase;
inline QString& dispbase = globals.dispbase;
inline QString& data1title = globals.data1title;
inline QString& data2title = globals.data2title;
inline QString& data3title = globals.data3title;
inline int& numitems = globals.numitems;
inline int& numusers = globals.numusers;
inline int& numlocations = globals.numlocations;
inline int& numdbs = globals.numdbs;
inline bool& yes = globals.yes;
inline SetupState& initialsetup = globals.initialsetup;
inline UserLevel& userlevel = globals.userlevel;
inline bool& firsttime = globals.firsttime;
inline int& preflayer = globals.preflayer;
inline int& mainscreen = globals.mainscreen;
inline bool& noshared = globals.noshared;
inline QStringList& diaanswer = globals.diaanswer;
inline int& cancelled = globals.cancelled;
inline QString& gprice = globals.gprice;
inline QString& gtax = globals.gtax;
inline QString& gdiscount = globals.gdiscount;

// The defaults of a fresh installation, for the readers that fall back to them.
inline const Globals& defaults() {
    static const Globals fresh;
    return fresh;
}

}  // namespace ambrel::init
