// The record list's rows read a part at a time from where the last part ended: in the table's own
// order, or sorted by a heading's cells exactly as the list's own stable sort of every row orders
// them (UTF-16 code units: the characters beyond the first plane before those from U+E000 on), ties
// kept in the table's order across the parts' boundaries, on the embedded files and on MariaDB. A
// whole table sorted by a heading is read through the index of that heading's cells: no statement
// sorts the table, nor skips the rows before a part.
#include "data/BackendTest.h"
#include "data/TestDatabases.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/schema/Schema.h"
#include "data/search/ListReader.h"

#include <QRegularExpression>

#include <algorithm>

namespace ambrel::databaseutils {
namespace {

using namespace Qt::StringLiterals;
using testing::Backend;

constexpr qint64 kPart = 200;

QVariant stored(const QString& text) { return text.isNull() ? QVariant() : QVariant(text); }

// Texts whose order the list's comparison decides: letter case, blanks the list trims (a tab, a
// no-break space, an ideographic space), no text, digits, and characters from U+E000 to U+FFFF
// (a private one, a full-width mark, the replacement character) beside characters beyond the
// first plane (an emoji, the last character there is), which UTF-16 orders before them and UTF-8
// after.
const QStringList kDescriptions = {u"apple"_s,      u"Apple"_s,       u" apple"_s,  u"\u00a0apple\t"_s,
                                   u"\U0001F600"_s, u"\uFF01"_s,      u"\uE000"_s,  u"\uFFFD"_s,
                                   u"\U0010FFFF"_s, u"a\U0001F600"_s, u"a\uFF01"_s, u"\u3000zebra"_s,
                                   u""_s,           QString(),        u"10"_s,      u"9"_s};
const QStringList kMakes = {u""_s, QString(), u"Ace"_s, u"\U0001F600"_s, u"\uFF01"_s};
const QStringList kSerials = {u"SN1"_s, u"sn1"_s, QString(), u"\uFFFDx"_s, u"\U00010000x"_s};
// Few statuses and stock figures: groups of equal cells far longer than a part.
const QStringList kStatuses = {u"IN"_s, u"OUT"_s, u"in"_s};
const QStringList kStocks = {u"1"_s, u"10"_s, u""_s};
const QStringList kDueDates = {u"01/02/2024"_s, u"1/2/2024"_s, QString(), u"31/12/2023"_s};

class ListReaderTest : public testing::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (HasFatalFailure()) return;
        testing::setUpDatabases();
    }

    static const SchemaTable& items() { return *schemaTable(u"items"); }

    static void addItems(int first, int count) {
        for (int n = first; n < first + count; ++n) {
            testing::execute(init::itemsbase,
                             u"insert into items (itemfield0, itemfield1, itemfield2, itemfield5, itemfield7, "
                             "itemfield29, itemfield9) values (?, ?, ?, ?, ?, ?, ?)"_s,
                             {u"I%1"_s.arg(n, 4, 10, QChar(u'0')), stored(kDescriptions.at(n % kDescriptions.size())),
                              stored(kMakes.at(n % kMakes.size())), stored(kSerials.at(n % kSerials.size())),
                              stored(kStatuses.at(n % kStatuses.size())), stored(kStocks.at(n % kStocks.size())),
                              stored(kDueDates.at(n % kDueDates.size()))});
        }
    }

    // Every part, each of kPart rows but the last; the statements of each part are judged by `judge`.
    static QList<QStringList> readAll(ListReader& reader, const std::function<void(const ListReader&)>& judge = {}) {
        OpenDatabase db(init::itemsbase);
        QList<QStringList> rows;
        for (int part = 0; part < 100; ++part) {
            platform::Result<QList<QStringList>> read = reader.next(*db, kPart);
            EXPECT_TRUE(read) << read.reason().toStdString();
            if (!read) break;
            if (judge) judge(reader);
            rows += *read;
            if (read->size() < kPart) break;
        }
        db.close();
        return rows;
    }

    // The list's own sort of rows already in the list: stable, by the text of one cell each.
    static QList<QStringList> sortedHere(QList<QStringList> rows, const std::vector<SortTerm>& terms) {
        for (auto term = terms.rbegin(); term != terms.rend(); ++term) {
            std::stable_sort(rows.begin(), rows.end(), [&](const QStringList& a, const QStringList& b) {
                return term->ascending ? a.value(term->cell) < b.value(term->cell)
                                       : b.value(term->cell) < a.value(term->cell);
            });
        }
        return rows;
    }

