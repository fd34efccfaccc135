// CSV and tab exports of a layout: every record, values quoted so that the program's own CSV
// reader reads them back unchanged, one line ending for the whole file.

#include "data/BusyMessage.h"
#include "import/CSVRecordSet.h"
#include "labels/LabelTest.h"
#include "labels/PrintDriver.h"

namespace ambrel::testing {
namespace {

using parselabels::OutputMode;

// Keeps every call in order as its kind and text, so one list comparison checks both the wording
// and the sequence; an empty list proves that no message was ever put up.
class RecordingBusy final : public databaseutils::BusyMessage {
public:
    void show(const QString& text) override { events << QStringLiteral("show:") + text; }
    void setText(const QString& text) override { events << QStringLiteral("text:") + text; }
    void close() override { events << QStringLiteral("close"); }
    void showBriefly(const QString& text) override { events << QStringLiteral("briefly:") + text; }
    QStringList events;
};

class Export : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        databaseutils::setBusyMessage(&busy_);
        makeDatabases();
    }
    // The busy message is a plain pointer to a member of this fixture, so it is taken back here,
    // before the fixture and busy_ are destroyed.
    void TearDown() override {
        databaseutils::setBusyMessage(nullptr);
        LabelTest::TearDown();
    }

    // The path is queued first because the save dialog asks for it inside printlabel. An empty
    // path plays the cancelled dialog, and a failure passed to tell ends up in the responder's
    // messages.
    void exportTo(const QString& file, OutputMode mode) {
        responder_.choosePath(file);
        QString query;
        platform::tell(parselabels::printlabel({}, query, mode));
    }

    // Headings come back as an ordinary first row. Fields are numbered from 1, hence the loop's
    // bounds.
    static QList<QStringList> readBack(const QString& file) {
        importstuff::CSVRecordSet reader(file);
        QList<QStringList> rows;
        for (; !reader.eof(); reader.moveNext()) {
            QStringList fields;
            for (int i = 1; i <= reader.fieldCount(); ++i) fields << reader.idxField(i)->stringValue();
            rows << fields;
        }
        return rows;
    }

    RecordingBusy busy_;
};

// The headings line sits at index 3, directly after the header opens, and names two columns while
// three elements give values.
const QStringList kExportLayout{
    u"<Label|T=0|L=0|A=1|D=30|W=50|H=10|select * from items order by itemfield0|ambrelitems|PW=210|PH=297||||>"_qs,
    u"<Title=Stock>"_qs,
    u"<Header>"_qs,
    u"<Headings=Stock|Code|Name \"quoted\"|>"_qs,
    u"</Header>"_qs,
    u"<Text|X=0|Y=0|W=20|H=5|Data=itemfield0|Font=|Size=|Style=|Align=|Item=1>"_qs,
    u"<Text|X=0|Y=0|W=20|H=5|Data=itemfield1|Font=|Size=|Style=|Align=|Item=1>"_qs,
    u"<Barcode|X=0|Y=0|W=60|H=10|Data=itemfield2|Type=EAN 128|Width=40|Align=|Item=1|Humans=1|"_qs};

TEST_F(Export, CsvFilesReadBackToTheSameValues) {
    // Each value strains the quoting differently: quotes with a comma, a lone carriage return, and
    // characters outside ASCII.
    const QStringList names{u"Plain"_qs, u"Say \"hi\", twice"_qs, u"two\rlines"_qs, u"\u00a3 5"_qs, u"C\u00c2BLE"_qs};
    // Three digits with leading zeros keep the query's text order equal to the order of insertion:
    // A002 sorts before A010, where A2 would sort after A10.
    for (int i = 0; i < 100; ++i)
        addItem({QStringLiteral("A%1").arg(i, 3, 10, QChar(u'0')), names.at(i % names.size()), u"(10)X|(21)Y"_qs});
    useLayout(kExportLayout);
    const QString file = path(QStringLiteral("stock.csv"));
    exportTo(file, OutputMode::CsvFile);

    const QList<QStringList> rows = readBack(file);
    ASSERT_EQ(rows.size(), 101);  // every record, not only the first page of 30
    // The third column has no heading, so it reads back as an empty string.
    EXPECT_EQ(rows.first(), (QStringList{u"Code"_qs, u"Name \"quoted\""_qs, QString()}));
    for (int i = 0; i < 100; ++i) {
        // The EAN 128 element turns the bar between its parts into U+0086, so this one value
        // differs from what was stored.
        EXPECT_EQ(rows.at(i + 1), (QStringList{QStringLiteral("A%1").arg(i, 3, 10, QChar(u'0')),
                                               names.at(i % names.size()), u"(10)X\u0086(21)Y"_qs}));
    }
    QByteArray bytes = readFile(QStringLiteral("stock.csv"));
    // One heading line and 100 records; the lone \r inside a value has no \n after it and is not
    // counted.
    EXPECT_EQ(bytes.count("\r\n"), 101);                   // one line ending, also after the headings
    // The replace edits bytes in place, leaving only the breaks in values: five names over 100
    // records use "two\rlines" 20 times.
    EXPECT_EQ(bytes.replace("\r\n", "").count('\r'), 20);  // only the breaks inside values stay
    EXPECT_EQ(busy_.events, (QStringList{u"show:Exporting In Progress..."_qs, u"close"_qs}));
    EXPECT_FALSE(parselabels::indraw);
}

