#include "data/search/ListReader.h"

#include "data/SqlDialect.h"
#include "data/schema/Schema.h"

#include <QByteArray>

namespace ambrel::databaseutils {

namespace {

using namespace Qt::StringLiterals;

// The names of the columns that carry a row's keys and its place in the table's order back.
QString keyColumn(std::size_t term) { return u"list_key"_s + QString::number(term); }
const QString kRowColumn = u"list_row"_s;

// A value read back as it will be bound: an empty key is an empty text, never NULL, which no
// comparison would find.
QVariant boundAgain(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        return bytes.isNull() ? QByteArray("") : bytes;
    }
    if (value.typeId() == QMetaType::QString && value.toString().isNull()) return u""_s;
    return value;
}

// The cell of a term; the columns past the table's cells are empty in every row.
ListCell cellOf(const std::vector<ListCell>& cells, int cell) {
    return cell >= 0 && static_cast<std::size_t>(cell) < cells.size() ? cells[static_cast<std::size_t>(cell)]
                                                                      : ListCell{};
}

}  // namespace

ListReader::ListReader(const SchemaTable& table, QString condition, QVariantList values, std::vector<SortTerm> terms)
    : table_(&table),
      cells_(&listCells(table.key)),
      condition_(std::move(condition)),
      values_(std::move(values)),
      terms_(std::move(terms)),
      rowOrder_(statementOrder(table, SqlDialect::current())) {}

ListReader::ListReader(const SchemaTable& table, QString condition, QVariantList values, std::vector<SortTerm> terms,
                       QList<SubstringNarrowing::Part> inTurn)
    : ListReader(table, std::move(condition), std::move(values), std::move(terms)) {
    inTurn_ = std::move(inTurn);
}

bool ListReader::reads(const SchemaTable& table) {
    const SqlDialect& dialect = SqlDialect::current();
    return !dialect.firstRows.isEmpty() && !dialect.sortKey.isEmpty() && !listCells(table.key).empty() &&
           !statementOrder(table, dialect).isEmpty();
}

QString ListReader::sortOrder(const SchemaTable& table, const std::vector<SortTerm>& terms) {
    const SqlDialect& dialect = SqlDialect::current();
    const std::vector<ListCell>& cells = listCells(table.key);
    if (dialect.sortKey.isEmpty() || dialect.sortedWindow.isEmpty() || cells.empty()) return {};
    QStringList parts;
    for (const SortTerm& term : terms)
        parts << sortKeyExpression(cellOf(cells, term.cell), dialect) + (term.ascending ? QString() : u" desc"_s);
    if (const QString rows = statementOrder(table, dialect); !rows.isEmpty()) parts << rows;
    return parts.join(u", "_s);
}

void ListReader::resolveKeys(platform::Database& db) {
    resolved_ = true;
    const SqlDialect& dialect = SqlDialect::current();
    // The indexes there now: a database of an earlier version may lack them, and the sort is then the
    // back end's sort of the cells' texts, slower but the same.
    QStringList present;
    if (!dialect.indexCatalog.isEmpty()) {
        if (Rows names = datasqlselect(db, dialect.indexCatalog, {table_->name})) {
            for (; !names->eof(); names->moveNext()) present << names->value(1).toString();
            names->close();
        }
    }
    for (const SortTerm& term : terms_) {
        const SchemaIndex* index = sortKeyIndex(*table_, term.cell);
        Key key{.expression = sortKeyExpression(cellOf(*cells_, term.cell), dialect)};
        if (index != nullptr && present.contains(index->name, Qt::CaseInsensitive)) key.index = index->name;
        if (!key.index.isEmpty() && dialect.sortKeyColumns) key.expression = index->name;
        key.read = dialect.sortKeyRead.arg(key.expression);
        keys_.push_back(std::move(key));
    }
}

QString ListReader::from(bool throughIndex) const {
    const QString& hint = SqlDialect::current().sortKeyHint;
    return u" from "_s + table_->name + (throughIndex && !hint.isEmpty() ? hint.arg(keys_.front().index) : QString());
}

QString ListReader::selected(bool throughIndex) const {
    QString columns = table_->name + u".*"_s;
    for (std::size_t term = 0; term < keys_.size(); ++term)
        columns += u", "_s + keys_[term].read + u" as "_s + keyColumn(term);
    return u"select "_s + columns + u", "_s + rowOrder_ + u" as "_s + kRowColumn + from(throughIndex);
}

QString ListReader::order(std::size_t fromTerm) const {
    QStringList parts;
    for (std::size_t term = fromTerm; term < keys_.size(); ++term)
        parts << keys_[term].expression + (terms_[term].ascending ? QString() : u" desc"_s);
    parts << rowOrder_;
    return u" order by "_s + parts.join(u", "_s);
}

