// Where a print's commands go (the spool file, anew for each print, or the print log), the pause
// after each write, the failures told, the settings file and the queue listing.

#include "core/Init.h"
#include "platform/AtomicWriter.h"
#include "prefs/PrefsFolder.h"
#include "support/AppTest.h"
#include "thermal/PrintQueue.h"
#include "thermal/ThermalDriver.h"
#include "thermal/ThermalPrefs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include <functional>

namespace ambrel::testing {
namespace {

// Drives one thermal driver through whole prints and through the separate openport, label and
// closeport calls, then reads back the files they leave. The driver is given a pause function that
// records the milliseconds instead of waiting, so timing can be checked without delay. Settings,
// driver and recorded pauses last for a whole test, so table rows must set or clear what they
// depend on. Errors met while a label is built come out of closeport, while an unknown make is
// already refused by openport. The later tests call the settings file and queue listing functions
// directly, without the driver.
class Output : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        init::preffolder();
    }
    QByteArray spool() const { return readFile(u"Preferences/spool"_qs); }

    QList<int> pauses_;
    thermal::ThermalDriver driver_{[this](int milliseconds) { pauses_ << milliseconds; }};
    parselabels::ThermalSettings settings_;
};

TEST_F(Output, EachPrintMakesTheSpoolAnewWithItsBytesAsTheyAre) {
    QByteArray everyByte;
    // Counting in int matters: a char counter could not reach 256 and the loop would not end. The
    // result is 255 bytes, from 1 to 255.
    for (int c = 1; c < 256; ++c) everyByte.append(char(c));
    const QByteArray controls("\x02\x03\x0a\x0d\x0f\x86\x89\x8d\x92\xba");
    // No queue is named: the spool is written, and nothing is sent.
    const platform::Status first = driver_.print(settings_, {"AB", everyByte});
    EXPECT_EQ(first.reason(), u"No print queue is chosen for the labels."_qs);
    // The spool holds both commands joined without a separator, although the print itself was
    // refused. Bytes above 127 would take two bytes each if they had passed through UTF-8.
    EXPECT_EQ(spool(), "AB" + everyByte);
    std::ignore = driver_.print(settings_, {controls});
    EXPECT_EQ(spool(), controls);  // the second print's bytes only, each a single byte
    EXPECT_TRUE(pauses_.isEmpty());
}

TEST_F(Output, TheLogTakesEveryCommandAndNothingGoesToAQueue) {
    settings_.logit = u"Log ('Printlog')"_qs;
    // A queue is named on purpose: logging has to win over it, or the commands would go to the
    // printer.
    settings_.gport = u"Labels"_qs;
    ASSERT_TRUE(driver_.print(settings_, {"^L\r"}).ok());
    ASSERT_TRUE(driver_.print(settings_, {"E\r", "~P2\r"}).ok());
    // Unlike the spool, the log grows from one print to the next, so the first print's command
    // stays in front.
    EXPECT_EQ(readFile(u"Printlog"_qs), "^L\rE\r~P2\r");
    EXPECT_FALSE(QFile::exists(path(u"Preferences/spool"_qs)));
}

