#pragma once

#include <QString>
#include <QStringView>

namespace ambrel::ui {
class settings;
}

// The serial-number page: the fields of the next generated IDs follow the record store's next-ID
// globals while they are edited, counters are padded with zeros to the width, and the width field
// takes digits and editing keys only.
namespace ambrel::ui::serialnumbers {

// The widest counter: generated IDs are padded from 21 zeros, so a wider width would only make
// counters that no generated ID matches (and a huge one would make a huge text).
inline constexpr int kMaxWidth = 21;

// A width text as the counters' width: its leading whole number, held between 0 and kMaxWidth.
int width(QStringView text);

// Whether the width field lets the key through: digits, Backspace, Tab, Return, the arrows, Delete.
bool widthKey(const QString& key);

// A prefix or suffix field's text into its global (the item's as typed, the others trimmed).
void copyPart(settings& window, QStringView fieldName);
// Leaving a counter field: padded to the stored width, shown, and copied into its global.
void leaveCounter(settings& window, QStringView fieldName);
// Leaving the width field: the stored counters are padded to the stored width.
void leaveWidth();
// Saving the page's counter of one record type (user, item or location field name): padded to the
// width in the width field, shown, its global trimmed and its key as padded. Gives the padded text.
QString storeCounter(settings& window, QStringView fieldName);

}  // namespace ambrel::ui::serialnumbers