QString ListReader::beyond(std::size_t term, bool past) const {
    const bool greater = terms_[term].ascending == past;
    return keys_[term].expression + (greater ? u" > "_s : u" < "_s) + SqlDialect::current().sortKeyBound;
}

QString ListReader::after(std::size_t fromTerm, QVariantList& values) const {
    if (fromTerm == keys_.size()) {
        values << lastRow_;
        return rowOrder_ + u" > ?"_s;
    }
    const QString& bound = SqlDialect::current().sortKeyBound;
    values << lastKeys_.at(static_cast<qsizetype>(fromTerm)) << lastKeys_.at(static_cast<qsizetype>(fromTerm));
    const QString later = after(fromTerm + 1, values);
    return u"("_s + beyond(fromTerm, true) + u" or ("_s + keys_[fromTerm].expression + u" = "_s + bound + u" and "_s +
           later + u"))"_s;
}

bool ListReader::add(platform::Database& db, const QString& statement, const QVariantList& values,
                     QList<QStringList>& rows, platform::Status& refused, bool tiesReversed) {
    statements_.append({statement, values});
    Rows found = datasqlselect(db, statement, values);
    if (!found) {
        refused = found.status();
        return false;
    }
    platform::RecordSet& set = *found;
    struct Read {
        QStringList cells;
        QVariantList keys;
        QVariant row;
    };
    QList<Read> read;
    if (!set.eof()) {
        const CellPositions positions = cellPositions(*cells_, set);
        std::vector<int> keyPositions;
        for (std::size_t term = 0; term < keys_.size(); ++term) keyPositions.push_back(set.position(keyColumn(term)));
        const int rowPosition = set.position(kRowColumn);
        for (; !set.eof(); set.moveNext()) {
            Read next{.cells = cellTexts(*cells_, positions, set), .row = boundAgain(set.value(rowPosition))};
            for (const int position : keyPositions) next.keys << boundAgain(set.value(position));
            read.append(std::move(next));
        }
    }
    const QString stopped = set.failure();
    set.close();
    if (!stopped.isEmpty()) {
        refused = platform::Status::failure(stopped);
        return false;
    }
    // Rows of equal keys came from the end of their run in the table's order: each run turned round.
    if (tiesReversed) {
        for (qsizetype start = 0; start < read.size();) {
            qsizetype end = start + 1;
            while (end < read.size() && read.at(end).keys == read.at(start).keys) ++end;
            std::reverse(read.begin() + start, read.begin() + end);
            start = end;
        }
    }
    for (Read& row : read) rows << std::move(row.cells);
    if (!read.isEmpty()) {
        lastKeys_ = read.last().keys;
        lastRow_ = read.last().row;
        started_ = true;
    }
    return true;
}

std::optional<QVariant> ListReader::keyAhead(platform::Database& db, qint64 offset, platform::Status& refused) {
    const SqlDialect& dialect = SqlDialect::current();
    QVariantList values;
    QString statement = u"select "_s + keys_.front().read + from(true);
    if (started_) {
        statement += u" where "_s + beyond(0, true);
        values << lastKeys_.front();
    }
    statement += u" order by "_s + keys_.front().expression + (terms_.front().ascending ? QString() : u" desc"_s);
    statement = dialect.sortedWindow.arg(statement);
    values << 1 << offset;
    statements_.append({statement, values});
    Rows found = datasqlselect(db, statement, values);
    if (!found) {
        refused = found.status();
        return std::nullopt;
    }
    std::optional<QVariant> key;
    if (!found->eof()) key = boundAgain(found->value(1));
    found->close();
    return key;
}

platform::Result<QList<QStringList>> ListReader::next(platform::Database& db, qint64 count) {
    statements_.clear();
    QList<QStringList> rows;
    if (table_ == nullptr || count <= 0) return rows;
    if (!resolved_) resolveKeys(db);
    platform::Status refused = platform::Status::success();
    bool read = false;
    if (!inTurn_.isEmpty() && terms_.empty()) {
        read = partsInTurn(db, count, rows, refused);
    } else if (!condition_.isEmpty() || keys_.empty() || keys_.front().index.isEmpty()) {
        read = sortedByTheBackEnd(db, count, rows, refused);
    } else if (keys_.size() == 1 && terms_.front().ascending && SqlDialect::current().rowValueRanges) {
        read = fromARowValue(db, count, rows, refused);
    } else {
        read = groupsOfTheIndex(db, count, rows, refused);
    }
    if (!read) return refused;
    return rows;
}