    // How the back end runs a statement: one line per step of its plan.
    QStringList plan(const ListReader::Statement& statement) const {
        const bool embedded = backend() == Backend::Embedded;
        OpenDatabase db(init::itemsbase);
        Rows rows = datasqlselect(*db, (embedded ? u"explain query plan "_s : u"explain "_s) + statement.text,
                                  statement.values);
        EXPECT_TRUE(rows) << rows.reason().toStdString();
        QStringList lines;
        for (; rows && !rows->eof(); rows->moveNext()) {
            // SQLite: the step's words; MariaDB: the table, its access, the key and what else it does.
            lines << (embedded ? rows->value(4).toString()
                               : u"%1 %2 %3 %4"_s.arg(rows->value(3).toString(), rows->value(4).toString(),
                                                      rows->value(6).toString(), rows->value(10).toString()));
        }
        return lines;
    }

    // Whether the statements read the items through an index in its order: no step sorts the rows
    // or reads the table itself from its start.
    void expectReadThroughTheIndex(const ListReader& reader) const {
        for (const ListReader::Statement& statement : reader.lastStatements()) {
            for (const QString& step : plan(statement)) {
                SCOPED_TRACE(statement.text.toStdString());
                EXPECT_FALSE(step.contains(u"TEMP B-TREE FOR ORDER BY"_s)) << step.toStdString();
                EXPECT_FALSE(step.contains(u"filesort"_s)) << step.toStdString();
                // SQLite's "SCAN items" without an index, MariaDB's access "ALL".
                EXPECT_FALSE(QRegularExpression(u"^SCAN items$|^items ALL "_s).match(step).hasMatch())
                    << step.toStdString();
            }
        }
    }
};

TEST_P(ListReaderTest, EveryHeadingSortsAsTheListDoesAcrossThePartsThroughItsIndex) {
    addItems(0, 470);
    ListReader unsorted(items(), {}, {}, {});
    const QList<QStringList> table = readAll(unsorted);
    ASSERT_EQ(table.size(), 470);
    EXPECT_EQ(table.first().value(0), u"I0000"_s);
    EXPECT_EQ(table.last().value(0), u"I0469"_s);

    struct Case {
        const char* name;
        std::vector<SortTerm> terms;
    };
    const Case cases[] = {
        {"the ID", {{.cell = 0}}},
        {"the description, make and model", {{.cell = 1}}},
        {"the same descending", {{.cell = 1, .ascending = false}}},
        {"the serial number", {{.cell = 2}}},
        {"the status: groups longer than a part", {{.cell = 3}}},
        {"the status descending: the groups keep the table's order", {{.cell = 3, .ascending = false}}},
        {"the stock", {{.cell = 4, .ascending = false}}},
        {"the due date", {{.cell = 5}}},
        // The status, the description's sort before it ordering the rows of each status.
        {"a sort after another", {{.cell = 3}, {.cell = 1, .ascending = false}}},
        {"a column without cells keeps the sort before it", {{.cell = 7}, {.cell = 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListReader reader(items(), {}, {}, c.terms);
        const bool indexedFirst = c.terms.size() == 1;
        EXPECT_EQ(readAll(reader,
                          [&](const ListReader& read) {
                              if (indexedFirst) expectReadThroughTheIndex(read);
                          }),
                  sortedHere(table, c.terms));
    }
}

// Rows that another connection adds or deletes between two parts move no row that was there
// across the boundary: none comes twice, none is left out.
TEST_P(ListReaderTest, RowsWrittenBetweenTwoPartsMoveNoOtherRowAcrossTheBoundary) {
    addItems(0, 300);
    for (const std::vector<SortTerm>& terms : {std::vector<SortTerm>{}, std::vector<SortTerm>{{.cell = 3}},
                                               std::vector<SortTerm>{{.cell = 1, .ascending = false}}}) {
        SCOPED_TRACE(terms.empty() ? -1 : terms.front().cell);
        ListReader reader(items(), {}, {}, terms);
        OpenDatabase db(init::itemsbase);
        platform::Result<QList<QStringList>> first = reader.next(*db, kPart);
        ASSERT_TRUE(first);
        db.close();
        // One row before the boundary goes, two rows come on either side of it.
        const QString gone = first->at(10).value(0);
        testing::execute(init::itemsbase, u"delete from items where itemfield0 = ?"_s, {gone});
        addItems(1000, 2);
        QList<QStringList> rest = readAll(reader);
        QStringList seen;
        for (const QStringList& row : *first + rest) seen << row.value(0);
        QStringList expected;
        for (int n = 0; n < 300; ++n) expected << u"I%1"_s.arg(n, 4, 10, QChar(u'0'));
        // Each row that was there comes once; of the new rows, those past the boundary come too.
        for (const QString& id : expected) EXPECT_EQ(seen.count(id), 1) << id.toStdString();
        EXPECT_LE(seen.size(), 302);
        testing::execute(init::itemsbase, u"delete from items where itemfield0 in ('I1000', 'I1001')"_s);
        addItems(gone.mid(1).toInt(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ListReaderTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         testing::backendParamName);

}  // namespace
}  // namespace ambrel::databaseutils
