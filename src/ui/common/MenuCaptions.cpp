/*
 * Words the menu items that name the program's records, using the three titles held in init, and
 * puts the texts on a menu bar's actions. compose only builds the texts for a booking mode; apply
 * finds each action by its object name, so the names in both places must match. The titles are
 * read at each call, so a changed title shows once apply has run again.
 */
#include "ui/common/MenuCaptions.h"

#include "core/Init.h"
#include "platform/Text.h"

#include <QAction>
#include <QKeySequence>
#include <QObject>

namespace ambrel::ui::menucaptions {

namespace {

QString t1() { return platform::titleCase(init::data1title); }
QString t2() { return platform::titleCase(init::data2title); }
QString t3() { return platform::titleCase(init::data3title); }

}  // namespace

bool separateBookInOut(int bookingmode) {
    return bookingmode == 4 || bookingmode == 5 || bookingmode == 7 || bookingmode == 8;
}

// The plural is a plain "s" after the title: "item" and "user" give "Book Items In from Users".
QString bookInFrom() { return QStringLiteral("Book ") + t1() + QStringLiteral("s In from ") + t2() + u's'; }

QString bookOutTo() { return QStringLiteral("Book ") + t1() + QStringLiteral("s Out to ") + t2() + u's'; }

QList<ItemText> compose(int bookingmode) {
    QList<ItemText> texts = {
        {QStringLiteral("FileNew"), QStringLiteral("New ") + t1()},
        {QStringLiteral("FileUser"), QStringLiteral("New ") + t2()},
        {QStringLiteral("SearchFindinItems"), QStringLiteral("Find in ") + t1() + u's'},
        {QStringLiteral("SearchFindinUsers"), QStringLiteral("Find in ") + t2() + u's'},
        {QStringLiteral("SearchSearchforitemoninternet"),
         QStringLiteral("Search The Internet For ") + t1() + QStringLiteral(" Details")},
        {QStringLiteral("NavigationItemDetails"), t1() + QStringLiteral(" Register")},
        {QStringLiteral("NavigationUserDetails"), t2() + QStringLiteral(" Register")},
        {QStringLiteral("NavigationLocation"), t3() + QStringLiteral(" Register")},
        {QStringLiteral("NavigationListOverdueItems"), QStringLiteral("List Overdue ") + t1() + u's'},
        {QStringLiteral("NavigationSetLocation"), QStringLiteral("Set ") + t3()},
    };
    // Each branch sets both booking entries, so that a change of mode overwrites what the previous
    // mode left. Where one item covers both directions, NavBookout becomes "-".
    if (separateBookInOut(bookingmode)) {
        texts.append({QStringLiteral("NavigationBookInOut"), bookInFrom()});
        texts.append({QStringLiteral("NavBookout"), bookOutTo()});
    } else if (bookingmode == kProcessMode) {
        texts.append({QStringLiteral("NavigationBookInOut"), QStringLiteral("Process ") + t1() + u's'});
        texts.append({QStringLiteral("NavBookout"), QStringLiteral("-")});
    } else {
        texts.append({QStringLiteral("NavigationBookInOut"),
                      QStringLiteral("Book ") + t1() + QStringLiteral("s In/Out to ") + t2() + u's'});
        texts.append({QStringLiteral("NavBookout"), QStringLiteral("-")});
    }
    return texts;
}

void apply(QObject& bar, int bookingmode) {
    for (const ItemText& entry : compose(bookingmode)) {
        auto* item = bar.findChild<QAction*>(entry.item);
        // A bar that lacks one of the items is allowed; the others still get their texts.
        if (item == nullptr) continue;
        item->setText(entry.text);
        // "-" is a separator line; any other text makes it an item that can be chosen.
        item->setSeparator(entry.text == u"-");
        if (entry.item == u"NavBookout" && !item->isSeparator()) {
            item->setShortcut(QKeySequence(QStringLiteral("Ctrl+^")));
        }
    }
}

}  // namespace ambrel::ui::menucaptions
