#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

namespace ambrel::platform {
class RecordSet;
class Window;
}  // namespace ambrel::platform

// The four kinds of list that the record list window shows, one row each: the key that names the
// kind, its database and table, the columns that a search tests, the cells of a list row and the
// headings over them.
namespace ambrel::ui::recordlists {

// How a cell is made from its columns.
enum class Cell {
    Trimmed,    // the one column, trimmed
    Joined,     // the columns joined by a space, the whole then trimmed
    AsStored,   // the one column, untouched
    NameAndId,  // "name - id", each trimmed
    Empty,
};

struct CellRecipe {
    Cell form;
    std::vector<QStringView> columns;
};

struct Kind {
    QStringView key;  // "ambreluser"
    const QString* database;
    QStringView table;
    QStringList searched;           // in the order the search tests them
    std::vector<CellRecipe> cells;  // columns 0 to 5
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
struct SortKey {
    int column;
    bool ascending;
};
// The terms of an "order by" of the kind's rows by the texts of their cells under the keys, the
// first key first, compared as the list's own sort compares them; rows whose cells are equal keep
// the order that the kind's statements give them, as the list's stable sort keeps it. Empty where
// the back end does not sort so (SqlDialect::sortedText).
QString sortOrder(const Kind& kind, const std::vector<SortKey>& keys);
// The same comparison of two rows' cells: whether `a` comes before `b` (false for equal cells).
bool sortsBefore(const QStringList& a, const QStringList& b, const std::vector<SortKey>& keys);

// The cells of the record set's current row; `positions` are the record set's positions of the
// recipe's columns, looked up once per fill (positionsFor).
using Positions = std::vector<std::vector<int>>;
Positions positionsFor(const Kind& kind, const platform::RecordSet& rows);
QStringList rowCells(const Kind& kind, const Positions& positions, const platform::RecordSet& rows);

}  // namespace ambrel::ui::recordlists
