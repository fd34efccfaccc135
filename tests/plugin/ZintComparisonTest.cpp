// The symbols are compared with the bars that zint, an independent encoder, draws for the same
// data, both sides reduced to what the symbology fixes: modules, narrow and wide elements, or the
// state of each bar.

#include "plugin/BarFont.h"
#include "plugin/ExternalReaders.h"
#include "plugin/SymbolLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ambrel::barcodes {
namespace {

using testing::zintRows;

// What is kept of a symbol so that the two encoders can be compared although their element widths
// differ. Each row of the table names one, and both reduce functions must turn the same symbol
// into the same string.
enum class Reduction {
    NarrowWide,  // elements as narrow or wide, bars in capitals: "NwWn…"
    Modules,     // one character per module
    FourState,   // 1 tracker, 2 descender, 3 ascender, 4 full
    Postnet,     // F full, H half
};

// Spaces are the lower-case letters, so this cuts quiet zones and trailing gaps and keeps the part
// from the first bar to the last: nNwNn becomes NwN. A string without bars becomes empty.
QString trimSpaces(QString elements) {
    while (!elements.isEmpty() && elements.front().isLower()) elements.remove(0, 1);
    while (!elements.isEmpty() && elements.back().isLower()) elements.chop(1);
    return elements;
}

// Our bar line, through the width conversion.
QString reduceOurs(const QByteArray& barFont, Reduction reduction) {
    // Carriage returns separate the rows of one symbol. Only the four-state case reads beyond the
    // first; it needs three, for the upper part, the tracker and the lower part.
    const QList<QByteArray> rows = barFont.split('\r');
    QString out;
    switch (reduction) {
        case Reduction::NarrowWide:
            for (char w : BarFont::createWidthString(rows[0])) {
                // Whether a plain char is signed depends on the platform; the cast makes spaces
                // negative everywhere, which the sign test below relies on.
                const int width = static_cast<signed char>(w);
                const bool bar = width > 0;
                // Widths of 1 and 2 units count as narrow, 3 and more as wide, so 2, -5, 2 becomes
                // NwN.
                const bool wide = std::abs(width) > 2;
                out.append(bar ? (wide ? u'W' : u'N') : (wide ? u'w' : u'n'));
            }
            return trimSpaces(out);
        case Reduction::Modules:
            for (char w : BarFont::createWidthString(rows[0])) {
                const int width = static_cast<signed char>(w);
                // Writes one character for each unit, so a bar of 3 and a space of 2 become 11100.
                out.append(QString(std::abs(width), width > 0 ? u'1' : u'0'));
            }
            while (out.startsWith(u'0')) out.remove(0, 1);
            while (out.endsWith(u'0')) out.chop(1);
            return out;
        case Reduction::FourState:
            // Three rows after a 15-unit quiet zone: a bar part is 140 and 129, none 129 and 129.
            for (qsizetype i = 3; i + 1 < rows[1].size(); i += 2) {
                // Bars stand in every second column from column 3 on; the step of two passes over
                // the gaps between them.
                const bool top = rows[0][i] == char(140);
                const bool bottom = rows[2][i] == char(140);
                // The upper part adds 2 and the lower part 1 to the digit 1: neither gives 1,
                // lower only 2, upper only 3, both 4.
                out.append(QChar(u'1' + (top ? 2 : 0) + (bottom ? 1 : 0)));
            }
            return out;
        case Reduction::Postnet:
            // Postnet bars differ in height, which widths cannot show, so the characters
            // themselves are read. Anything but the upright stroke counts as a half bar.
            for (char c : rows[0]) out.append(c == '|' ? u'F' : u'H');
            return out;
    }
    return out;
}

// Does the same for zint's rows, strings in which 1 is a dark module. It has to produce the same
// letters as reduceOurs, so a change to the output of one function needs the same change in the
// other.
QString reduceZint(const QStringList& rows, Reduction reduction) {
    QString out;
    switch (reduction) {
        case Reduction::NarrowWide: {
            const QString& row = rows.first();
            // Takes one run of equal modules per turn; the loop has no step of its own because i
            // jumps to the end of the run. 1101 gives a wide bar, a narrow space and a narrow bar:
            // WnN.
            for (qsizetype i = 0; i < row.size();) {
                qsizetype end = i;
                while (end < row.size() && row[end] == row[i]) ++end;
                const bool bar = row[i] == u'1';
                // One module is narrow and two or more are wide; in our own lines the limit lies
                // above 2 units instead.
                const bool wide = end - i > 1;
                out.append(bar ? (wide ? u'W' : u'N') : (wide ? u'w' : u'n'));
                i = end;
            }
            return trimSpaces(out);
        }
        case Reduction::Modules:
            out = rows.first();
            while (out.startsWith(u'0')) out.remove(0, 1);
            while (out.endsWith(u'0')) out.chop(1);
            return out;
        case Reduction::FourState:
            for (qsizetype i = 0; i < rows[1].size(); ++i) {
                // The middle row is dark wherever a bar stands, whatever its state, so it finds
                // the bars; the outer rows then tell how far each one reaches.
                if (rows[1][i] != u'1') continue;
                const bool top = rows[0][i] == u'1';
                const bool bottom = rows[2][i] == u'1';
                out.append(QChar(u'1' + (top ? 2 : 0) + (bottom ? 1 : 0)));
            }
            return out;
        case Reduction::Postnet:
            for (qsizetype i = 0; i < rows[1].size(); ++i) {
                // The lower row finds the bars here, and the upper row is dark only for the full
                // ones.
                if (rows[1][i] == u'1') out.append(rows[0][i] == u'1' ? u'F' : u'H');
            }
            return out;
    }
    return out;
}

TEST(ZintComparison, BarsMatchZintsForTheSameData) {
    struct Row {
        const char* name;
        int code;  // the barcode library's symbology number
        SymbolOptions options;
        QByteArray data;
        const char* zintSymbology;
        // Differs from data where the library changes its input before encoding. The UPC-A number
        // 01200000345 loses its zeros and becomes 12, 345 and 0, so zint gets 0123450; ABC-1234567
        // is cut to ABC-123; 15400141288760 goes to zint without its given check digit.
        QByteArray zintData;
        Reduction reduction;
        // An extra argument for rows where zint's plain form differs from the library's, as with
        // the check character of Code 39.
        const char* zintOption = nullptr;  // "--vers=1"
    };
    using R = Reduction;
    const Row rows[] = {
        {"Plessey 0", 20, {}, "0", "PLESSEY", "0", R::NarrowWide},
        {"Plessey letters", 20, {}, "12AB", "PLESSEY", "12AB", R::NarrowWide},
        {"Plessey every digit", 20, {}, "0123456789ABCDEF", "PLESSEY", "0123456789ABCDEF", R::NarrowWide},
        {"Royal Mail", 30, {}, "SN34RD1A", "RM4SCC", "SN34RD1A", R::FourState},
        {"Royal Mail in small letters", 30, {}, "ec1a1bb", "RM4SCC", "EC1A1BB", R::FourState},
        {"Royal Mail every character",
         30,
         {},
         "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",
         "RM4SCC",
         "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",
         R::FourState},
        {"KIX", 30, {.variation = 1}, "2500GG30250", "KIX", "2500GG30250", R::FourState},
        {"Postnet", 31, {}, "12345", "POSTNET", "12345", R::Postnet},
        {"Postnet nine digits", 31, {}, "555551237", "POSTNET", "555551237", R::Postnet},
        // Both check characters of Code 93, with weights that start again after 20 and 15.
        {"Code 93", 28, {}, "ABCDEFGHIJKLMNOPQRSTUVWXY", "CODE93", "ABCDEFGHIJKLMNOPQRSTUVWXY", R::Modules},
        {"Code 93 slash", 28, {}, "A/B-9", "CODE93", "A/B-9", R::Modules},
        // UPC-E from its six digits and from the UPC-A number it suppresses (each zero rule).
        {"UPC-E", 11, {}, "123456", "UPCE", "0123456", R::Modules},
        {"UPC-E from UPC-A, rule 0-2", 11, {}, "01200000345", "UPCE", "0123450", R::Modules},
        {"UPC-E from UPC-A, rule 3", 11, {}, "03450000012", "UPCE", "0345123", R::Modules},
        {"UPC-E from UPC-A, rule 4", 11, {}, "01234000005", "UPCE", "0123454", R::Modules},
        {"UPC-E from UPC-A, rule 5-9", 11, {}, "012345000078", "UPCE", "0123457", R::Modules},
        {"EAN-13 with two-digit add-on", 0, {.addOn = "12"}, "501234567890", "EANX", "501234567890+12", R::Modules},
        {"EAN-13 with five-digit add-on",
         0,
         {.addOn = "86104"},
         "978030640615",
         "EANX",
         "978030640615+86104",
         R::Modules},
        {"UPC-A with five-digit add-on",
         10,
         {.addOn = "12345"},
         "03600029145",
         "UPCA",
         "03600029145+12345",
         R::Modules},
        {"UPC-E with two-digit add-on", 11, {.addOn = "99"}, "123456", "UPCE", "0123456+99", R::Modules},
        {"ISSN with issue add-on", 2, {.addOn = "03"}, "0317847", "EANX", "977031784700+03", R::Modules},
        {"ITF-14", 14, {}, "1540014128876", "ITF14", "1540014128876", R::NarrowWide},
        {"ITF-14 replaces a given check digit", 14, {}, "15400141288760", "ITF14", "1540014128876", R::NarrowWide},
        // zint puts the check digit at the end of an odd count of digits, as ITF does.
        {"ITF-16", 23, {}, "123456789012345", "C25INTER", "123456789012345", R::NarrowWide, "--vers=1"},
        {"ITF-6", 24, {}, "12345", "C25INTER", "12345", R::NarrowWide, "--vers=1"},
        {"Code 39 with modulo 43", 6, {}, "CODE 39", "CODE39", "CODE 39", R::NarrowWide, "--vers=1"},
        {"Code 39 cut to 7, with modulo 43",
         6,
         {.variation = 7},
         "ABC-1234567",
         "CODE39",
         "ABC-123",
         R::NarrowWide,
         "--vers=1"},
        {"Code 32", 6, {.variation = 3}, "01234567", "CODE32", "01234567", R::NarrowWide},
        {"Code 32 of a number with a given check digit",
         6,
         {.variation = 3},
         "123456780",
         "CODE32",
         "12345678",
         R::NarrowWide},
        {"PZN", 6, {.variation = 4}, "1234567", "PZN", "1234567", R::NarrowWide},
        {"HIBC Code 39", 6, {.variation = 5}, "A123BJC5D6E71", "HIBC_39", "A123BJC5D6E71", R::NarrowWide},
        {"MSI with one check digit", 35, {}, "1234567", "MSI_PLESSEY", "1234567", R::NarrowWide, "--vers=1"},
        {"MSI with two check digits",
         35,
         {.variation = 1},
         "1234567",
         "MSI_PLESSEY",
         "1234567",
         R::NarrowWide,
         "--vers=2"},
        {"MSI without check", 35, {.check = false}, "80523", "MSI_PLESSEY", "80523", R::NarrowWide},
        {"Code 11", 19, {}, "123-4567890", "CODE11", "123-4567890", R::NarrowWide, "--vers=2"},
        {"industrial 2 of 5", 21, {}, "1234567890", "C25IND", "1234567890", R::NarrowWide},
        {"2 of 5 with the short start", 21, {.variation = 1}, "1234567890", "C25IATA", "1234567890", R::NarrowWide},
        {"matrix 2 of 5", 21, {.variation = 2}, "1234567890", "C25STANDARD", "1234567890", R::NarrowWide},
        {"Telepen", 36, {}, "Ambrel 42!", "TELEPEN", "Ambrel 42!", R::Modules},
        {"Telepen control characters", 36, {}, "A\tz~", "TELEPEN", "A\tz~", R::Modules, "--esc"},
        {"Telepen numeric", 36, {.variation = 1}, "1234567890", "TELEPEN_NUM", "1234567890", R::Modules},
        {"Telepen numeric with X", 36, {.variation = 1}, "12345X", "TELEPEN_NUM", "12345X", R::Modules},
        {"pharmacode", 17, {}, "1234", "PHARMA", "1234", R::Modules},
        {"pharmacode, smallest", 17, {}, "3", "PHARMA", "3", R::Modules},
        {"pharmacode, largest", 17, {}, "131070", "PHARMA", "131070", R::Modules},
        {"FIM A", 32, {}, "A", "FIM", "A", R::Modules},
        {"FIM B", 32, {}, "B", "FIM", "B", R::Modules},
        {"FIM C", 32, {}, "C", "FIM", "C", R::Modules},
        {"FIM D", 32, {}, "D", "FIM", "D", R::Modules},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        // Without an option the list must stay empty, since an empty string in it would be an
        // argument of its own.
        const QStringList arguments =
            row.zintOption == nullptr ? QStringList() : QStringList{QString::fromLatin1(row.zintOption)};
        const QStringList zint = zintRows(QString::fromLatin1(row.zintSymbology), row.zintData, &error, arguments);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // The reductions index into the rows, so an empty answer has to stop the test here.
        ASSERT_FALSE(zint.isEmpty());
        SymbolOptions options = row.options;
        // Only bars are compared, so the text is switched off, also for rows that set other
        // options.
        options.human = false;
        const QByteArray ours = SymbolLibrary::encode(row.code, row.data, options);
        const QString reduced = reduceOurs(ours, row.reduction);
        // Two empty strings would be equal; the least length keeps a symbol that was not drawn
        // from passing as a match.
        EXPECT_GE(reduced.size(), 3);
        EXPECT_EQ(reduced.toStdString(), reduceZint(zint, row.reduction).toStdString());
    }
}

}  // namespace
}  // namespace ambrel::barcodes
