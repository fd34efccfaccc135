// The handheld synchronisation round trip on every back end: the export files written into the
// synchronisation folder read back as the records they came from, and a return file of scanned
// rows (bad ones among them) is read into the items with its counts and skipped rows reported.
#include "ImportTest.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/TestDatabases.h"
#include "import/CSVRecordSet.h"
#include "import/HandheldSync.h"

namespace ambrel::testing {
namespace {

using namespace Qt::StringLiterals;
using importstuff::SkippedRecord;
using Columns = QMap<int, QString>;

class HandheldSync : public ImportTest {};

TEST_P(HandheldSync, ExportFilesAndAReturnFileOfScannedRows) {
    execute(init::itemsbase,
            u"insert into items (itemfield0, itemfield1, itemfield2, itemfield7, itemfield16, itemfield36) "
            "values (?, ?, ?, ?, ?, ?)"_s,
            {u"S1"_s, u"Saw, big"_s, u"Say \"hi\""_s, u"IN"_s, u"Tools"_s,
             u"First line\r\nsecond line that runs on past forty-eight characters\r\nthird"_s});
    execute(init::itemsbase, u"insert into items (itemfield0, itemfield7, itemfield12) values ('S3', 'OUT', 'U1')"_s);
    execute(init::logbase, u"insert into curlist (itemid, userid) values ('S3', 'U1')"_s);
    writeFile(u"DataList/userlist"_s, "Ann\rBob\r");
    writeFile(u"DataList/datalist1"_s, "");
    const QString folder = path(u"sync"_s);

    const auto written = importstuff::exportForHandheld(
        {.folder = folder,
         .captions = {u"ID Number"_s, u"Description"_s, u"Make"_s, u"Model"_s, u"Colour"_s, u"Serial Number"_s,
                      u"Purchase Date"_s, u"Category"_s, u"Notes"_s},
         .dataList = path(u"DataList"_s)});
    ASSERT_TRUE(written) << written.reason().toStdString();
    EXPECT_EQ(readFile(u"sync/AmbrelC.txt"_s), "OOU");
    QByteArray form =
        "ID Number|Description|Make|Model|Colour|Serial Number|Purchase Date|Category|Notes|\r"
        "7:Users:|Ann|Bob|\r7:datalist1:||\r";
    for (int missing = 2; missing <= 8; ++missing) form += '\r';
    EXPECT_EQ(readFile(u"sync/AmbrelFormMTP.txt"_s), form);

    // The item file reads back as the records it was written from.
    QList<QStringList> lines;
    for (importstuff::CSVRecordSet reader(folder + u"/AmbrelMTP.txt"_s); !reader.eof(); reader.moveNext()) {
        QStringList fields;
        for (int f = 1; f <= reader.fieldCount(); ++f) fields << reader.idxField(f)->stringValue();
        lines << fields;
    }
    std::sort(lines.begin(), lines.end(),
              [](const QStringList& a, const QStringList& b) { return a.value(1) < b.value(1); });
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0),
              (QStringList{u""_s, u"S1"_s, u"Saw, big"_s, u"Say \"hi\""_s, u""_s, u""_s, u""_s, u""_s, u"Tools"_s,
                           u"First line-second line that runs on past forty-"_s, u"IN"_s, u""_s}));
    EXPECT_EQ(lines.at(1).value(1), u"S3"_s);

    // The handheld's answer: changed, new, short and empty rows; the last without a line end.
    writeFile(u"sync/AmbrelPTM.txt"_s,
              ",S1,Saw new,Make'r,,,,,Tools,Notes,Out\r\n"
              ",S2,Drill,,,,,\r\n"
              ",S3,Ladder,,,,,,,,In\r\n"
              ",S4,x\r\n"
              ",,No ID,,,,,\r\n"
              "\r\n"
              ",S5,Glue,,,,,,Cat,Note,Repair");
    datastore::nextitemprefix = u"S"_s;
    datastore::nextitembody = u"2"_s;
    init::prefsdictionary.setValue(u"serialdigits"_s, u"1"_s);
    const auto report = importstuff::importFromHandheld({.folder = folder});
    EXPECT_EQ(report.records, 7);
    EXPECT_EQ(report.inserted, 2);  // S2, S5
    EXPECT_EQ(report.updated, 2);   // S1, S3
    EXPECT_EQ(report.skipped,
              (QList<SkippedRecord>{
                  {4, u"3 fields, 8 needed"_s, 4}, {5, u"empty ID"_s, 5}, {6, u"1 fields, 8 needed"_s, 6}}));
    EXPECT_EQ(init::numitems, 4);
    // S2, then S3, was the next generated ID when its row was read.
    EXPECT_EQ(datastore::nextitembody, u"4"_s);

    EXPECT_EQ(stored(u"items"_s, u"S1"_s), (Columns{{0, u"S1"_s},
                                                    {1, u"Saw new"_s},
                                                    {2, u"Make'r"_s},
                                                    {7, u"OUT"_s},
                                                    {13, u"16/12/2026"_s},
                                                    {14, u"10:00"_s},
                                                    {16, u"Tools"_s},
                                                    {36, u"Notes"_s}}));
    EXPECT_EQ(stored(u"items"_s, u"S2"_s),
              (Columns{{0, u"S2"_s}, {1, u"Drill"_s}, {7, u"IN"_s}, {13, u"16/12/2026"_s}, {14, u"10:00"_s}}));
    // A scan does not take an item from its loan.
    EXPECT_EQ(
        stored(u"items"_s, u"S3"_s),
        (Columns{
            {0, u"S3"_s}, {1, u"Ladder"_s}, {7, u"OUT"_s}, {12, u"U1"_s}, {13, u"16/12/2026"_s}, {14, u"10:00"_s}}));
    EXPECT_EQ(stored(u"items"_s, u"S5"_s).value(7), u"Repair"_s);
    const QByteArray returned = readFile(u"sync/AmbrelPTM.txt"_s);
    EXPECT_TRUE(returned.endsWith("Repair"));  // left as the handheld wrote it

    // The same rows again, later: nothing changes and nothing is counted.
    const QStringList rows = tableRows(init::itemsbase, u"items"_s);
    setNow(QDateTime(QDate(2027, 1, 2), QTime(8, 0)));
    const auto again = importstuff::importFromHandheld({.folder = folder});
    EXPECT_EQ(again.inserted + again.updated, 0);
    EXPECT_EQ(again.unchanged, 4);
    EXPECT_EQ(tableRows(init::itemsbase, u"items"_s), rows);
}

TEST_P(HandheldSync, NoReturnFileAndAnEmptyOne) {
    EXPECT_TRUE(importstuff::importFromHandheld({.folder = path(u"none"_s)}).noFile);
    writeFile(u"sync/AmbrelPTM.txt"_s, "");
    const auto empty = importstuff::importFromHandheld({.folder = path(u"sync"_s)});
    EXPECT_FALSE(empty.noFile);
    EXPECT_EQ(empty.records, 0);
    EXPECT_EQ(datastore::import, datastore::ImportState::None);
}

INSTANTIATE_TEST_SUITE_P(Backends, HandheldSync, ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc),
                         backendParamName);

}  // namespace
}  // namespace ambrel::testing
