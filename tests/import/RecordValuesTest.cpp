// The columns and values that one file record gives through the column map.
#include "import/CSVRecordSet.h"
#include "import/RecordValues.h"
#include "platform/Dates.h"
#include "support/AppTest.h"

namespace ambrel::importstuff {
namespace {

using namespace Qt::StringLiterals;

// Turns the bytes of one CSV record into the sets of columns and values that an import would
// store, and compares them with expected sets. The fixture writes the bytes to a file and reads
// them back as a FileRecord, which goes with a ColumnMap into itemValues, userValues or
// locationValues. For items an ItemContext adds what the file cannot tell: whether the item is
// new, whether it is on loan, and the moment. Name turning and date conversion are checked
// directly on texts.
class RecordValues : public testing::AppTest {
protected:
    // The first record of the given bytes, as the reader reads it.
    FileRecord record(const QByteArray& bytes) {
        writeFile(u"record.csv"_s, bytes);
        // The CSVRecordSet is a temporary that ends with this statement, so the FileRecord must
        // hold the field texts itself and not refer back to the reader.
        return FileRecord::current(CSVRecordSet(path(u"record.csv"_s)));
    }
};

// The item map that the wizard makes: source row r names file column `sources[r]`.
ColumnMap itemMap(QStringList sources) {
    // Row r feeds targets[r], but a target is not always the column that comes out. Row 9 with
    // target 9 is the status and ends in column 7, row 21 with target 43 is the holder and ends in
    // column 12, and row 24 with target 42 is the booking time and ends in column 11.
    const QStringList targets{u"0"_s,  u"1"_s,  u"2"_s,  u"3"_s,  u"4"_s,  u"5"_s,  u"6"_s,  u"16"_s, u"36"_s,
                              u"9"_s,  u"19"_s, u"20"_s, u"21"_s, u"22"_s, u"23"_s, u"24"_s, u"25"_s, u"29"_s,
                              u"31"_s, u"32"_s, u"35"_s, u"43"_s, u"40"_s, u"41"_s, u"42"_s};
    while (sources.size() < 25) sources << u"B"_s;
    return {.sources = sources, .targets = targets, .dateConversion = u"Don't convert date format"_s};
}

// The comma appears when something is left in front of the surname. In "ann lee" the second-last
// word is lower-case, so it joins the surname as "van" does, nothing remains in front and the text
// stays as it was.
TEST(Names, TurnedRoundSurnameFirst) {
    const std::pair<QString, QString> cases[] = {
        {u"John Smith"_s, u"Smith, John"_s},
        {u"Ada van Veen"_s, u"van Veen, Ada"_s},        // a lower-case second-last word goes with the surname
        {u"Jean De La Tour"_s, u"De La Tour, Jean"_s},  // a particle third-last
        {u"Rosa Du Pont"_s, u"Du Pont, Rosa"_s},        // a particle second-last
        {u"Kim"_s, u"Kim"_s},                           // nothing in front: no comma, no blank
        {u"ann lee"_s, u"ann lee"_s},
        {u""_s, u""_s},
        {u"Mary  Jones"_s, u"Jones, Mary"_s},  // two blanks leave none behind
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(reverseName(value), expected) << value.toStdString();
}

TEST_F(RecordValues, DatesFromSecondsCountsSwappedOnlyWithThreeParts) {
    const QString count = QString::number(platform::secondsSince1904(QDate(2008, 12, 5)));
    EXPECT_EQ(importedDate(count, u"Don't convert date format"), u"05/12/2008"_s);
    EXPECT_EQ(importedDate(count, u"UK dd/mm/yy -> US mm/dd/yy dates"), u"12/05/2008"_s);
    // Both conversion texts do the same exchange of the first two parts, 05/12/2008 to 12/05/2008;
    // the direction in the name makes no difference.
    EXPECT_EQ(importedDate(count, u"US mm/dd/yy -> UK dd/mm/yy dates"), u"12/05/2008"_s);
    EXPECT_EQ(importedDate(u"0"_s, u"UK dd/mm/yy -> US mm/dd/yy dates"), u""_s);
    EXPECT_EQ(importedDate(u""_s, u"Don't convert date format"), u"01/01/1904"_s);
    // A negative count still gives a date. The expected day comes from 2147483652 - 95385600 =
    // 2052098052 seconds, worked out as long long because the first number is too large for a
    // 32-bit int.
    EXPECT_EQ(importedDate(u"-5"_s, u"Don't convert date format"),
              platform::shortDate(platform::momentFromSeconds(2147483652LL - 95385600).date()));
    // A locale whose short date has no "/" keeps it as it is.
    platform::setDateLocale(QLocale(QLocale::Swedish, QLocale::Sweden));
    // Split at "/", 2008-12-05 is a single part, so there is nothing to exchange. The locale
    // change comes last because the expectations above need the dd/mm/yyyy form.
    EXPECT_EQ(importedDate(count, u"UK dd/mm/yy -> US mm/dd/yy dates"), u"2008-12-05"_s);
}

// The whole set is compared, so a column too many fails a case just as a missing one does. Target
// 0 is mapped throughout, yet no expected set has a column 0.
TEST_F(RecordValues, ItemColumnsThroughTheMap) {
    const QDateTime moment(QDate(2026, 12, 16), QTime(10, 0));
    struct Case {
        QString name;
        QString record;
        QStringList sources;
        ItemContext context;
        SetList expected;
        int nameOrder = 0;
    };
    const QString date = u"16/12/2026"_s, time = u"10:00"_s;
    // Status cases follow an order of precedence. A filled holder wins, so U7 gives OUT although
    // the status cell says IN; an empty holder gives NEW for a new item and nothing for one on
    // loan. Without a holder row the status cell counts, except that IN is dropped while the item
    // is on loan. When neither is mapped, a new item becomes NEW. Where a status is set, columns
    // 13 and 14 go with it.
    const Case cases[] = {
        {u"fields 1 to 6, notes into column 36 with the older notes column 8 emptied, category into 16"_s,
         u"A1,Desc,Make,Model,Red,S1,P,Cat,Note\n"_s,
         {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s},
         {.isNew = false, .moment = moment},
         {{1, u"Desc"_s},
          {2, u"Make"_s},
          {3, u"Model"_s},
          {4, u"Red"_s},
          {5, u"S1"_s},
          {6, u"P"_s},
          {16, u"Cat"_s},
          {8, u""_s},
          {36, u"Note"_s}}},
        {u"empty notes leave the notes column as it is"_s,
         u"A1,\n"_s,
         {u"1"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"2"_s},
         {.isNew = false, .moment = moment},
         {{8, u""_s}}},
        {u"no status column: a new item is NEW with its changed date"_s,
         u"A1\n"_s,
         {u"1"_s},
         {.isNew = true, .moment = moment},
         {{7, u"NEW"_s}, {13, date}, {14, time}}},
        {u"no status column: an existing item keeps its status"_s,
         u"A1\n"_s,
         {u"1"_s},
         {.isNew = false, .moment = moment},
         {}},
        {u"a status word as it stands"_s,
         u"A1,Lost\n"_s,
         {u"1"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"2"_s},
         {.isNew = false, .moment = moment},
         {{7, u"Lost"_s}, {13, date}, {14, time}}},
        {u"an item on loan is not set IN"_s,
         u"A1,IN\n"_s,
         {u"1"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"2"_s},
         {.isNew = false, .onLoan = true, .moment = moment},
         {}},
        {u"a status column past the record gives nothing"_s,
         u"A1\n"_s,
         {u"1"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"9"_s},
         {.isNew = true, .moment = moment},
         {}},
        {u"a holder decides the status"_s,
         u"A1,IN,U7\n"_s,
         {u"1"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"2"_s, u"B"_s,
          u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"3"_s},
         {.isNew = false, .moment = moment},
         {{7, u"OUT"_s}, {13, date}, {14, time}, {12, u"U7"_s}}},
        {u"an empty holder on a new item"_s,
         u"A1,\n"_s,
         {u"1"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s,
          u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"2"_s},
         {.isNew = true, .moment = moment},
         {{7, u"NEW"_s}, {13, date}, {14, time}, {12, u""_s}}},
        {u"an empty holder leaves a loan as it is"_s,
         u"A1,\n"_s,
         {u"1"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s,
          u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"2"_s},
         {.isNew = false, .onLoan = true, .moment = moment},
         {}},
        {u"custom fields, stock, price, cost, location, booking time"_s,
         u"A1,c1,c7,5,9.99,4.50,L1,10:30\n"_s,
         {u"1"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"2"_s, u"B"_s, u"B"_s,
          u"B"_s, u"B"_s, u"B"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"B"_s, u"B"_s, u"B"_s, u"8"_s},
         {.isNew = false, .moment = moment},
         {{19, u"c1"_s},
          {25, u"c7"_s},
          {29, u"5"_s},
          {31, u"9.99"_s},
          {32, u"4.50"_s},
          {35, u"L1"_s},
          {11, u"10:30"_s}}},
        // Values are bound: an apostrophe is stored as the file has it, and a quoted cell keeps
        // every line whatever joins them.
        {u"apostrophes and every line of a cell stay"_s,
         u"A1,\"O'Brien, Jr.\r\nsecond\",\"a\nb\",\"c\rd\"\n"_s,
         {u"1"_s, u"2"_s, u"3"_s, u"4"_s},
         {.isNew = false, .moment = moment},
         {{1, u"O'Brien, Jr.\r\nsecond"_s}, {2, u"a\nb"_s}, {3, u"c\rd"_s}}},
        {u"names turned round in the chosen field"_s,
         u"A1,x,John Smith\n"_s,
         {u"1"_s, u"2"_s, u"3"_s},
         {.isNew = false, .moment = moment},
         {{1, u"x"_s}, {2, u"Smith, John"_s}},
         2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name.toStdString());
        ColumnMap map = itemMap(row.sources);
        map.nameOrder = row.nameOrder;
        EXPECT_EQ(itemValues(record(row.record.toUtf8()), map, row.context), row.expected);
    }
}

TEST_F(RecordValues, UserAndLocationColumnsInMapOrder) {
    QStringList full{u"1"_s};
    for (int column = 2; column <= 18; ++column) full << QString::number(column);
    QByteArray line = "ID";
    for (int column = 2; column <= 18; ++column) line += ",v" + QByteArray::number(column);
    const FileRecord reader = record(line + "\n");
    const SetList users = userValues(reader, {.sources = full});
    // Without targets the column follows from the position in the map. User columns skip 6, 7 and
    // 10, so v7 lands in column 8 and v18 in column 20; field 1 is not among the values.
    EXPECT_EQ(users.keys(), (QList<int>{1, 2, 3, 4, 5, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(users.value(8), u"v7"_s);
    EXPECT_EQ(users.value(20), u"v18"_s);
    const SetList locations = locationValues(reader, {.sources = full});
    EXPECT_EQ(locations.keys().size(), 17);
    EXPECT_EQ(locations.value(17), u"v18"_s);
    // A map row past the record's fields gives nothing for it; a blank row leaves its column.
    EXPECT_EQ(userValues(record("U1,Ms,Ann\n"), {.sources = {u"1"_s, u"2"_s, u"B"_s, u"7"_s, u"3"_s}}),
              (SetList{{1, u"Ms"_s}, {4, u"Ann"_s}}));
    // Two map rows are enough; the rows after them count as not mapped. The line break inside the
    // quotes belongs to the value and does not end the record.
    EXPECT_EQ(userValues(record("U1,\"O'Hara\r\nFlat 2\"\n"), {.sources = {u"1"_s, u"2"_s}}),
              (SetList{{1, u"O'Hara\r\nFlat 2"_s}}));
}

}  // namespace
}  // namespace ambrel::importstuff
