#pragma once

#include <QList>
#include <QString>

class QObject;

// The menu bar's texts that follow the record titles and the booking mode. The start-up and the
// personality step write them, and the booking commands compare an item's text with them to tell
// the booking mode, so every writer and reader goes through these compositions.
namespace ambrel::ui::menucaptions {

struct ItemText {
    QString item;  // the menu item's name
    QString text;
};

// The booking modes in which the Navigation menu offers book-in and book-out apart.
bool separateBookInOut(int bookingmode);
// The process mode, in which the booking item reads "Process ...".
inline constexpr int kProcessMode = 9;

// From the titles in force (init::data1title ...), title-cased, and `bookingmode`: the ten items
// named after the titles, then NavigationBookInOut and NavBookout ("-" while it is a separator).
QList<ItemText> compose(int bookingmode);

// "Book Items In from Users" and "Book Items Out to Users" with the titles in force.
QString bookInFrom();
QString bookOutTo();

// Writes the texts into the items of that name under `bar` (QActions named after the items); a
// NavBookout that becomes an item also gets the shortcut "^", which it keeps afterwards.
void apply(QObject& bar, int bookingmode);

}  // namespace ambrel::ui::menucaptions
