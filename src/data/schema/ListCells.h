#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace ambrel::platform {
class RecordSet;
}

// The cells of a row of the record list window, for each table it lists: which columns make each
// cell and how. The list shows them, the database sorts by them (as the list compares them) and
// keeps an index of each, so that a sorted list reads its rows in order rather than sorting every
// row.
namespace ambrel::databaseutils {

struct SqlDialect;

// How a cell is made from its columns.
enum class CellForm {
    Trimmed,    // the one column, trimmed
    Joined,     // the columns joined by a space, the whole then trimmed
    AsStored,   // the one column, untouched
    NameAndId,  // "name - id", each trimmed
    Empty,
};

struct ListCell {
    CellForm form = CellForm::Empty;
    QStringList columns;
};

// The six cells of a row of the table's list ("items", "users", "locations", "log"); none for
// another table.
const std::vector<ListCell>& listCells(QStringView table);

// The cell's text as the back end composes it from the row's columns, as cellTexts does.
QString cellExpression(const ListCell& cell, const SqlDialect& dialect);
// What the back end sorts the cell by: its text, whose bytes compare as the list compares texts
// (SqlDialect::sortKey). Empty where the back end does not sort so.
QString sortKeyExpression(const ListCell& cell, const SqlDialect& dialect);

// The record set's positions of each cell's columns, looked up once per fill.
using CellPositions = std::vector<std::vector<int>>;
CellPositions cellPositions(const std::vector<ListCell>& cells, const platform::RecordSet& rows);
// The cells of the record set's current row.
QStringList cellTexts(const std::vector<ListCell>& cells, const CellPositions& positions,
                      const platform::RecordSet& rows);

}  // namespace ambrel::databaseutils
