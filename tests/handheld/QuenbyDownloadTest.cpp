// The Quenby I download forms made into the data box's lines.
#include "handheld/QuenbyDownload.h"
#include "platform/Dates.h"
#include "support/AppTest.h"

using namespace Qt::StringLiterals;

namespace ambrel::handheld {
namespace {

using Form = QuenbyDownload::Form;

// The two-argument QDateTime is in local time, so the expected rows stand for the reader's wall
// clock with no zone conversion.
QDateTime at(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

class QuenbyDownloadTest : public testing::AppTest {};

TEST_F(QuenbyDownloadTest, EachFormGivesItsRows) {
    // A record is "C", the code, \x11 and a hexadecimal offset. The literals are split after \x11
    // because a C++ hex escape swallows the hex digits that follow it. 1F4 is 500, or 2 s, so the
    // stamp 14:05:30 gives 14:05:32; 3E8 is 1000, or 4 s more, giving 14:05:36. The third record
    // has no offset and keeps the time before it.
    const QByteArray stamped =
        "Vode Quenby I\r\nConfig :5B01\r\nUnit :1\r\nStamp :090209140530:\r\nRecords :3\r"
        "\nCA1\x11"
        "1F4\r\nCB2\x11"
        "3E8\r\nCC3\x11\r\nDownload Done\r\n";
    // The stamp 14:05:30 plus 1E, 30 s, gives 14:06:00. The "t" tag gives no row and its FF, 255
    // s, is not added, so the next tag lands on 14:06:02 and not 14:10:17. That tag's v is never
    // closed, which reads as "No Scan"; a tag without dt still gives a row, but one with no time.
    const QByteArray xml =
        "<?xml version=\"1.0\"?>\r\n<device>\r\nx\r\ny\r\n<stamp a b c d e t=\"090209140530\"/>\r"
        "\n<tag type=\"c\" dt=\"1E\" v=\"A1\"/>\r"
        "\n<tag type=\"t\" dt=\"FF\" v=\"x\"/>\r"
        "\n<tag type=\"c\" dt=\"2\" v=\"/>\r"
        "\n<tag type=\"c\" v=\"B2\"/>\r"
        "\n<tag/>\r\n</device>\r\n";
    // Month 0 and day 0 make no date, yet this download is not refused: its row is expected at
    // 1:00 on 1 January 2000, with an offset of 0 added.
    const QByteArray zeros =
        "<?xml?>\r\n2\r\n3\r\n4\r\n<stamp a b c d e t=\"000000000000\"/>\r\n<tag type=\"c\" dt=\"0\" v=\"Z9\"/>\r\n";
    struct Case {
        const char* name;
        QByteArray received;
        Form form;
        QList<ScanRow> rows;
        QString boxText;  // checked when not empty
    };
    const Case cases[] = {
        // Offsets in 1/250 s, each from the record before: 2 s, then 4 s more.
        {"time-stamped",
         stamped,
         Form::TimeStamped,
         {{at(2009, 2, 9, 14, 5, 32), u"A1"_s},
          {at(2009, 2, 9, 14, 5, 36), u"B2"_s},
          {at(2009, 2, 9, 14, 5, 36), u"C3"_s}},
         u"09/02/2009,14:05:32,A1\r09/02/2009,14:05:36,B2\r09/02/2009,14:05:36,C3\r"_s},
        // What comes before "Vode" is dropped; the form is told by the second line before that.
        {"text before the maker's name",
         "noise\r\nConfig :5B01\r\nVode\r\nx\r\nx\r\nStamp :090209140530:\r\nx\r\nCA1\x11"
         "0\r",
         Form::TimeStamped,
         {{at(2009, 2, 9, 14, 5, 30), u"A1"_s}},
         {}},
        {"fewer than six lines", "Vode\r\nConfig :5B01\r\nx\r\nStamp :090209140530:\r\n", Form::TimeStamped, {}, u""_s},
        // XML offsets are whole seconds; the reader's time tags are passed over.
        {"XML",
         xml,
         Form::Xml,
         {{at(2009, 2, 9, 14, 6, 0), u"A1"_s},
          {at(2009, 2, 9, 14, 6, 2), u"No Scan"_s},
          {std::nullopt, u"B2"_s},
          {std::nullopt, u""_s}},
         {}},
        {"an XML stamp of zeros", zeros, Form::Xml, {{at(2000, 1, 1, 1, 0, 0), u"Z9"_s}}, {}},
        {"plain", "Vode Zavuzidarod\x02\r\nvode 123\r\n", Form::Plain, {}, u"Quenby Orvandel\r\nQuenby 123\r\n"_s},
        {"nothing", "", Form::Plain, {}, u""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::Result<QuenbyDownload> download = parseQuenbyDownload(c.received);
        ASSERT_TRUE(download.ok()) << download.reason().toStdString();
        EXPECT_EQ(download->form, c.form);
        EXPECT_EQ(download->rows, c.rows);
        // A case that gives {} has a null box text and skips this check; one written as a string
        // literal, even an empty one, is not null and is compared.
        if (!c.boxText.isNull()) {
            EXPECT_EQ(download->boxText, c.boxText);
        }
    }
}

TEST_F(QuenbyDownloadTest, StampsAreReadFromTheirNumbersInEveryLocale) {
    const QByteArray text =
        "Vode\r\nConfig :5B01\r\nx\r\nStamp :%1:\r\nx\r\nCA1\x11"
        "0\r\nDownload Done\r\n";
    struct Case {
        const char* stamp;
        bool ok;
    };
    // Day 13 in the accepted stamp cannot be a month, so a swap of day and month would show. The
    // others fail on month 13, 30 February, hour 25, a stamp two digits short and a letter among
    // the digits.
    const Case cases[] = {{"090213140530", true},  {"091302140530", false}, {"090230000000", false},
                          {"090209250000", false}, {"0902091405", false},   {"09020914053x", false}};
    // The locales differ in how they write dates, which must change neither what is accepted nor
    // the moment that is read.
    for (const QLocale& locale : {QLocale(u"en_US"_s), QLocale(u"en_GB"_s), QLocale(u"de_DE"_s)}) {
        platform::setDateLocale(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " " + c.stamp);
            const platform::Result<QuenbyDownload> download =
                parseQuenbyDownload(QString::fromLatin1(text).arg(QLatin1String(c.stamp)).toLatin1());
            EXPECT_EQ(download.ok(), c.ok);
            if (c.ok) {
                EXPECT_EQ(download->rows.value(0).scanned, at(2009, 2, 13, 14, 5, 30));
                // The line reads back as it was written, in the locale in force.
                EXPECT_EQ(readScanLine(scanLines(download->boxText).value(0)), download->rows.value(0));
            }
        }
    }
}

}  // namespace
}  // namespace ambrel::handheld
