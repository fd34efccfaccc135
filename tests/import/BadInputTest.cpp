// Bad files imported on every back end: each imports what it can, says what it skipped and why,
// and never puts a value into another column. Field f of a record holds "v" and f, so every stored
// value shows which field it came from.
#include "ImportTest.h"

#include "core/Init.h"
#include "data/TestDatabases.h"

#include <QDir>
#include <QRandomGenerator>

namespace ambrel::testing {
namespace {

using namespace Qt::StringLiterals;

class BadInput : public ImportTest {
protected:
    // Every stored item: each column that the identity map fills holds the value of its own field.
    void expectValuesInTheirColumns() {
        // Item column of each map row (the identity map: row r is field r + 1).
        const std::pair<int, int> columns[] = {{1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 16},
                                               {8, 8},   {10, 19}, {11, 20}, {12, 21}, {13, 22}, {14, 23}, {15, 24},
                                               {16, 25}, {17, 29}, {18, 31}, {19, 32}, {20, 35}, {24, 11}};
        for (const QString& id : ids(u"items"_s)) {
            const QMap<int, QString> item = stored(u"items"_s, id);
            for (const auto& [row, column] : columns) {
                const QString value = item.value(column);
                // Its own field's text, and what the file put after it in the same field.
                const QString own = u"v"_s + QString::number(row + 1);
                if (!value.isEmpty() && value.size() < 100) {
                    EXPECT_TRUE(value.startsWith(own) && !(value.size() > own.size() && value.at(own.size()).isDigit()))
                        << id.toStdString() << " column " << column << ": " << value.toStdString();
                }
            }
        }
    }
};

QByteArray fields(int count) {
    QByteArray line;
    for (int f = 2; f <= count; ++f) line += ",v" + QByteArray::number(f);
    return line;
}

TEST_P(BadInput, EachImportsWhatItCanAndSaysWhatItSkipped) {
    QRandomGenerator random(36);
    QByteArray binary(4096, '\0');
    for (char& byte : binary) byte = char(random.bounded(256));
    const QByteArray megabyte(1024 * 1024, 'x');
    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 inserted;  // -1: as the back end takes it (see below)
        qint64 skipped;
        bool fieldsKnown = true;
    };
    const Case cases[] = {
        {"empty", "", 0, 0},
        {"binary", binary, -1, -1, false},
        {"CR only", "A1" + fields(3) + "\rA2" + fields(2) + "\r", 2, 0},
        {"mixed line ends", "A1" + fields(2) + "\r\nA2\nA3" + fields(4) + "\r\n\rA4", 4, 1},
        {"a row of 10,000 fields", "A1" + fields(10000) + "\n", 1, 0},
        {"quotes in every position", "\"A1\",\"v2\"\"\",v3\"\"x,\"v4\"\nA2,v2\"\n\"A3\"\n", 3, 0},
        {"a different field count per row", "A1\nA2" + fields(3) + "\nA3" + fields(30) + "\n", 3, 0},
        {"non-UTF-8 bytes", "A1,v2\xe9\xff\n", 1, 0},
        // A quote that is never closed costs its own record, not the ones after it.
        {"an unclosed quote", "A1,v2,\"v3\nA2,\"v2\",v3\nA3,v2\n", 2, 1},
        {"an unclosed quote to the end of the file", "A1,\"v2\nA2,v2\nA3,v2\n", 2, 1},
        {"a record past the limit", "A1" + fields(5) + "\nA2," + QByteArray(200000, 'y') + "\nA3\n", 2, 1},
        {"a 1 MB field", "A1," + megabyte + "\n", -1, -1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        writeFile(u"bad.csv"_s, row.bytes);
        const auto report = import({.table = u"items"_s, .path = path(u"bad.csv"_s), .limits = {.recordBytes = 100000}},
                                   identityMap(25));
        EXPECT_FALSE(report.stopped.has_value()) << report.stopped->reason.toStdString();
        // Every record is written or skipped with its reason.
        EXPECT_EQ(report.handled() + report.skippedCount, report.records);
        for (const auto& skipped : report.skipped) EXPECT_FALSE(skipped.reason.isEmpty());
        if (row.inserted >= 0) {
            EXPECT_EQ(report.inserted, row.inserted);
        }
        if (row.skipped >= 0) {
            EXPECT_EQ(report.skippedCount, row.skipped);
        }
        if (row.fieldsKnown) expectValuesInTheirColumns();
        execute(init::itemsbase, u"delete from items"_s);
    }
    // The megabyte goes whole into the embedded file; a server whose column is narrower refuses
    // the record with its own words, and nothing of it is written.
    writeFile(u"big.csv"_s, "A1," + megabyte + "\nA2,v2\n");
    const auto big = import({.table = u"items"_s, .path = path(u"big.csv"_s)}, identityMap(25));
    if (backend() == Backend::Embedded) {
        EXPECT_EQ(stored(u"items"_s, u"A1"_s).value(1).size(), megabyte.size());
    } else {
        ASSERT_EQ(big.skipped.size(), 1);
        EXPECT_EQ(big.skipped.first().record, 1);
        EXPECT_TRUE(stored(u"items"_s, u"A1"_s).isEmpty());
    }
    EXPECT_EQ(stored(u"items"_s, u"A2"_s).value(1), u"v2"_s);

    // The open quote in a long file: every other record imported, the broken one named by its
    // number and line, and every record of the file counted.
    QByteArray file;
    for (int n = 1; n <= 500; ++n) {
        const QByteArray id = "E" + QByteArray::number(n).rightJustified(5, '0');
        file +=
            id + ",\"v2 " + id + "\",v3" + (n == 490 ? QByteArray(",\"open quote note") : QByteArray(",v4")) + "\r\n";
    }
    writeFile(u"open.csv"_s, file);
    const auto open = import({.table = u"items"_s, .path = path(u"open.csv"_s)}, identityMap(25));
    EXPECT_EQ(open.inserted, 499);
    EXPECT_EQ(open.records, 500);
    EXPECT_EQ(open.lines, 500);
    ASSERT_EQ(open.skipped.size(), 1);
    EXPECT_EQ(open.skipped.first().record, 490);
    EXPECT_EQ(open.skipped.first().line, 490);
    EXPECT_TRUE(stored(u"items"_s, u"E00490"_s).isEmpty());
    EXPECT_EQ(stored(u"items"_s, u"E00491"_s).value(2), u"v3"_s);
    EXPECT_EQ(stored(u"items"_s, u"E00491"_s).value(3), u"v4"_s);
    expectValuesInTheirColumns();
    execute(init::itemsbase, u"delete from items"_s);

    // A folder is no file to import.
    EXPECT_TRUE(import({.table = u"items"_s, .path = QDir::tempPath()}, identityMap(25)).noFile);
}

INSTANTIATE_TEST_SUITE_P(Backends, BadInput, ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc),
                         backendParamName);

}  // namespace
}  // namespace ambrel::testing
