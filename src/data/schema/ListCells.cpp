/*
 * Keeps one recipe per listed table for the cells of its rows and turns a recipe into text in two
 * ways: as an SQL expression for the back end, and as strings read from a record set. Both ways
 * switch over the same cell form and have to agree, since the database sorts by the one while the
 * list shows the other. To show rows, listCells picks the recipe, cellPositions finds its columns
 * in the record set, and cellTexts then reads the current row through those positions.
 */
#include "data/schema/ListCells.h"

#include "data/SqlDialect.h"
#include "data/schema/ItemColumns.h"
#include "platform/DatabaseField.h"
#include "platform/RecordSet.h"
#include "platform/Text.h"

namespace ambrel::databaseutils {

namespace {

using namespace Qt::StringLiterals;

ListCell trimmed(const QString& column) { return {.form = CellForm::Trimmed, .columns = {column}}; }

struct TableCells {
    QStringView table;
    std::vector<ListCell> cells;
};

// Built at the first call and kept for the program's life, so the references that listCells hands
// out stay valid. A bare {} in a row is a cell of form Empty with no columns; it keeps users and
// locations at six cells like the other tables.
const std::vector<TableCells>& tables() {
    static const std::vector<TableCells> rows = {
        {u"users",
         {trimmed(u"userfield0"_s),
          {.form = CellForm::Joined, .columns = {u"userfield1"_s, u"userfield2"_s, u"userfield3"_s}},
          trimmed(u"userfield5"_s),
          trimmed(u"userfield15"_s),
          trimmed(u"userfield18"_s),
          {}}},
        {u"items",
         {trimmed(u"itemfield0"_s),
          {.form = CellForm::Joined, .columns = {u"itemfield1"_s, u"itemfield2"_s, u"itemfield3"_s}},
          trimmed(u"itemfield5"_s),
          trimmed(kItemStatus.text()),
          trimmed(kItemStock.text()),
          trimmed(u"itemfield9"_s)}},
        {u"locations",
         {trimmed(u"locfield0"_s),
          trimmed(u"locfield1"_s),
          trimmed(u"locfield2"_s),
          trimmed(u"locfield3"_s),
          trimmed(u"locfield4"_s),
          {}}},
        {u"log",
         {{.form = CellForm::AsStored, .columns = {u"dispnum"_s}},
          trimmed(u"date"_s),
          {.form = CellForm::NameAndId, .columns = {u"username"_s, u"userid"_s}},
          trimmed(u"serial"_s),
          trimmed(u"units"_s),
          trimmed(u"price"_s)}},
    };
    return rows;
}

QString columnText(const platform::RecordSet& rows, int position) {
    // Only positions from 1 up are read; 0 or less gives an empty text without asking the record
    // set.
    return position > 0 ? platform::DatabaseField(QString(), rows.value(position)).stringValue() : QString();
}

}  // namespace

const std::vector<ListCell>& listCells(QStringView table) {
    for (const TableCells& row : tables()) {
        if (platform::sameText(row.table, table)) return row.cells;
    }
    // Returned by reference, so the empty list has to outlive the call.
    static const std::vector<ListCell> none;
    return none;
}

QString cellExpression(const ListCell& cell, const SqlDialect& dialect) {
    QStringList columns;
    // Each column passes through the dialect's listedText before the form is looked at, AsStored
    // cells included.
    for (const QString& column : cell.columns) columns << dialect.listedText.arg(column);
    const auto joined = [&](const QStringList& parts, const QString& between) {
        QString text = parts.value(0);
        // Nests from the left, as joinedTexts takes two operands: for columns a, b and c the text
        // grows from a to ((a + ' ') + b) and then to ((((a + ' ') + b) + ' ') + c). A single part
        // comes back unchanged.
        for (qsizetype part = 1; part < parts.size(); ++part)
            text = dialect.joinedTexts.arg(dialect.joinedTexts.arg(text, between), parts.at(part));
        return text;
    };
    switch (cell.form) {
        case CellForm::Trimmed:
            return dialect.trimmedText.arg(columns.value(0));
        case CellForm::AsStored:
            return columns.value(0);
        case CellForm::Joined:
            return dialect.trimmedText.arg(joined(columns, u"' '"_s));
        // Each side is trimmed before joining, whereas Joined trims only the whole. A change here
        // needs the same change in cellTexts, or the list would sort by another text than it
        // shows.
        case CellForm::NameAndId:
            return joined({dialect.trimmedText.arg(columns.value(0)), dialect.trimmedText.arg(columns.value(1))},
                          u"' - '"_s);
        case CellForm::Empty:
            break;
    }
    return u"''"_s;
}

QString sortKeyExpression(const ListCell& cell, const SqlDialect& dialect) {
    if (dialect.sortKey.isEmpty()) return {};
    return dialect.sortKey.arg(cellExpression(cell, dialect));
}

CellPositions cellPositions(const std::vector<ListCell>& cells, const platform::RecordSet& rows) {
    CellPositions positions;
    for (const ListCell& cell : cells) {
        std::vector<int> found;
        for (const QString& column : cell.columns) found.push_back(rows.position(column));
        // Pushed for an Empty cell too, as an empty list, so that positions[n] keeps belonging to
        // cells[n].
        positions.push_back(std::move(found));
    }
    return positions;
}

QStringList cellTexts(const std::vector<ListCell>& cells, const CellPositions& positions,
                      const platform::RecordSet& rows) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(cells.size()));
    // The positions must come from cellPositions with these same cells: the index is shared, and
    // at[0] and at[1] are read unchecked. A new recipe therefore needs as many columns as its form
    // reads.
    for (std::size_t n = 0; n < cells.size(); ++n) {
        const std::vector<int>& at = positions[n];
        switch (cells[n].form) {
            case CellForm::Trimmed:
                texts << columnText(rows, at[0]).trimmed();
                break;
            case CellForm::AsStored:
                texts << columnText(rows, at[0]);
                break;
            case CellForm::Joined: {
                QStringList parts;
                for (const int position : at) parts << columnText(rows, position);
                // Only the ends are trimmed: "Ann", "" and "Lee" give "Ann  Lee", with two spaces
                // in the middle.
                texts << parts.join(u' ').trimmed();
                break;
            }
            case CellForm::NameAndId:
                // The separator stays when both columns are empty, so the cell then reads " - ".
                texts << columnText(rows, at[0]).trimmed() + u" - "_s + columnText(rows, at[1]).trimmed();
                break;
            case CellForm::Empty:
                texts << QString();
                break;
        }
    }
    return texts;
}

}  // namespace ambrel::databaseutils
