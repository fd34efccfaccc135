/*
 * Checks how the text a server sends back is cut into lines of values, how a whole query answer is
 * judged and taken apart, and how records are then read from names and rows. The answer checks
 * follow the order a caller needs: the answer is complete, it succeeded, and only then is it
 * parsed. The parsed names and rows have the same shape as the two lists a record set is built
 * from, though here the record set gets lists of its own.
 */
#include "data/server/ServerAnswer.h"
#include "data/server/ServerRecordSet.h"

#include <gtest/gtest.h>

namespace {

using ambrel::databaseutils::ServerAnswer;
using ambrel::databaseutils::ServerRecordSet;

using namespace Qt::StringLiterals;
using Lines = QList<QStringList>;

TEST(ServerAnswerTest, SplitsRowLinesAtCommasWithQuoting) {
    struct Row {
        const char* name;
        QString text;
        Lines lines;
    };
    // Quotes count only where they open a value: "a, ""b""" loses its outer quotes, keeps its
    // comma and turns each doubled quote into one, giving a, "b", while the quote in 5" disk stays
    // as it is.
    const Row rows[] = {
        {"plain values", u"a,b,c\r1,2,3\r"_s, {{u"a"_s, u"b"_s, u"c"_s}, {u"1"_s, u"2"_s, u"3"_s}}},
        {"quoted comma", u"1,\"Smith, Jo\",x\r"_s, {{u"1"_s, u"Smith, Jo"_s, u"x"_s}}},
        {"doubled quote inside quotes", u"\"say \"\"hi\"\"\",2\r"_s, {{u"say \"hi\""_s, u"2"_s}}},
        {"comma and quote together", u"\"a, \"\"b\"\"\"\r"_s, {{u"a, \"b\""_s}}},
        {"line ends inside quotes",
         u"\"two\rlines\",\"and\r\n\r\nmore\"\r"_s,
         {{u"two\rlines"_s, u"and\r\n\r\nmore"_s}}},
        {"empty values", u",,\r\"\",x\r"_s, {{QString(), QString(), QString()}, {QString(), u"x"_s}}},
        {"one empty value is still a row", u"\r"_s, {{QString()}}},
        {"quote inside an unquoted value is kept", u"5\" disk,2\r"_s, {{u"5\" disk"_s, u"2"_s}}},
        {"CR LF ends a line too", u"a,b\r\n1,2\r\n"_s, {{u"a"_s, u"b"_s}, {u"1"_s, u"2"_s}}},
        {"last line without its CR", u"a\rb"_s, {{u"a"_s}, {u"b"_s}}},
        {"nothing", QString(), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // QString compares null and empty as equal, so these rows do not settle which of the two
        // an empty value is.
        EXPECT_EQ(ServerAnswer::splitLines(row.text), row.lines);
    }
}

TEST(ServerAnswerTest, QueryAnswerGivesNamesRowsAndTheRowsText) {
    struct Row {
        const char* name;
        QByteArray answer;
        QStringList names;
        Lines rows;
        // An answer with no rows and one with a single empty value both give a lone CR here; only
        // the rows list tells them apart.
        QByteArray rowsText;
    };
    const Row rows[] = {
        {"two rows",
         "a,b,c\r1,2,3\r4,\"x,y\",6\rOK\r\n\r\n",
         {u"a"_s, u"b"_s, u"c"_s},
         {{u"1"_s, u"2"_s, u"3"_s}, {u"4"_s, u"x,y"_s, u"6"_s}},
         "1,2,3\r4,\"x,y\",6\r"},
        {"no rows: a single CR", "a,b\rOK\r\n\r\n", {u"a"_s, u"b"_s}, {}, "\r"},
        {"one empty value", "a\r\rOK\r\n\r\n", {u"a"_s}, {{QString()}}, "\r"},
        {"a quoted field name holds a CR",
         "\"x\ry\",b\r1,2\rOK\r\n\r\n",
         {u"x\ry"_s, u"b"_s},
         {{u"1"_s, u"2"_s}},
         "1,2\r"},
        {"UTF-8 text", "name\rCaf\xc3\xa9\rOK\r\n\r\n", {u"name"_s}, {{u"Café"_s}}, "Caf\xc3\xa9\r"},
        {"only the mark", "OK\r\n\r\n", {}, {}, "\r"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A failed ASSERT ends the whole test, so the table's later rows do not run after it.
        ASSERT_TRUE(ServerAnswer::queryComplete(row.answer));
        ASSERT_TRUE(ServerAnswer::querySucceeded(row.answer));
        const ServerAnswer answer = ServerAnswer::parseQuery(row.answer);
        EXPECT_EQ(answer.names, row.names);
        EXPECT_EQ(answer.rows, row.rows);
        EXPECT_EQ(answer.rowsText, row.rowsText);
    }
}

TEST(ServerAnswerTest, EndsOfAnswers) {
    // An end mark inside an open quoted value does not end a query answer.
    EXPECT_FALSE(ServerAnswer::queryComplete("a\r\"line\r\n\r\n"));
    // The first CR LF CR LF lies inside the quotes; the answer ends at the second, after the quote
    // has closed.
    EXPECT_TRUE(ServerAnswer::queryComplete("a\r\"line\r\n\r\n\"\rOK\r\n\r\n"));
    EXPECT_FALSE(ServerAnswer::queryComplete("a\r1\rOK\r\n"));
    // Complete, but the server did not take the query.
    EXPECT_TRUE(ServerAnswer::queryComplete("no such table\r\n\r\n"));
    EXPECT_FALSE(ServerAnswer::querySucceeded("no such table\r\n\r\n"));
    // The mark is accepted in small letters too.
    EXPECT_TRUE(ServerAnswer::querySucceeded("a\rok\r\n\r\n"));

    EXPECT_TRUE(ServerAnswer::greetingAccepted("OK server ready\r\n\r\n"));
    EXPECT_FALSE(ServerAnswer::greetingAccepted("NO\r\n\r\n"));
    EXPECT_FALSE(ServerAnswer::greetingAccepted("Fail\r\n\r\n"));
    EXPECT_FALSE(ServerAnswer::greetingAccepted(""));
}

TEST(ServerRecordSetTest, ReadsFieldsByNameAndPosition) {
    ServerRecordSet records({u"itemfield0"_s, u"itemfield1"_s, u"itemfield2"_s},
                            {{u"A1"_s, u"Drill"_s, u"IN"_s}, {u"A2"_s}});
    EXPECT_EQ(records.rowCount(), 2);
    EXPECT_EQ(records.field(u"ITEMFIELD1"), u"Drill"_s);  // names compare as all text does
    // Positions count from 1, so 3 is the last of the three names, and 0 and 4 fall outside.
    EXPECT_EQ(records.idxField(3), u"IN"_s);
    EXPECT_EQ(records.field(u"itemfield9"), std::nullopt);
    EXPECT_EQ(records.idxField(0), std::nullopt);
    EXPECT_EQ(records.idxField(4), std::nullopt);
    records.moveNext();
    EXPECT_EQ(records.field(u"itemfield0"), u"A2"_s);
    EXPECT_EQ(records.field(u"itemfield2"), QString());  // a short row reads as empty
    records.moveNext();
    EXPECT_TRUE(records.eof());
    // Past the last row even a known name gives nullopt, unlike the empty text of a short row.
    EXPECT_EQ(records.field(u"itemfield0"), std::nullopt);
}

}  // namespace
