#include "labels/Barcodes.h"

#include "labels/BarFontText.h"
#include "labels/Coordinates.h"
#include "labels/TextDrawing.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "plugin/binding/Labelcodes.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QRect>

#include <map>
#include <optional>

namespace ambrel::barcodes {

namespace {

// How a symbology shows its human-readable text.
enum class Readable {
    BarFont,    // digits in the bar font, with the long guard bars
    Plain,      // the data in Arial
    Separated,  // the data in Arial, the encoder's "?" between its characters removed
    Gs1,        // the data in Arial, application identifiers in brackets
};

struct SymbologyRow {
    QStringView name;
    QByteArray (*encode)(const QByteArray&, int, int, int, int);
    Readable readable;
};

constexpr SymbologyRow kSymbologies[] = {
    {u"UPCa", &labelcodes::Barcode_UPCa, Readable::BarFont},
    {u"EAN 13", &labelcodes::Barcode_EAN13, Readable::BarFont},
    {u"EAN 8", &labelcodes::Barcode_EAN8, Readable::BarFont},
    {u"ISBN", &labelcodes::Barcode_ISBN, Readable::BarFont},
    {u"ISSN", &labelcodes::Barcode_ISSN, Readable::BarFont},
    {u"ISMN", &labelcodes::Barcode_ISMN, Readable::BarFont},
    {u"Code 39", &labelcodes::Barcode_Code39, Readable::Plain},
    {u"Code 128", &labelcodes::Barcode_Code128, Readable::Plain},
    {u"ITF", &labelcodes::Barcode_ITF, Readable::Separated},
    {u"ITF NC", &labelcodes::Barcode_ITFNoCheck, Readable::Separated},
    {u"EAN 128", &labelcodes::Barcode_EAN128, Readable::Gs1},
};

const SymbologyRow* rowOf(const QString& symbology) {
    for (const SymbologyRow& row : kSymbologies) {
        // Names of another length never match: the comparison goes character by character.
        if (row.name.size() == symbology.size() && platform::sameText(row.name, symbology)) return &row;
    }
    return nullptr;
}

// A name that matches no row draws as the bar-font group.
Readable readableOf(const QString& symbology) {
    const SymbologyRow* row = rowOf(symbology);
    return row == nullptr ? Readable::BarFont : row->readable;
}

// Fills the rectangles in the pen's colour, exactly their size, with one change of drawing state.
void fillAll(QPainter& g, const QList<QRect>& rectangles) {
    if (rectangles.isEmpty()) return;
    const QPen pen = g.pen();
    const QBrush brush = g.brush();
    g.setPen(Qt::NoPen);
    g.setBrush(pen.color());
    g.drawRects(rectangles.constData(), int(rectangles.size()));
    g.setBrush(brush);
    g.setPen(pen);
}

// The font of the readable text in pixels, and its measures: made once for each size, as every
// symbol of a job asks for the same.
struct ReadableFont {
    QFont font;
    QFontMetrics metrics;
};

const ReadableFont& readableFont(int pixels) {
    static std::map<int, ReadableFont> made;
    if (const auto found = made.find(pixels); found != made.end()) return found->second;
    QFont arial(QStringLiteral("Arial"));
    if (pixels > 0) arial.setPixelSize(pixels);
    if (made.size() > 64) made.clear();
    return made.emplace(pixels, ReadableFont{.font = arial, .metrics = QFontMetrics(arial)}).first->second;
}

QByteArray firstLine(const QByteArray& widths) {
    const qsizetype cr = widths.indexOf('\r');
    return cr < 0 ? widths : widths.left(cr);
}

}  // namespace

QByteArray makecode(const QString& symbology, const QString& code, int size, int height, int bwrs, int hu, int) {
    const SymbologyRow* row = rowOf(symbology);
    if (row == nullptr) return {};
    return row->encode(code.toLatin1(), size, height, bwrs, hu);
}

int moduleWidth(int size, parselabels::ThermalOutput device) {
    const double perModule = device == parselabels::ThermalOutput::Normal ? 2 : 4;
    return platform::wholeNumber(size / 100.0 * perModule);
}

int measurecode(const Symbol& symbol) {
    const qint64 module = moduleWidth(symbol.size, symbol.device);
    qint64 width = 0;
    for (char c : firstLine(symbol.widths))
        width += module * (BarFontText::barModules(c) + BarFontText::spaceModules(c));
    return parselabels::heldCoordinate(width);
}

QString btrim(const QString& text) {
    QString trimmed;
    trimmed.reserve(text.size());
    for (QChar c : text) {
        if (c == u';' || c == u':' || c == QChar(0x80)) continue;
        trimmed.append(c == u'<' ? u'>' : c == u'>' ? u'<' : c);
    }
    return trimmed;
}

QString plainReadableText(const QString& symbology, const QByteArray& lastLine) {
    QString text = btrim(QString::fromLatin1(lastLine));
    switch (readableOf(symbology)) {
        case Readable::Separated:
            text.remove(u'?');
            break;
        case Readable::Gs1:
            text.remove(QChar(0x86));
            text.remove(QChar(0xDC));
            text.replace(u'<', u'(');
            text.replace(u'>', u')');
            break;
        default:
            break;
    }
    return text;
}

int drawcode(QPainter& g, const Symbol& symbol) {
    using parselabels::heldCoordinate;
    // Positions in 64 bits: a layout may place or size the symbol beyond the last coordinate.
    const int t = symbol.textSize;
    const qint64 bottom = qint64(symbol.y) + platform::wholeNumber(symbol.height * 2.8346);
    const QList<QByteArray> lines = symbol.widths.split('\r');
    const qsizetype n = lines.size();
    const int module = moduleWidth(symbol.size, symbol.device);
    labelcodes::SetFract_Enable(1);

    const qint64 barHeight = bottom - t - symbol.y;
    QList<QRect> bars;
    bars.reserve(lines.first().size());
    qint64 cursor = symbol.x;
    for (char c : lines.first()) {
        if (const int bar = BarFontText::barModules(c); bar > 0) {
            if (barHeight > 0 && module > 0)
                bars.append(parselabels::heldRect(cursor, symbol.y, qint64(module) * bar, barHeight));
            cursor += qint64(module) * bar;
        } else {
            cursor += qint64(module) * BarFontText::spaceModules(c);
        }
    }
    const qint64 barWidth = cursor - symbol.x;

    if (symbol.readable && n >= 2) {
        const Readable readable = readableOf(symbol.symbology);
        QString text;
        qint64 textWidth = 0;
        std::optional<BarFontText> digits;
        if (readable == Readable::BarFont) {
            if (n >= 3) BarFontText(lines.at(n - 2), module, t).draw(g, symbol.x, bottom - t, symbol.y);
            digits.emplace(lines.at(n - 1), module, t);
            textWidth = digits->advance();
        } else {
            const ReadableFont& arial = readableFont(t);
            g.setFont(arial.font);
            text = plainReadableText(symbol.symbology, lines.at(n - 1));
            textWidth = arial.metrics.horizontalAdvance(text);
        }
        qint64 textX = symbol.x;
        if (symbol.align == 1) textX = qint64(symbol.x) + platform::wholeNumber(barWidth / 2.0 - textWidth / 2.0);
        if (symbol.align == 2) textX = symbol.x + barWidth - textWidth;
        if (digits) {
            digits->draw(g, textX, bottom, bottom - t);
        } else {
            parselabels::drawText(g, QPointF(heldCoordinate(textX), heldCoordinate(bottom)), text);
        }
    }
    // All bars in one fill, after the text: a printer or PDF page gets one drawing state for the
    // whole symbol, and changes from text to fills once less. Text and bars are of one colour, so
    // which comes first changes no pixel where they meet.
    fillAll(g, bars);
    labelcodes::SetFract_Enable(0);
    return heldCoordinate(barWidth);
}

}  // namespace ambrel::barcodes