TEST_F(Output, ThePauseFollowsEveryWrite) {
    struct Case {
        const char* name;
        // A tick is a sixtieth of a second: 30 ticks are 500 ms. 2.7 is first cut to 2 ticks, and
        // 2 * 1000 / 60 = 33.3 is cut to 33.
        QString ticks;
        QList<int> pauses;
    } cases[] = {
        {"none", u"0"_qs, {}},
        {"half a second", u"30"_qs, {500, 500}},
        {"a fraction of a tick is dropped", u"2.7"_qs, {33, 33}},
        {"below 0", u"-3"_qs, {}},
        {"not a number", u"long"_qs, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The list outlives a row, so without this the pauses of earlier rows would be counted
        // again.
        pauses_.clear();
        settings_.Pauselength = row.ticks;
        std::ignore = driver_.print(settings_, {"A", "B"});
        // Two commands give two pauses. When there is nothing to wait for, the function is not
        // called at all, rather than called with 0.
        EXPECT_EQ(pauses_, row.pauses);
    }
}

TEST_F(Output, FailuresAreToldWithTheirCause) {
    // A folder where the spool file or the print log should be.
    ASSERT_TRUE(QDir().mkpath(path(u"Preferences/spool"_qs)));
    // A folder of the same name makes opening the file fail whatever the user's rights, which a
    // write-protected file would not do for an administrator.
    const platform::Status spool = driver_.print(settings_, {"A"});
    EXPECT_TRUE(spool.reason().startsWith(u"The spool file "_qs)) << spool.reason().toStdString();
    EXPECT_TRUE(spool.reason().contains(u"could not be made.\n"_qs));
    ASSERT_TRUE(QDir().mkpath(path(u"Printlog"_qs)));
    // From here on the driver turns to the log, so the blocked spool no longer plays a part.
    settings_.logit = u"Log ('Printlog')"_qs;
    const platform::Status log = driver_.print(settings_, {"A"});
    EXPECT_TRUE(log.reason().startsWith(u"The print log "_qs)) << log.reason().toStdString();
}

TEST_F(Output, APictureTooWideIsRefusedAndNothingSent) {
    settings_.gport = u"Labels"_qs;
    ASSERT_TRUE(driver_.openport(settings_).ok());
    // 2100 dots need 263 bytes a row, while the limit of 2040 dots is exactly 255 bytes of eight
    // dots.
    QImage picture(2100, 10, QImage::Format_Mono);
    // A new QImage has undefined pixels, so they are set before use.
    picture.fill(0);
    driver_.picture({.label = picture});
    // The picture call returns nothing here; the driver keeps the refusal and hands it over when
    // the port is closed.
    const platform::Status closed = driver_.closeport();
    EXPECT_EQ(closed.reason(),
              u"The label picture is 2100 dots wide; the printer takes pictures of at most 2040 dots."_qs);
    EXPECT_TRUE(spool().isEmpty());
}

TEST_F(Output, AMakeOfNoLanguageIsRefusedBeforeAnythingIsWritten) {
    settings_.make = u"Nonesuch"_qs;
    settings_.gport = u"Labels"_qs;
    // The make is looked up while opening, so a wrong one leaves no spool file behind, not even an
    // empty one.
    const platform::Status opened = driver_.openport(settings_);
    EXPECT_EQ(opened.reason(), u"No printer language is known for the thermal printer make \"Nonesuch\"."_qs);
    EXPECT_FALSE(QFile::exists(path(u"Preferences/spool"_qs)));
}

TEST_F(Output, ALabelTheLanguageCannotPrintIsRefusedNamingWhatAndNothingIsSent) {
    struct Case {
        const char* name;
        QString make;
        // Puts the offending part into a label that is already started; the row loop makes the
        // calls around it.
        std::function<void(thermal::ThermalDriver&)> label;
        QString refusal;
    };
    const auto barcode = [](const char* symbology) {
        // The inner function outlives this call, so it holds its own copy of the pointer. The
        // names passed in are string literals, which last as long as the program.
        return [symbology](thermal::ThermalDriver& driver) {
            driver.barcode({.x = 10,
                            .y = 10,
                            .height = u"12"_qs,
                            .narrow = 2,
                            .symbology = QString::fromLatin1(symbology),
                            .data = u"5012345"_qs});
        };
    };
    const Case cases[] = {
        // ZPL would print the data as plain text, EPL an empty type field.
        {"ZPL: ISBN has no code", u"Zebra"_qs, barcode("ISBN"),
         u"The thermal printer language ZPL has no code for the barcode type \"ISBN\"."_qs},
        {"EPL: EAN 128 has no code", u"Eltron"_qs, barcode("EAN 128"),
         u"The thermal printer language EPL has no code for the barcode type \"EAN 128\"."_qs},
        {"EZ: a type of no language", u"Orvandel"_qs, barcode("Nonesuch"),
         u"The thermal printer language EZ has no code for the barcode type \"Nonesuch\"."_qs},
        {"DPL takes no pictures", u"DataMax"_qs,
         [](thermal::ThermalDriver& driver) {
             QImage picture(8, 8, QImage::Format_Mono);
             picture.fill(0);
             driver.picture({.label = picture});
         },
         u"The thermal printer language DPL of the make \"DataMax\" takes no label pictures."_qs},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        settings_.make = row.make;
        settings_.gport = u"Labels"_qs;
        // Opening succeeds for every row, because the make is known and only the label's content
        // is refused. The same driver serves all rows, so opening must also clear the previous
        // row's refusal.
        ASSERT_TRUE(driver_.openport(settings_).ok());
        driver_.labelStart({.width = u"76"_qs, .length = u"52"_qs});
        row.label(driver_);
        // The label is finished normally after the refused part; a caller need not stop halfway.
        driver_.labelEnd({.copies = u"1"_qs});
        // Told once, and the label engine sends nothing after a refused close.
        EXPECT_EQ(driver_.closeport().reason(), row.refusal);
        // The barcode's data must not slip into the spool as plain text.
        EXPECT_FALSE(spool().contains("5012345"));
    }
}

TEST_F(Output, APrintOfNoCommandsIsRefused) {
    // No queue is chosen either, yet the empty print is what gets told: that check comes first,
    // before the spool is touched.
    EXPECT_EQ(driver_.print(settings_, {}).reason(), u"There is nothing to print."_qs);
    EXPECT_FALSE(QFile::exists(path(u"Preferences/spool"_qs)));
}

// A file that is not whole is told and kept beside as it was. A line end gained or lost moves the
// lines after it, so only the lines that something after them shows to stand where the window put
// them are taken: nothing misread reaches the window or the next save. The settings not taken are
// named as the window names them.
TEST_F(Output, ADamagedSettingsFileIsToldKeptBesideAndTakenOnlyWhereItsLinesStand) {
    // What the window writes with its first values.
    const QStringList values = {u"AmbrelLabels"_qs,
                                u"115200"_qs,
                                u"8"_qs,
                                u"None"_qs,
                                u"1 Stop Bit"_qs,
                                u""_qs,
                                u"Orvandel"_qs,
                                u"3"_qs,
                                u"Thermal Transfer"_qs,
                                u"13"_qs,
                                u"Normal"_qs,
                                u"300"_qs,
                                u"0"_qs,
                                u"0"_qs,
                                u"1180"_qs,
                                u"924"_qs,
                                u"Printer"_qs,
                                u"2"_qs,
                                u"52"_qs,
                                u"0"_qs,
                                u"0"_qs,
                                u"Gap"_qs,
                                u"Edge sensing"_qs,
                                u"0"_qs,
                                u"0"_qs,
                                u""_qs,
                                u""_qs,
                                u"120"_qs,
                                u"340"_qs,
                                u"76"_qs};
    // The cases below count lines up to 30, so a value added to or dropped from the list has to
    // stop the test here.
    ASSERT_EQ(values.size(), 30);
    const QByteArray whole = thermal::writePrefs(values);
    const auto lineStart = [&whole](int line) {
        qsizetype at = 0;
        for (int n = 1; n < line; ++n) at = whole.indexOf('\n', at) + 1;
        return at;
    };
    // A line end put into line n after its first `after` characters.
    const auto broken = [&](int line, int after) {
        return whole.left(lineStart(line) + after) + '\n' + whole.mid(lineStart(line) + after);
    };
    QByteArray noise(200, '\0');
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator random(11);
    for (char& byte : noise) byte = char(random.bounded(256));
    struct Case {
        const char* name;
        QByteArray bytes;
        int taken;  // lines taken, from the first
    } cases[] = {
        {"whole", whole, 30},
        {"cut after a line", whole.left(lineStart(20)), 19},
        {"cut in the middle of a line", whole.left(lineStart(19) + 1), 16},
        {"random bytes after a whole file", whole + noise, 30},
        {"cut in line 17 and random bytes added", whole.left(lineStart(17) + 2) + noise, 11},
        // "Thermal Transfer" as "Thermal" and " Transfer": the print speed before it may be cut too.
        {"line 9 broken in two", broken(9, 7), 7},
        {"line 11 broken in two", broken(11, 3), 9},
        {"line 30 broken in two", broken(30, 1), 22},
        {"lines 9 and 10 run together", whole.left(lineStart(10) - 1) + whole.mid(lineStart(10)), 7},
        {"a control character in line 3", whole.left(lineStart(3)) + '\x01' + whole.mid(lineStart(3)), 0},
    };
    const QString file = thermal::prefsPath();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A copy kept by the row before could otherwise pass for this row's copy.
        QFile::remove(file + u".damaged"_qs);
        writeFile(u"Preferences/ThermPrefs.prf"_qs, row.bytes);
        const auto read = thermal::loadPrefs(file);
        // Damage is no failure: the call succeeds and carries a message, so the lines that could
        // be trusted are still delivered.
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read->value().values, values.mid(0, row.taken));
        // Differing bytes are enough. A whole file with noise after it gives all 30 values and is
        // still reported and kept.
        const bool damaged = row.bytes != whole;
        EXPECT_EQ(read->value().damage.isEmpty(), !damaged);
        EXPECT_EQ(read.status().messages().size(), damaged ? 1 : 0);
        if (!damaged) continue;
        EXPECT_TRUE(read.status().messages().first().startsWith(u"The thermal printer settings file "_qs + file +
                                                                u" is damaged"_qs));
        EXPECT_EQ(readFile(u"Preferences/ThermPrefs.prf.damaged"_qs), row.bytes);
        // Nothing is listed as not taken when all 30 values were read, even if the file was
        // damaged.
        EXPECT_EQ(read->value().notTaken().size() > 0, row.taken < 30);
        if (row.taken == 7) {
            EXPECT_TRUE(read.status().messages().first().contains(u"Print speed, Print Mode, Density"_qs))
                << read.status().messages().first().toStdString();
        }
    }
}

