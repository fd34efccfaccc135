// The printer languages' commands: the examples of each command as literal bytes, and every
// language and element kind against golden byte files (tests/thermal/golden).

#include "labels/LabelTest.h"
#include "plugin/binding/Labelcodes.h"
#include "thermal/RasterLabel.h"
#include "thermal/TestLabels.h"
#include "thermal/ThermalTestSupport.h"

#include <QImage>

namespace ambrel::testing {
namespace {

using parselabels::ThermalBarcode;
using parselabels::ThermalLabelEnd;
using parselabels::ThermalLabelStart;
using parselabels::ThermalPicture;
using parselabels::ThermalSettings;
using parselabels::ThermalText;
using Change = std::function<void(ThermalSettings&)>;
using Writers = std::function<void(thermal::LabelState&, thermal::CommandWriter&)>;

// The plug-in loaded, for the EAN 128 preparation through its binding as in the program.
class Commands : public LabelTest {};

// Makes the language for a make with its settings changed, runs the writers over one new state and
// returns what they wrote, one entry a write. Each call starts anew, so no case sees what another
// left behind. A make without a language fails through EXPECT, because ASSERT cannot leave a
// function that returns a value, and gives an empty list.
QByteArrayList run(const QString& make, const Change& change, const Writers& writers) {
    LanguageRun language(make, change);
    EXPECT_NE(language.language, nullptr) << make.toStdString();
    if (language.language == nullptr) return {};
    thermal::LabelState state(language.settings, *language.language);
    writers(state, language.out);
    return language.out.writes;
}

// The field is captured by value, here and in the helpers below, because the writer runs inside
// run(), after the argument itself is gone. The default label gives ^W76 and the 52 in ^Q52,2,0+.
Writers start(ThermalLabelStart label = {.width = u"76"_qs, .length = u"52"_qs}) {
    return
        [label](thermal::LabelState& state, thermal::CommandWriter& out) { state.language.start(state, label, out); };
}
Writers text(ThermalText field) {
    return [field](thermal::LabelState& state, thermal::CommandWriter& out) { state.language.text(state, field, out); };
}
Writers barcode(ThermalBarcode field) {
    return
        [field](thermal::LabelState& state, thermal::CommandWriter& out) { state.language.barcode(state, field, out); };
}
// The copies stay text so that a case can pass what is no number. For EZ, "many" and "0" give the
// same single E as "1", while "3" adds ~P2, one less than the copies.
Writers end(const QString& copies) {
    return [copies](thermal::LabelState& state, thermal::CommandWriter& out) {
        state.language.end(state, {.copies = copies}, out);
    };
}
// Runs the parts in order on the same state and writer, so a later part meets what an earlier one
// left. The DPL barcode depends on it: its row counts from the label length that start() was
// given. The DPL text without a start comes out at row -67.
Writers sequence(std::vector<Writers> parts) {
    return [parts](thermal::LabelState& state, thermal::CommandWriter& out) {
        for (const Writers& part : parts) part(state, out);
    };
}

// Each name picks one printer language. The command examples also run one barcode under a second
// EZ name, which must give the same bytes.
const QString kEz = u"Orvandel"_qs;
const QString kDpl = u"DataMax"_qs;
const QString kEpl = u"Eltron"_qs;
const QString kIpl = u"Intermec IPL"_qs;
const QString kZpl = u"Zebra"_qs;

// At 203 dots an inch a height of 15 mm is 15 / 25.4 x 203 = 119.9, written as 120 dots in the EPL
// and IPL rows. The ZPL row keeps the settings' own resolution and gets 178 for the same height.
Change at203 = [](ThermalSettings& s) { s.resolution = u"203"_qs; };

// One field for several languages, so that their rows can be compared. The DPL row passes 0, 0,
// which leaves only the height to take off: 205 less 60 gives the row 0145.
ThermalBarcode code39(int x = 10, int y = 20) {
    return {.x = x,
            .y = y,
            .height = u"15"_qs,
            .narrow = 5,
            .symbology = u"CODE39"_qs,
            .readable = true,
            .data = u"12345"_qs};
}

// Each row pins the exact writes of its commands as separate entries, so a command split over two
// writes, or merged with its neighbour, fails even when the bytes in sequence are the same.
TEST_F(Commands, TheExamplesOfEachCommand) {
    struct Case {
        const char* name;
        QString make;
        Change change;
        Writers writers;
        QByteArrayList expected;  // one entry a write
    };
    // Size 25 by the scale 4.16 is 104 dots. EZ, EPL and ZPL take that from y, 200 - 104 = 96; a
    // result below zero, as 20 - 104, is written as 0 in the EZ row for text above the label.
    const ThermalText hello{.x = 100, .y = 200, .size = 25, .text = u"Hello"_qs, .scale = 4.16};
    // The CR parts the lines, and each line becomes a command of its own. The second stands 50
    // dots lower, at 146 after 96.
    const ThermalText twoLines{.x = 100, .y = 200, .size = 25, .text = u"AB\rCD"_qs, .scale = 4.16, .lineGap = 5};
    // The last character takes two UTF-16 units in a QString but is one character: Latin-1 and
    // Windows-1252 must give a single question mark for it, not two.
    const ThermalText accents{
        .x = 100, .y = 200, .size = 25, .text = u"Zo\u00eb \u20ac caf\u00e9 \U0001F4E6"_qs, .scale = 4.16};
    ThermalText turned = twoLines;
    // Turning moves the line advance of 50 from y to x: the second line stands at 150,96 instead
    // of 100,146, and the direction field becomes 3.
    turned.rotation = 90;
    // The parentheses only set off the identifier for the reader and must not reach the printer:
    // the expected data is C&G0112345678901231. The narrow bar of 2 comes with a wide one of 4.
    const ThermalBarcode gs1{.x = 120,
                             .y = 40,
                             .height = u"15"_qs,
                             .narrow = 2,
                             .symbology = u"EAN 128"_qs,
                             .readable = true,
                             .data = u"(01)12345678901231"_qs};
    // Where a string is broken after \x02 or \x1b, the break ends the hex escape; without it a
    // following B, C, E or e would be read as one more hex digit. Rows with {} for the change run
    // on the settings as LanguageRun makes them.
    const Case cases[] = {
        // The label start with the window's first values; "Gap" stock is told its length and gap.
        {"EZ start", kEz, {}, start(), {"^H13\r", "^S3\r", "^Q52,2,0+\r", "^W76\r", "^AT\r", "^O0\r", "^P1\r", "^L\r"}},
        {"EZ start, plain paper",
         kEz,
         [](ThermalSettings& s) { s.sensing = u"Plain Paper"_qs; },
         start(),
         {"^H13\r", "^S3\r", "^Q52,0,52\r", "^W76\r", "^AT\r", "^O0\r", "^P1\r", "^L\r"}},
        {"EZ start, mark before",
         kEz,
         [](ThermalSettings& s) {
             s.sensing = u"Mark"_qs;
             // The sign goes behind the number: -1.5 is written as 1.5-, where the first row,
             // without an adjustment, has 0+.
             s.adjust = u"-1.5"_qs;
         },
         start(),
         {"^H13\r", "^S3\r", "^Q52,2,1.5-\r", "^W76\r", "^AT\r", "^O0\r", "^P1\r", "^L\r"}},
        {"EZ start, peeler and cutter, darkness 5, speed 2.5, direct",
         kEz,
         [](ThermalSettings& s) {
             // Together the peeler and the cutter turn ^O0 into ^O1 and add ^E3 and ^D1, which are
             // expected before ^P1.
             s.peeler = u"3"_qs;
             // The blanks belong to the case: the setting is free text, and they must not appear
             // in the command.
             s.cutter = u" 1 "_qs;
             // The density is padded to two digits, 5 to ^H05, while the speed loses its fraction,
             // 2.5 to ^S2.
             s.density = u"5"_qs;
             s.prspeed = u"2.5"_qs;
             s.type = u"Direct Thermal"_qs;
         },
         start(),
         {"^H05\r", "^S2\r", "^Q52,2,0+\r", "^W76\r", "^AD\r", "^O1\r", "^E3\r", "^D1\r", "^P1\r", "^L\r"}},
        {"EZ start, 76.9 mm for a picture, speed 6, Ignore",
         kEz,
         [](ThermalSettings& s) {
             // Speed 6 must not come out as ^S6: the write stays ^S3, as in the first row. The
             // width is cut and not rounded, 76.9 to ^W76, and graphics mode 1 ends the start with
             // ~G in place of ^L.
             s.prspeed = u"6"_qs;
             // Ignore gives the same ^AT as the first row, where direct thermal gives ^AD.
             s.type = u"Ignore"_qs;
         },
         start({.width = u"76.9"_qs, .length = u"52"_qs, .graphicsMode = 1}),
         {"^H13\r", "^S3\r", "^Q52,2,0+\r", "^W76\r", "^AT\r", "^O0\r", "^P1\r", "~G\r"}},
        // 25 x 1.1 gives the font H; 200 less 25 x 4.16 is the top, 96.
        {"EZ text", kEz, {}, text(hello), {"AH,100,96,1,1,1,0,Hello\r"}},
        {"EZ text of two lines, a gap of 5",
         kEz,
         {},
         text(twoLines),
         {"AH,100,96,1,1,1,0,AB\r", "AH,100,146,1,1,1,0,CD\r"}},
        {"EZ text turned 90 degrees", kEz, {}, text(turned), {"AH,100,96,1,1,1,3,AB\r", "AH,150,96,1,1,1,3,CD\r"}},
        {"EZ text above the label",
         kEz,
         {},
         text({.x = 100, .y = 20, .size = 25, .text = u"X"_qs, .scale = 4.16}),
         {"AH,100,0,1,1,1,0,X\r"}},
        {"EZ text ending with CR",
         kEz,
         {},
         text({.x = 1, .y = 50, .size = 10, .text = u"A\r"_qs, .scale = 1}),
         {"AD,1,40,1,1,1,0,A\r", "AD,1,55,1,1,1,0,\r"}},
        {"EZ empty text", kEz, {}, text({.x = 1, .y = 50, .size = 10, .scale = 1}), {"AD,1,40,1,1,1,0,\r"}},
        // 15 less 3 mm at 203 dots an inch: 96 dots.
        {"EZ GS1 barcode", kEz, at203, barcode(gs1), {"BQ2,120,40,2,4,96,0,1,C&G0112345678901231\r"}},
        {"EZ family make", u"GODEX EZ Series"_qs, at203, barcode(gs1), {"BQ2,120,40,2,4,96,0,1,C&G0112345678901231\r"}},
        {"EZ narrow 3, no text, 3 mm: at least a dot",
         kEz,
         {},
         barcode({.x = 1, .y = 2, .height = u"3"_qs, .narrow = 3, .symbology = u"Code 39"_qs, .data = u"A1"_qs}),
         {"BA,1,2,3,5,1,0,0,A1\r"}},
        {"EZ end, one copy", kEz, {}, end(u"1"_qs), {"E\r"}},
        {"EZ end, three copies", kEz, {}, end(u"3"_qs), {"E\r", "~P2\r"}},
        {"EZ end, no copies", kEz, {}, end(u"0"_qs), {"E\r"}},
        {"EZ end, not a number", kEz, {}, end(u"many"_qs), {"E\r"}},
        // Rotation 1, code A, wide 5, narrow 3 (half of 5, up), 15 mm = 60 hundredths.
        // The row counts from the label's bottom, 52 mm = 205 hundredths.
        {"DPL barcode",
         kDpl,
         {},
         sequence({start(), barcode(code39(0, 0))}),
         {"\x02"
          "e",
          "\x02L\r", "D11\r", "H13\r", "PE\r", "1A530600145000012345\r"}},
        {"DPL barcode without text, in a 2-dot module",
         kDpl,
         {},
         sequence(
             {start(), barcode({.height = u"15"_qs, .narrow = 2, .symbology = u"CODE39"_qs, .data = u"12345"_qs})}),
         {"\x02"
          "e",
          "\x02L\r", "D11\r", "H13\r", "PE\r", "1a210600145000012345\r"}},
        {"DPL end", kDpl, {}, end(u"3"_qs), {"Q0003\r", "E\r"}},
        {"EPL barcode", kEpl, at203, barcode(code39()), {"B10,20,0,3,5,10,120,B,\"12345\"\n"}},
        {"IPL barcode after the label start",
         kIpl,
         at203,
         sequence({start(), barcode(code39())}),
         {"\x02\x1b"
          "C\x03",
          "\x02\x1bP\x03",
          "\x02\x1b"
          "E1;F1;\x03",
          "\x02"
          "B0;o10,20;c0;d3,12345;i1;h120;\x03"}},
        {"ZPL barcode", kZpl, {}, barcode(code39()), {"^BY5,2", "^FO10,20^B3N,N,178,Y,N^FD12345^FS"}},
        // Each language's characters: Latin-1 where it has no other set ("?" for the rest, which the
        // driver names before the print goes), Windows-1252 for EPL (the euro sign is 128), UTF-8
        // for ZPL; a character outside the first plane is four bytes.
        {"EZ text beyond Latin-1", kEz, {}, text(accents), {"AH,100,96,1,1,1,0,Zo\xEB ? caf\xE9 ?\r"}},
        {"DPL text beyond Latin-1", kDpl, {}, text(accents), {"1911A300-670034Zo\xEB ? caf\xE9 ?\r"}},
        {"EPL text in Windows-1252", kEpl, {}, text(accents), {"A100,96,0,3,3,3,N,\"Zo\xEB \x80 caf\xE9 ?\"\n"}},
        {"ZPL text in UTF-8",
         kZpl,
         {},
         text(accents),
         {"^FO100,96^A0N,104,84^FDZo\xC3\xAB \xE2\x82\xAC caf\xC3\xA9 \xF0\x9F\x93\xA6^FS\n"}},
    };
    // EXPECT lets the remaining rows run after a failure, and the trace puts the row's name into
    // the message.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(run(row.make, row.change, row.writers), row.expected);
    }
}

// These labels are finished command lists that need no LabelState. They are made while the table
// is built, so the loop only compares.
TEST_F(Commands, TestAndSampleLabels) {
    struct Case {
        const char* name;
        QByteArrayList made;
        QByteArrayList expected;
    };
    // Here the values go out as given: speed 2.5 becomes ^S2.5, which the label start would cut to
    // ^S2, and length 52 with gap 3 becomes ^Q52,3 with no third field.
    ThermalSettings settings;
    settings.FeedLength = u"52"_qs;
    settings.Gap = u"3"_qs;
    settings.density = u"10"_qs;
    settings.prspeed = u"2.5"_qs;
    const Case cases[] = {
        {"EZ",
         thermal::testLabel(kEz).value(),
         {"^O0\r", "^D0\r", "^S2\r", "^H12\r", "^R12\r", "^L\r", "AC,10,50,1,1,10,0,CONNECTION WITH\r",
          "AC,10,100,1,1,10,0,PRINTER ESTABLISHED\r", "E\r"}},
        {"DPL, one write",
         thermal::testLabel(kDpl).value(),
         {"\x02L\rH07\rD11\r191100801000025CONNECTION ESTABLISHED\rE\r"}},
        {"EPL",
         thermal::testLabel(u"Intermec C4"_qs).value(),
         {"N\n", "A10,50,0,4,1,1,N,\"CONNECTION WITH\"\n", "A10,100,0,4,1,1,N,\"PRINTER ESTABLISHED\"\n",
          "B10,150,0,1,3,7,200,B,\"123456\"\n", "P1\n"}},
        {"ZPL",
         thermal::testLabel(kZpl).value(),
         {"^XA^CFD\n", "^FO10,50^FDCONNECTION WITH^FS\n", "^FO10,100^FDPRINTER ESTABLISHED^FS\n", "^XZ\n"}},
        {"the EZ label of two barcodes: the settings as they stand",
         thermal::barcodeLabel(settings, u"+J003A04102310020010"_qs, u"+$5916300Q"_qs, u"1"_qs),
         {"^Q52,3\r", "^W76\r", "^H10\r", "^S2.5\r", "^AT\r", "^P1\r", "^O0\r", "^D0\r", "^R0\r", "^L\r",
          "BQ,36,24,2,4,60,0,1,+J003A04102310020010\r", "BQ,180,132,2,4,60,0,1,+$5916300Q\r", "E\r"}},
        {"DPL sample 2", thermal::dplSampleTwo(), {"\x02L\r", "H07\r", "D11\r", "191100801000025Hello\r", "E\r"}},
        {"DPL header sample: no line end after L",
         thermal::dplSampleHeader(),
         {"\x02L", "H13\r", "PC\r", "1911A0600700070Orvandel\r",
          "1a3200000250040"
          "0000\r",
          "1911A0500100060Test Header\r", "Q0001\r", "E\r"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.made, row.expected);
    }
}

// A picture of three rows: white; only the first dot black; the first, the last and every third
// dot black.
QImage knownPicture(int width) {
    // One bit a dot. In this format setPixel() takes an index into the colour table, not a colour,
    // so the table must be set for 0 to mean white and 1 black.
    QImage picture(width, 3, QImage::Format_Mono);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    picture.fill(0);
    picture.setPixel(0, 1, 1);
    for (int x = 0; x < width; x += 3) picture.setPixel(x, 2, 1);
    // The steps of three may miss the last dot: at width 8 they blacken 0, 3 and 6, and this adds
    // 7. At width 7 the last dot is 6 already, and setting it again changes nothing.
    picture.setPixel(width - 1, 2, 1);
    return picture;
}

// The text tells two causes apart: a known language that has no test label, and a make that
// belongs to no language, the empty make included. Both quote the make as it was given.
TEST_F(Commands, TestLabelsThatNoLanguageHasAreRefused) {
    struct Case {
        const char* name;
        QString make;
        QString refusal;
    };
    const Case cases[] = {
        {"IPL has no test label", kIpl,
         u"There is no test label in IPL, the printer language of the thermal printer make \"Intermec IPL\"."_qs},
        {"a make of no language", u"Acme 9000"_qs,
         u"No printer language is known for the thermal printer make \"Acme 9000\"."_qs},
        {"no make", QString(), u"No printer language is known for the thermal printer make \"\"."_qs},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const platform::Result<QByteArrayList> label = thermal::testLabel(row.make);
        // ASSERT, because the reason below is read from a refusal; a label made here ends the
        // whole test, not just this row.
        ASSERT_FALSE(label);
        EXPECT_EQ(label.reason(), row.refusal);
    }
}

// Each picture row becomes G, a count byte, that many bytes of dots and a CR; E and a CR close the
// picture. The widths lie around the byte limits: 8 dots fill one byte, 9 need two, and 2040 fill
// 255, the highest number a count byte can say.
TEST_F(Commands, RasterRows) {
    struct Case {
        const char* name;
        int width;
        int count;  // bytes a row, as the count byte says
    } cases[] = {{"7 dots", 7, 1},      {"8 dots", 8, 1},       {"9 dots", 9, 2},        {"404 dots", 404, 51},
                 {"608 dots", 608, 76}, {"911 dots", 911, 114}, {"2040 dots", 2040, 255}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QImage picture = knownPicture(row.width);
        const platform::Result<QByteArray> rows = thermal::rasterRows(picture);
        ASSERT_TRUE(rows.ok());
        // Three rows of their data bytes and three more each, then two bytes for the end. At 9
        // dots that is 3 x (2 + 3) + 2 = 17.
        ASSERT_EQ(rows->size(), 3 * (row.count + 3) + 2);
        // A white dot is a zero bit, so the first row's data is zeros for its whole length.
        const QByteArray white = QByteArray("G") + char(row.count) + QByteArray(row.count, 0) + '\r';
        EXPECT_EQ(rows->left(white.size()), white);
        // Two bytes into the second row, past G and the count, stands its first data byte. The
        // leftmost dot is the highest bit, hence 128; the cast keeps a signed char from reading as
        // -128.
        EXPECT_EQ(static_cast<uchar>(rows->at(white.size() + 2)), 128);  // the first dot alone
        EXPECT_TRUE(rows->endsWith("\rE\r"));
        // The same rows from a picture in colours: black is exactly black.
        QImage colours = picture.convertToFormat(QImage::Format_RGB32);
        // A nearly black dot in the row that is all white: it must stay white, or the two results
        // would differ.
        colours.setPixel(1, 0, qRgb(1, 1, 1));
        EXPECT_EQ(thermal::rasterRows(colours).value(), rows.value());
    }
    // 2041 dots need 256 bytes, one more than the count byte can hold, so the picture is refused
    // and not cut.
    const platform::Result<QByteArray> wide = thermal::rasterRows(knownPicture(2041));
    ASSERT_FALSE(wide.ok());
    EXPECT_EQ(wide.reason(),
              u"The label picture is 2041 dots wide; the printer takes pictures of at most 2040 dots."_qs);
    // A picture of no rows: only the end.
    EXPECT_EQ(thermal::rasterRows(QImage(8, 0, QImage::Format_Mono)).value(), QByteArray("E\r"));
}

// Runs the same inputs through all five languages and compares the joined bytes. A case's name,
// such as ez-start-gap, is what golden() is asked for, so renaming a case here means renaming its
// golden file too.
TEST_F(Commands, EveryLanguageAndElementAgainstItsGoldenFile) {
    struct Language {
        const char* key;
        QString make;
    };
    const Language languages[] = {{"ez", kEz}, {"dpl", kDpl}, {"epl", kEpl}, {"ipl", kIpl}, {"zpl", kZpl}};
    // Nine settings change in one case, which shows their commands together and in order; a
    // difference in this file has to be traced to its setting by hand.
    const Change options = [](ThermalSettings& s) {
        s.peeler = u"3"_qs;
        s.cutter = u"1"_qs;
        s.density = u"5"_qs;
        s.prspeed = u"2.5"_qs;
        s.type = u"Direct Thermal"_qs;
        s.orientation = u"Rotated"_qs;
        s.medadj = u"-5"_qs;
        s.defaultfont = u"D"_qs;
        s.adjust = u"-1.5"_qs;
    };
    // The change keeps the two pointers and reads them only when the case runs, so pass string
    // literals, nothing that ends sooner.
    const auto sensing = [](const char* stock, const char* paper) -> Change {
        return [stock, paper](ThermalSettings& s) {
            s.sensing = QString::fromLatin1(stock);
            s.DMsens = QString::fromLatin1(paper);
        };
    };
    // Texts on a label: one line, two lines with a gap, turned, above the label, a last empty line, the
    // empty text, characters up to 255 (single bytes), a quote and a caret of the data's own.
    const Writers texts = sequence({
        start(),
        text({.x = 100, .y = 200, .size = 25, .text = u"Hello"_qs, .scale = 4.16}),
        text({.x = 100, .y = 200, .size = 10, .text = u"AB\rCD"_qs, .scale = 4.16, .lineGap = 5}),
        text({.x = 100, .y = 200, .size = 8, .text = u"AB\rCD"_qs, .rotation = 90, .scale = 4.16}),
        text({.x = 100, .y = 20, .size = 25, .text = u"X"_qs, .scale = 4.16}),
        text({.x = 5, .y = 80, .size = 12, .text = u"A\r"_qs, .scale = 4.16}),
        text({.x = 5, .y = 80, .size = 12, .scale = 4.16}),
        text({.x = 5,
              .y = 80,
              .size = 36,
              .text = QStringLiteral("\u00e9\u00a3 \u0086\u0089\u008d\u0092\u00ba \"q\" ^XZ ~JA"),
              .scale = 4.16}),
    });
    // One state serves the whole list: the start, twenty barcodes, a text and the end. The start
    // has to come first for DPL, which counts its rows from the label's length.
    std::vector<Writers> kinds = {start()};
    // The names come in several spellings, and the last is no symbology at all, so the files also
    // hold what a language makes of such a name.
    for (const char* type :
         {"Code 39", "Code 128", "EAN 128", "EAN 13", "EAN 8", "UPCa", "CODE93", "ITF_14", "COD128", "Nonesuch"}) {
        const QString symbology = QString::fromLatin1(type);
        // The first test must leave out EAN 128, which begins with "EAN 1" as well. EAN 13, EAN 8,
        // UPCa and ITF_14 get 12, 7, 11 and 13 digits, each one short of the full code, whose last
        // digit is the check digit. Names with no digits of their own get AB-12.
        const QString data = symbology.startsWith(u"EAN 1") && symbology != u"EAN 128" ? u"501234567890"_qs
                             : symbology == u"EAN 8"                                   ? u"5012345"_qs
                             : symbology == u"UPCa"                                    ? u"01234567890"_qs
                             : symbology == u"ITF_14"                                  ? u"1501234567890"_qs
                             : symbology == u"EAN 128"                                 ? u"(01)05012345678900"_qs
                                                                                       : u"AB-12"_qs;
        for (const bool readable : {true, false}) {
            // The barcodes may all stand on one spot, since only bytes are compared.
            kinds.push_back(barcode({.x = 40,
                                     .y = 60,
                                     .height = u"12"_qs,
                                     .narrow = 3,
                                     .symbology = symbology,
                                     .readable = readable,
                                     .data = data}));
        }
    }
    // This text runs on the state that the barcodes leave, so one that changed how later text is
    // written would show in the file.
    kinds.push_back(text({.x = 40, .y = 400, .size = 10, .text = u"after the barcodes"_qs, .scale = 4.16}));
    kinds.push_back(end(u"2"_qs));
    const Writers barcodes = sequence(kinds);

    struct Case {
        QString name;
        QString make;
        Change change;
        Writers writers;
    };
    std::vector<Case> cases;
    for (const Language& language : languages) {
        const QString key = QString::fromLatin1(language.key);
        // Holds the key and the language by reference, so it is good only within this turn of the
        // loop; the case it adds has copies.
        const auto add = [&](const char* name, Change change, Writers writers) {
            cases.push_back(
                {key + u'-' + QString::fromLatin1(name), language.make, std::move(change), std::move(writers)});
        };
        add("start-gap", sensing("Gap", "Edge sensing"), start());
        add("start-plain-paper", sensing("Plain Paper", "Edge sensing"), start());
        add("start-mark", sensing("Mark", "Edge sensing"), start());
        // Differs from start-gap in DMsens alone, so the two files side by side show what a
        // language makes of that setting.
        add("start-continuous-paper", sensing("Gap", "Continuous paper"), start());
        add("start-options", options, start());
        add("text", {}, texts);
        add("barcodes", at203, barcodes);
        add("end-copies-0", {}, end(u"0"_qs));
        add("end-copies-1", {}, end(u"1"_qs));
        add("end-copies-3", {}, end(u"3"_qs));
        add("end-copies-not-a-number", {}, end(u"three"_qs));
        // IPL has none (refused: see TestLabelsThatNoLanguageHasAreRefused).
        if (const platform::Result<QByteArrayList> label = thermal::testLabel(language.make)) {
            // The label is finished commands, so the writer replays them and leaves the state
            // alone. The list is copied into the closure because the result ends with this if,
            // while the case runs later.
            cases.push_back({key + u"-test-label"_qs,
                             language.make,
                             {},
                             [commands = label.value()](thermal::LabelState&, thermal::CommandWriter& out) {
                                 for (const QByteArray& command : commands) out.write(command);
                             }});
        }
    }
    // These go through the language's picture command and not straight to rasterRows(), so the way
    // from the state to the writer is covered too.
    for (const int width : {7, 8, 9, 404, 608, 911}) {
        cases.push_back({u"ez-raster-"_qs + QString::number(width), kEz, sensing("Mark", "Edge sensing"),
                         [width](thermal::LabelState& state, thermal::CommandWriter& out) {
                             // The closure holds only the width; the picture is drawn when the
                             // case runs.
                             state.language.picture(state, {.label = knownPicture(width)}, out);
                         }});
    }
    // Wraps a finished command list as writers, so that it takes the same way through run() and
    // the golden comparison as the other cases.
    const auto fixed = [](QByteArrayList commands) -> Writers {
        return [commands](thermal::LabelState&, thermal::CommandWriter& out) {
            for (const QByteArray& command : commands) out.write(command);
        };
    };
    // The settings keep their first values here, where TestAndSampleLabels fills in its own.
    cases.push_back({u"ez-print-labels"_qs,
                     kEz,
                     {},
                     fixed(thermal::barcodeLabel({}, u"+J003A04102310020010"_qs, u"+$5916300Q"_qs, u"1"_qs))});
    // TestAndSampleLabels has no literal bytes for this sample, as it has for the two below; here
    // the golden file is its check.
    cases.push_back({u"dpl-sample-1"_qs, kDpl, {}, fixed(thermal::dplSampleOne())});
    cases.push_back({u"dpl-sample-2"_qs, kDpl, {}, fixed(thermal::dplSampleTwo())});
    cases.push_back({u"dpl-sample-header"_qs, kDpl, {}, fixed(thermal::dplSampleHeader())});

    for (const Case& row : cases) {
        SCOPED_TRACE(row.name.toStdString());
        // Joining drops the borders between writes, so a command split differently still passes
        // here and shows only in the tables of literal bytes.
        const QByteArray made = run(row.make, row.change, row.writers).join();
        EXPECT_EQ(made, golden(row.name, made));
    }
}

}  // namespace
}  // namespace ambrel::testing