// A search given in parts, in the table's order: the parts in turn, each from the last row read.
bool ListReader::partsInTurn(platform::Database& db, qint64 count, QList<QStringList>& rows,
                             platform::Status& refused) {
    const SqlDialect& dialect = SqlDialect::current();
    for (; part_ < inTurn_.size(); ++part_) {
        const qsizetype before = rows.size();
        QVariantList values = inTurn_.at(part_).values;
        QString statement = selected() + u" where ("_s + inTurn_.at(part_).condition + u")"_s;
        if (started_) statement += u" and "_s + after(0, values);
        values << count - before;
        if (!add(db, dialect.firstRows.arg(statement + order()), values, rows, refused)) return false;
        if (rows.size() == count) break;
    }
    return true;
}

// A search, a sort by a heading without its index, or the table's own order: one statement, its
// rows after the last one read, sorted by the back end (the search's rows are few, or all of them
// are read anyway).
bool ListReader::sortedByTheBackEnd(platform::Database& db, qint64 count, QList<QStringList>& rows,
                                    platform::Status& refused) {
    QVariantList values = values_;
    QStringList conditions;
    if (!condition_.isEmpty()) conditions << u"("_s + condition_ + u")"_s;
    if (started_) conditions << after(0, values);
    QString statement = selected();
    if (!conditions.isEmpty()) statement += u" where "_s + conditions.join(u" and "_s);
    values << count;
    return add(db, SqlDialect::current().firstRows.arg(statement + order()), values, rows, refused);
}

// Ascending by one key, where the back end reads the index from a row value: the rows after the
// last one read, in the index's order.
bool ListReader::fromARowValue(platform::Database& db, qint64 count, QList<QStringList>& rows,
                               platform::Status& refused) {
    const SqlDialect& dialect = SqlDialect::current();
    QString statement = selected(true);
    QVariantList values;
    if (started_) {
        statement += u" where ("_s + keys_.front().expression + u", "_s + rowOrder_ + u") > ("_s +
                     dialect.sortKeyBound + u", ?)"_s;
        values << lastKeys_.front() << lastRow_;
    }
    values << count;
    return add(db, dialect.firstRows.arg(statement + order()), values, rows, refused);
}

// The whole table by the first term's index: the rest of the group of the last row's key, then the
// groups whole up to the key of the part's last row, found in the index alone, then as many rows of
// that key's group as the part still takes. Only the rows of a part are ever sorted (the rows of
// one key come from the index in the table's order).
bool ListReader::groupsOfTheIndex(platform::Database& db, qint64 count, QList<QStringList>& rows,
                                  platform::Status& refused) {
    const SqlDialect& dialect = SqlDialect::current();
    const QString& bound = dialect.sortKeyBound;
    const QString first = keys_.front().expression;
    if (started_) {
        QVariantList values{lastKeys_.front()};
        const QString statement =
            selected(true) + u" where "_s + first + u" = "_s + bound + u" and "_s + after(1, values) + order(1);
        values << count;
        if (!add(db, dialect.firstRows.arg(statement), values, rows, refused)) return false;
    }
    const qint64 left = count - rows.size();
    if (left <= 0) return true;
    const std::optional<QVariant> lastKey = keyAhead(db, left - 1, refused);
    if (!refused) return false;
    QVariantList values;
    QStringList conditions;
    if (started_) {
        conditions << beyond(0, true);
        values << lastKeys_.front();
    }
    // Where the first term is the only one and descending, the index read backwards gives the rows
    // of one key from the end of their run in the table's order, which are then turned round: no
    // statement sorts. Groups whole, as these are, come so.
    const bool backwards = keys_.size() == 1 && !terms_.front().ascending;
    const QString whole = backwards ? u" order by "_s + first + u" desc, "_s + rowOrder_ + u" desc"_s : order();
    if (!lastKey) {
        // Fewer rows are left than the part takes: all of them.
        QString statement = selected(true);
        if (!conditions.isEmpty()) statement += u" where "_s + conditions.join(u" and "_s);
        values << left;
        return add(db, dialect.firstRows.arg(statement + whole), values, rows, refused, backwards);
    }
    conditions << beyond(0, false);
    values << *lastKey;
    if (!add(db, selected(true) + u" where "_s + conditions.join(u" and "_s) + whole, values, rows, refused, backwards))
        return false;
    // Rows that another desk added meanwhile may have filled the part already; the next part goes on
    // after the last row read either way.
    if (count - rows.size() <= 0) return true;
    const QString group = selected(true) + u" where "_s + first + u" = "_s + bound + order(1);
    return add(db, dialect.firstRows.arg(group), {*lastKey, count - rows.size()}, rows, refused);
}

}  // namespace ambrel::databaseutils
