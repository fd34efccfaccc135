#pragma once

#include <QString>
#include <QStringView>

// The item columns whose meaning the program relies on. The rest are the operator's, named by the
// personality; the stored names stay "itemfield" and the position.
namespace ambrel::databaseutils {

struct ItemColumn {
    int position;  // also the index of the item page's Itemfield control
    QStringView name;
    QString text() const { return name.toString(); }
};

inline constexpr ItemColumn kItemStatus{7, u"itemfield7"};      // "IN", "OUT" or what a recorded mode writes
inline constexpr ItemColumn kItemHolder{12, u"itemfield12"};    // the user the item is out with
inline constexpr ItemColumn kItemStock{29, u"itemfield29"};     // units in stock
inline constexpr ItemColumn kItemLocation{35, u"itemfield35"};  // the location ID

}  // namespace ambrel::databaseutils
