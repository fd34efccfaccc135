#pragma once

#include <QStringList>

#include <optional>

namespace ambrel::ui {
class settings;
}

// The ten list choices of the settings window, the array prefpop: the rows each member offers,
// the item field that each row of the lookup-field list names, and the two members whose change
// acts at once (the booking mode and the handheld port).
namespace ambrel::ui::listpopups {

// The fixed rows of members 0, 1, 2, 4, 7 and 9, in order; nothing for the others.
QStringList fixedRows(int member);

// The lookup-field list (member 6): the item field that a row names, and the row of a field;
// nothing, or -1, where there is none.
std::optional<int> lookupField(int row);
int lookupRow(int field);

// prefpop_Open: a member's rows (member 6 from the main window's item captions, member 8 from the
// print queues); members 3 and 5 get none here.
void fill(settings& window, int member);
// prefpop_Change.
void changed(settings& window, int member);

}  // namespace ambrel::ui::listpopups