TEST_F(Output, TheSettingsFileReadsWhatEveryWriterWrote) {
    const auto lines = [](int count) {
        QByteArray bytes;
        for (int line = 1; line <= count; ++line) bytes += QByteArray::number(line) + '\n';
        return bytes;
    };
    struct Case {
        const char* name;
        // The encoding is judged from the bytes. C3 89 is valid UTF-8 for one letter, whereas C9
        // followed by "t" is not, so that name is read as Latin-1 and gives the same letter.
        QByteArray bytes;
        int count;          // values read
        QString first;      // line 1
        QString thirtieth;  // line 30, when read
    } cases[] = {
        {"ten lines: the rest keep their values", lines(10), 10, u"1"_qs, QString()},
        {"forty lines: the first thirty", lines(40), 30, u"1"_qs, u"30"_qs},
        {"CR LF", QByteArray(lines(30)).replace("\n", "\r\n"), 30, u"1"_qs, u"30"_qs},
        {"CR", QByteArray(lines(30)).replace('\n', '\r'), 30, u"1"_qs, u"30"_qs},
        {"an empty first line", "\nAmbrelLabels\n", 2, QString(), QString()},
        {"UTF-8 queue name", "\xc3\x89tiquettes \"1\"\n", 1, u"\u00c9tiquettes \"1\""_qs, QString()},
        {"Latin-1 queue name", "\xc9tiquettes\n", 1, u"\u00c9tiquettes"_qs, QString()},
        {"no last line end", "a\nb", 2, u"a"_qs, QString()},
        {"empty", "", 0, QString(), QString()},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QStringList values = thermal::readPrefs(row.bytes);
        ASSERT_EQ(values.size(), row.count);
        // Taking the first value of an empty list is not allowed in Qt, and the empty file has
        // none.
        if (row.count > 0) {
            EXPECT_EQ(values.first(), row.first);
        }
        if (row.count == 30) {
            EXPECT_EQ(values.last(), row.thirtieth);
        }
        // Written back: 30 lines ended by LF, read again alike.
        const QByteArray written = thermal::writePrefs(values);
        // Shorter lists are filled up: ten values are still written as 30 lines.
        EXPECT_EQ(written.count('\n'), 30);
        // Only as many values as were read at first are compared, because the filled-up lines come
        // back as values too.
        EXPECT_EQ(thermal::readPrefs(written).mid(0, values.size()), values);
    }
}

