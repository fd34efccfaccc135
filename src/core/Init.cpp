/*
 * Resets the settings, names, titles, counts and start-up markers, but not noshared, diaanswer,
 * cancelled or the sale-line values.
 */
#include "core/Init.h"

namespace ambrel::init {

void resetState() {
    prefsdictionary.clear();
    prefolder.clear();
    // These literals repeat the initialisers of Globals, so a changed default has to be changed in
    // both places.
    progname = QStringLiteral("Ambrel");
    itemsbase = QStringLiteral("ambrelitems");
    userbase = QStringLiteral("ambrelusers");
    locbase = QStringLiteral("ambrelloc");
    logbase = QStringLiteral("ambrellog");
    dispbase = QStringLiteral("ambreldisp");
    data1title = QStringLiteral("item");
    data2title = QStringLiteral("user");
    data3title = QStringLiteral("location");
    numitems = numusers = numlocations = 0;
    numdbs = 3;
    yes = false;
    initialsetup = 0;
    userlevel = 0;
    firsttime = 0;
    preflayer = 0;
    mainscreen = 0;
}

}  // namespace ambrel::init