TEST_F(Export, TabFilesHaveNoHeadingsAndNoBreaksInsideValues) {
    addItem({u"A1"_qs, u"tab\there"_qs, u"x"_qs});
    addItem({u"A2"_qs, u"line\r\nend"_qs, u"y"_qs});
    useLayout(kExportLayout);
    exportTo(path(QStringLiteral("stock.tab")), OutputMode::TabFile);
    // The first line is already a record. The tab becomes one space, and so does the \r\n pair,
    // not two.
    EXPECT_EQ(readFile(QStringLiteral("stock.tab")), QByteArray("A1\ttab here\tx\r\nA2\tline end\ty\r\n"));
}

TEST_F(Export, HeadingsAfterAnEmptyLineAreNotFound) {
    addItem({u"A1"_qs});
    QStringList lines = kExportLayout;
    // Puts the empty line between the header's opening and its headings.
    lines.insert(3, QString());
    useLayout(lines);
    exportTo(path(QStringLiteral("stock.csv")), OutputMode::CsvFile);
    // The heading row is still written but empty, so the file starts with a bare line ending.
    EXPECT_TRUE(readFile(QStringLiteral("stock.csv")).startsWith("\r\n\"A1\""));
}

TEST_F(Export, CancelledOrUnwritableFiles) {
    addItem({u"A1"_qs});
    useLayout(kExportLayout);
    exportTo(QString(), OutputMode::CsvFile);
    EXPECT_TRUE(busy_.events.isEmpty());
    EXPECT_FALSE(parselabels::indraw);

    // The folder does not exist, so opening the file fails. Only the start of the message is
    // compared, since the reason after the colon comes from the system.
    exportTo(path(QStringLiteral("no folder/stock.csv")), OutputMode::CsvFile);
    ASSERT_EQ(responder_.messages().size(), 1);
    EXPECT_TRUE(responder_.messages().first().startsWith(u"Cannot write stock.csv: "))
        << responder_.messages().first().toStdString();
    // The failure comes before the busy message is shown, so none is left open.
    EXPECT_TRUE(busy_.events.isEmpty());
}

// An output with no layout to read is no empty file: it is refused with its reason, before the
// save dialog asks for a file.
TEST_F(Export, NoLayoutOrAMissingOneIsSaidAndWritesNoFile) {
    addItem({u"A1"_qs});
    parselabels::labellayoutname.clear();
    const QString file = path(QStringLiteral("stock.csv"));
    exportTo(file, OutputMode::CsvFile);
    EXPECT_EQ(responder_.messages(), QStringList{u"You have not chosen a layout"_qs});
    EXPECT_FALSE(QFile::exists(file));

    // Drops the first refusal, so that the count of one below covers the second alone.
    responder_.clear();
    parselabels::labellayoutname = path(QStringLiteral("LabelTemplates/Gone"));
    exportTo(file, OutputMode::CsvFile);
    ASSERT_EQ(responder_.messages().size(), 1);
    EXPECT_TRUE(responder_.messages().first().startsWith(u"The layout \"Gone\" could not be read\n"_qs))
        << responder_.messages().first().toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(parselabels::indraw);
    responder_.clear();  // the paths the refused exports never asked for
}

}  // namespace
}  // namespace ambrel::testing
