// The symbologies the two readers cannot read are compared with the bars that zint, an
// independent encoder, draws for the same data, both sides reduced to what the symbology fixes:
// narrow and wide elements, or the state of each bar.

#include "plugin/BarFont.h"
#include "plugin/BarcodeMethods.h"
#include "plugin/ExternalReaders.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ambrel::barcodes {
namespace {

using testing::zintRows;

enum class Reduction {
    NarrowWide,  // elements as narrow or wide, bars in capitals: "NwWn…"
    Modules,     // one character per module
    FourState,   // 1 tracker, 2 descender, 3 ascender, 4 full
    Postnet,     // F full, H half
};

QString trimSpaces(QString elements) {
    while (!elements.isEmpty() && elements.front().isLower()) elements.remove(0, 1);
    while (!elements.isEmpty() && elements.back().isLower()) elements.chop(1);
    return elements;
}

// Our bar line, through the width conversion.
QString reduceOurs(const QByteArray& barFont, Reduction reduction) {
    const QList<QByteArray> rows = barFont.split('\r');
    QString out;
    switch (reduction) {
        case Reduction::NarrowWide:
            for (char w : BarFont::createWidthString(rows[0])) {
                const int width = static_cast<signed char>(w);
                const bool bar = width > 0;
                const bool wide = std::abs(width) > 2;
                out.append(bar ? (wide ? u'W' : u'N') : (wide ? u'w' : u'n'));
            }
            return trimSpaces(out);
        case Reduction::Modules:
            for (char w : BarFont::createWidthString(rows[0])) {
                const int width = static_cast<signed char>(w);
                out.append(QString(std::abs(width), width > 0 ? u'1' : u'0'));
            }
            while (out.startsWith(u'0')) out.remove(0, 1);
            while (out.endsWith(u'0')) out.chop(1);
            return out;
        case Reduction::FourState:
            // Three rows after a 15-unit quiet zone: a bar part is 140 and 129, none 129 and 129.
            for (qsizetype i = 3; i + 1 < rows[1].size(); i += 2) {
                const bool top = rows[0][i] == char(140);
                const bool bottom = rows[2][i] == char(140);
                out.append(QChar(u'1' + (top ? 2 : 0) + (bottom ? 1 : 0)));
            }
            return out;
        case Reduction::Postnet:
            for (char c : rows[0]) out.append(c == '|' ? u'F' : u'H');
            return out;
    }
    return out;
}

QString reduceZint(const QStringList& rows, Reduction reduction) {
    QString out;
    switch (reduction) {
        case Reduction::NarrowWide: {
            const QString& row = rows.first();
            for (qsizetype i = 0; i < row.size();) {
                qsizetype end = i;
                while (end < row.size() && row[end] == row[i]) ++end;
                const bool bar = row[i] == u'1';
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
                if (rows[1][i] != u'1') continue;
                const bool top = rows[0][i] == u'1';
                const bool bottom = rows[2][i] == u'1';
                out.append(QChar(u'1' + (top ? 2 : 0) + (bottom ? 1 : 0)));
            }
            return out;
        case Reduction::Postnet:
            for (qsizetype i = 0; i < rows[1].size(); ++i) {
                if (rows[1][i] == u'1') out.append(rows[0][i] == u'1' ? u'F' : u'H');
            }
            return out;
    }
    return out;
}

TEST(ZintComparison, BarsMatchZintsForTheSameData) {
    struct Row {
        const char* name;
        Symbology symbology;
        QByteArray data;
        const char* zintSymbology;
        QByteArray zintData;
        Reduction reduction;
    };
    const Row rows[] = {
        {"Plessey 0", Symbology::Plessey, "0", "PLESSEY", "0", Reduction::NarrowWide},
        {"Plessey letters", Symbology::Plessey, "12AB", "PLESSEY", "12AB", Reduction::NarrowWide},
        {"Plessey every digit", Symbology::Plessey, "0123456789ABCDEF", "PLESSEY", "0123456789ABCDEF",
         Reduction::NarrowWide},
        {"Royal Mail", Symbology::RoyalMail, "SN34RD1A", "RM4SCC", "SN34RD1A", Reduction::FourState},
        {"Royal Mail in small letters", Symbology::RoyalMail, "ec1a1bb", "RM4SCC", "EC1A1BB", Reduction::FourState},
        {"Royal Mail every character", Symbology::RoyalMail, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", "RM4SCC",
         "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", Reduction::FourState},
        {"KIX", Symbology::Kix, "2500GG30250", "KIX", "2500GG30250", Reduction::FourState},
        {"Postnet", Symbology::Postnet, "12345", "POSTNET", "12345", Reduction::Postnet},
        {"Postnet nine digits", Symbology::Postnet, "555551237", "POSTNET", "555551237", Reduction::Postnet},
        // Both check characters of Code 93, with weights that start again after 20 and 15.
        {"Code 93", Symbology::Code93, "ABCDEFGHIJKLMNOPQRSTUVWXY", "CODE93", "ABCDEFGHIJKLMNOPQRSTUVWXY",
         Reduction::Modules},
        {"Code 93 slash", Symbology::Code93, "A/B-9", "CODE93", "A/B-9", Reduction::Modules},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const QStringList zint = zintRows(QString::fromLatin1(row.zintSymbology), row.zintData, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_FALSE(zint.isEmpty());
        const QByteArray ours = BarcodeMethods::barcode(row.symbology, row.data, 100, 26, 0, 0);
        const QString reduced = reduceOurs(ours, row.reduction);
        EXPECT_GE(reduced.size(), 20);
        EXPECT_EQ(reduced.toStdString(), reduceZint(zint, row.reduction).toStdString());
    }
}

}  // namespace
}  // namespace ambrel::barcodes