TEST_F(Output, TheSettingsFileIsMissingOrReplacedWhole) {
    const QString file = thermal::prefsPath();
    // A missing file is not an error: the result is there but holds no settings, which callers
    // must test before using it.
    EXPECT_FALSE(thermal::loadPrefs(file)->has_value());
    QStringList values;
    for (int line = 1; line <= 30; ++line) values << QString::number(line);
    // As the window writes them.
    values[5] = QString();
    values[19] = values[24] = u"0"_qs;
    ASSERT_TRUE(thermal::savePrefs(file, values).ok());
    EXPECT_EQ(thermal::loadPrefs(file)->value().values, values);
    // A save that breaks off leaves the old file whole and says why.
    platform::AtomicWriter::setFailAfterBytesForTests(10);
    QStringList other = values;
    // The new name is 12 characters long, so the write stops at 10 bytes, inside the first line.
    // Written directly over the old file, it would leave a torn name and nothing after it.
    other[0] = u"AmbrelLabels"_qs;
    const platform::Status broken = thermal::savePrefs(file, other);
    // The limit is set on the class and not on one writer, so it is lifted at once, before the
    // checks and before other tests save.
    platform::AtomicWriter::setFailAfterBytesForTests(std::nullopt);
    EXPECT_TRUE(broken.reason().startsWith(u"The thermal printer settings could not be saved"_qs));
    // The old values are read back, not the new name, so the half-written data did not take the
    // file's place.
    EXPECT_EQ(thermal::loadPrefs(file)->value().values, values);
}

