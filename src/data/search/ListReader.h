#pragma once

#include "data/Gateway.h"
#include "data/schema/ListCells.h"
#include "data/search/SubstringIndex.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

// The record list's rows read a part at a time, each part from where the last one ended (the last
// row's sort keys and its place in the table's order), never by skipping the rows before it: in
// the table's own order, or sorted by the cells of a heading as the list's own stable sort orders
// them. A whole table sorted by a heading reads the index of that heading's cells (data/schema/Schema.h), so
// that every part costs the same at a million rows as at a thousand; rows of equal cells keep the
// table's order, and rows that others add or delete meanwhile move no row across a boundary.
namespace ambrel::databaseutils {

struct SchemaTable;
struct SqlDialect;

// A sort by the text of a cell (data/schema/ListCells.h), ascending or not.
struct SortTerm {
    int cell = 0;
    bool ascending = true;
};

class ListReader {
public:
    ListReader() = default;
    // The rows of the table that the condition keeps (every row for an empty one), its values bound
    // to its placeholders, sorted by the terms (the first one first), then in the table's order.
    ListReader(const SchemaTable& table, QString condition, QVariantList values, std::vector<SortTerm> terms);
    // The same, with the condition's rows also given as parts that follow one another in the table's
    // order (SubstringNarrowing::parts, each with the search's test): a list in the table's order
    // reads them in turn, a statement for each, so that no statement tests all the rows at once.
    ListReader(const SchemaTable& table, QString condition, QVariantList values, std::vector<SortTerm> terms,
               QList<SubstringNarrowing::Part> inTurn);

    // Whether the back end reads the table's list so; where it does not, the list reads every row.
    static bool reads(const SchemaTable& table);
    // The terms of an "order by" of the table's rows by the terms, the back end's sort of the cells'
    // texts as the list compares them, then the table's order where it has one: for a back end that
    // sorts a part at a time by skipping rows (SqlDialect::sortedWindow). Empty where it does not.
    static QString sortOrder(const SchemaTable& table, const std::vector<SortTerm>& terms);

    // The cells of at most `count` rows after the last part, the first part at the first call; the
    // back end's words where it refused a statement.
    platform::Result<QList<QStringList>> next(platform::Database& db, qint64 count);
    // The statements of the last call, each with its values (tests judge how the rows are read).
    struct Statement {
        QString text;
        QVariantList values;
    };
    const QList<Statement>& lastStatements() const { return statements_; }

private:
    struct Key {
        QString expression;  // what a statement sorts and compares by
        QString read;        // what a statement selects to read it back
        QString index;       // its index, where the database holds it
    };
    // The keys of the terms, each from its index where the back end keeps one.
    void resolveKeys(platform::Database& db);
    // "select" the table's columns, the keys and the row's place "from" the table, through the index
    // of the first key where asked.
    QString selected(bool throughIndex = false) const;
    QString from(bool throughIndex) const;
    // " order by" the terms from `fromTerm` on, then the table's order.
    QString order(std::size_t fromTerm = 0) const;
    // The rows after the last one read, from the term on (its keys equal those before it).
    QString after(std::size_t fromTerm, QVariantList& values) const;
    QString beyond(std::size_t term, bool past) const;
    // Runs the statement and adds its rows (each run of rows of equal keys turned round where asked);
    // false where the back end refused it.
    bool add(platform::Database& db, const QString& statement, const QVariantList& values, QList<QStringList>& rows,
             platform::Status& refused, bool tiesReversed = false);
    // The key of the row `offset` rows on in the first term's order (past the last part), read from
    // its index alone; nothing where fewer rows are left.
    std::optional<QVariant> keyAhead(platform::Database& db, qint64 offset, platform::Status& refused);
    // The roads of next(), each adding at most `count` rows; false, with the refusal, where the back
    // end refused a statement.
    bool partsInTurn(platform::Database& db, qint64 count, QList<QStringList>& rows, platform::Status& refused);
    bool sortedByTheBackEnd(platform::Database& db, qint64 count, QList<QStringList>& rows, platform::Status& refused);
    bool fromARowValue(platform::Database& db, qint64 count, QList<QStringList>& rows, platform::Status& refused);
    bool groupsOfTheIndex(platform::Database& db, qint64 count, QList<QStringList>& rows, platform::Status& refused);

    const SchemaTable* table_ = nullptr;
    const std::vector<ListCell>* cells_ = nullptr;
    QString condition_;
    QVariantList values_;
    QList<SubstringNarrowing::Part> inTurn_;
    qsizetype part_ = 0;  // the part being read
    std::vector<SortTerm> terms_;
    QString rowOrder_;
    std::vector<Key> keys_;
    bool resolved_ = false;
    // The last row read: its keys and its place in the table's order.
    bool started_ = false;
    QVariantList lastKeys_;
    QVariant lastRow_;
    QList<Statement> statements_;
};

}  // namespace ambrel::databaseutils
