#pragma once

#include "data/schema/ListCells.h"
#include "data/search/ListReader.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

namespace ambrel::platform {
class Window;
}

// The four kinds of list that the record list window shows, one row each: the key that names the
// kind, its database and table, the columns that a search tests, the cells of a list row and the
// headings over them.
namespace ambrel::ui::recordlists {

struct Kind {
    QStringView key;  // "ambreluser"
    const QString* database;
    QStringView table;
    QStringList searched;  // in the order the search tests them
    // Columns 0 to 5 (the table's record list cells).
    const std::vector<databaseutils::ListCell>* cells;
    // Headings 0 to 5, from the main window's field captions where the kind has them.
    std::function<QStringList(const platform::Window* main)> headings;
};

const std::vector<Kind>& kinds();
// The kind whose key equals the whole text, or nullptr (a key followed by "~" and a query names
// none).
const Kind* kindFor(QStringView datalist);
// The kind whose key is the text before its first "~".
const Kind* kindOf(QStringView datalist);

QString wholeTableStatement(const Kind& kind);
// Whether one of the searched columns is LIKE the bound pattern (databaseutils::likeTest); one
// placeholder per column, each bound to the same pattern.
QString searchTest(const Kind& kind);
// Every row that passes the search's test.
QString searchStatement(const Kind& kind);

// A sort of the list by the text of a column's cells.
using SortKey = databaseutils::SortTerm;
// Whether the row `a` comes before `b` as the list's own sort orders them by the keys (false for
// equal cells).
bool sortsBefore(const QStringList& a, const QStringList& b, const std::vector<SortKey>& keys);

}  // namespace ambrel::ui::recordlists