TEST_F(Output, TheQueuesOfAListing) {
    struct Case {
        const char* name;
        // The name ends at the colon before the device address, which has colons of its own. A
        // line with no name before the colon gives no queue, rather than an empty one.
        QString listing;
        QStringList queues;
    } cases[] = {
        {"LF", u"device for Labels: socket://10.0.0.5\ndevice for Office: ipp://x/\n"_qs, {u"Labels"_qs, u"Office"_qs}},
        {"CR LF", u"device for Labels: usb://a\r\ndevice for B: file:///tmp/b\r\n"_qs, {u"Labels"_qs, u"B"_qs}},
        {"CR", u"device for Labels: usb://a\rdevice for B: lpd://b\r"_qs, {u"Labels"_qs, u"B"_qs}},
        {"no last line end", u"device for Labels: usb://a\ndevice for B: lpd://b"_qs, {u"Labels"_qs, u"B"_qs}},
        {"no printers", QString(), {}},
        {"other lines", u"lpstat: something\n\ndevice for : x\n"_qs, {}},
        {"non-ASCII", u"device for \u00c9tiquettes: usb://a\n"_qs, {u"\u00c9tiquettes"_qs}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The whole list is compared, so the order of the listing is kept, and a carriage return
        // left on a name or an extra empty entry would fail.
        EXPECT_EQ(thermal::queuesOfListing(row.listing), row.queues);
    }
}

}  // namespace
}  // namespace ambrel::testing
