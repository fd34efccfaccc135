#include "labels/Elements.h"

#include "labels/LabelServices.h"
#include "labels/TextDrawing.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace ambrel::parselabels {

namespace {

// How a text is fitted to its box width.
enum class Fit {
    Free,      // every line as long as it is
    Wrap,      // lines broken at the width
    Condense,  // every line kept within the width, squeezed when it is longer
};

const QString kMultiLine = QStringLiteral("\\M");

// A text element's font: its size in pixels, bold or not, never italic or underlined.
QFont fontOf(const QString& family, int pixelSize, bool bold) {
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    if (pixelSize > 0) font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}

QStringList linesOf(const QString& text) {
    if (!text.contains(u'\r') && !text.contains(u'\n')) return {text};
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

int widest(const QFontMetrics& metrics, const QStringList& lines) {
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

// The advance of a character below U+0250, measured once a job.
int advanceOf(TextSetup& setup, QChar c) {
    if (setup.advances.empty()) setup.advances.assign(0x250, -1);
    int& advance = setup.advances[c.unicode()];
    if (advance < 0) advance = setup.metrics.horizontalAdvance(c);
    return advance;
}

// Whether the line surely fits the width without laying it out to measure it (most labels' texts
// do): its characters' own advances leave a quarter of them to spare. Kerning and ligatures of the
// Latin scripts never widen a line that much; a line of another script, or with a tab, is measured.
bool surelyFits(TextSetup& setup, const QString& line, int width) {
    qint64 sum = 0;
    for (const QChar c : line) {
        if (c.unicode() < 0x20 || c.unicode() >= 0x250) return false;
        sum += advanceOf(setup, c);
    }
    return sum + sum / 4 + 2 <= width;
}

// One line spacing further down; false past the last coordinate, where no page reaches.
bool lineBelow(int& baseline, int spacing) {
    if (baseline > std::numeric_limits<int>::max() - spacing) return false;
    baseline += spacing;
    return true;
}

// Draws the text's lines, the first with its baseline at y, each following one line spacing below.
void drawLines(QPainter& g, TextSetup& setup, int x, int y, int width, const QString& text, Fit fit) {
    const QFont& font = setup.font;
    const QFontMetrics& metrics = setup.metrics;
    g.setFont(font);
    const int spacing = setup.lineSpacing;
    int baseline = y;
    for (const QString& line : linesOf(text)) {
        if (fit == Fit::Wrap && width > 0) {
            QTextLayout layout(line, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            bool more = true;
            for (QTextLine row = layout.createLine(); more && row.isValid(); row = layout.createLine()) {
                row.setLineWidth(width);
                drawTextLine(g, row, QPointF(x, double(baseline) - metrics.ascent()));
                more = lineBelow(baseline, spacing);
            }
            layout.endLayout();
            if (!more || (line.isEmpty() && !lineBelow(baseline, spacing))) return;
            continue;
        }
        // A box of no width (a line without its W field) leaves the text as long as it is.
        const bool measured = fit == Fit::Condense && width > 0 && !surelyFits(setup, line, width);
        const int advance = measured ? metrics.horizontalAdvance(line) : 0;
        if (advance > width) {
            g.save();
            g.translate(x, baseline);
            g.scale(double(width) / advance, 1.0);
            drawText(g, QPointF(0, 0), line);
            g.restore();
        } else {
            drawText(g, QPointF(x, baseline), line);
        }
        if (!lineBelow(baseline, spacing)) return;
    }
}

// The text element's fields and font, as every label of the job draws them.
TextSetup textSetup(const LayoutLine& line, const DeviceGeometry& geometry) {
    const QString& family = line.value(7);
    const QString& sizeText = line.value(8);
    QString style = line.value(9);
    QString align = line.value(10);
    // The line's last field ends with its ">"; the item field, when there is one, is not read here.
    if (line.value(11).isEmpty()) {
        if (!align.isEmpty()) {
            align.chop(1);
        } else if (!style.isEmpty()) {
            style.chop(1);
        }
    }
    const double points = platform::leadingNumber(sizeText);
    const int textSize = geometry.points(points);
    const QFont font = fontOf(family, textSize, platform::sameText(style, u"Bold"));
    const QFontMetrics metrics(font);
    Alignment alignment = Alignment::Left;
    if (platform::sameText(align, u"Centre")) alignment = Alignment::Centre;
    if (platform::sameText(align, u"Right")) alignment = Alignment::Right;
    return {.width = geometry.length(line.number(4)),
            .height = geometry.length(line.number(5)),
            .points = points,
            .textSize = textSize,
            .alignment = alignment,
            .font = font,
            .metrics = metrics,
            .lineSpacing = metrics.lineSpacing(),
            .advances = {}};
}

}  // namespace

QString replaceTextCodes(const PrintJob& job, QString text, BandResources& resources) {
    // Every code holds one of these.
    if (!text.contains(u'/') && !text.contains(u'#')) return text;
    // The codes tell capitals apart: "/r" is one line break and "/R" two.
    text.replace(QStringLiteral("/r/r"), QStringLiteral("/r"));
    text.replace(QStringLiteral("/r"), QStringLiteral("\r"));
    text.replace(QStringLiteral("/R"), QStringLiteral("\r\r"));
    text.replace(QStringLiteral("##"), QString::number(job.ipage));
    if (text.contains(QStringLiteral("//"))) text.replace(QStringLiteral("//"), resources.today());
    if (!job.globcount.isEmpty()) text.replace(QStringLiteral("/c"), job.globcount);
    if (job.gcalc > 0) {
        // Longer slot numbers first, so that "/v10" is slot 10 and not slot 1 followed by "0".
        for (int n = std::min(job.gcalc, kSlots - 1); n >= 0; --n) {
            const QString& total = job.globtotal[std::size_t(n)];
            if (!total.isEmpty()) text.replace(QStringLiteral("/v") + QString::number(n), total);
        }
    }
    return text;
}

void collect(PrintJob& job, const QString& text) {
    if (job.linenumitems < 0 || job.linenumitems >= kSlots) return;  // a row holds at most 101 texts
    job.itemtext[std::size_t(job.linenumitems++)] = text;
}

void renderText(const ElementCall& element) {
    PrintJob& job = *element.job;
    std::optional<TextSetup>& made = element.setup->text;
    if (!made) made = textSetup(*element.line, *element.geometry);
    TextSetup& setup = *made;
    const int w = setup.width;
    if (element.g != nullptr) {
        LabelServices::current().designer->hiliteselection(*element.g, element.x, element.y, w, setup.height,
                                                           element.lineNumber, int(element.band));
    }

    int x = element.x;
    const int baseline = platform::wholeNumber(double(element.y) + setup.textSize);
    const QString text = replaceTextCodes(job, element.data, *element.resources);
    if (collects(job.mode())) {
        collect(job, text);
        return;
    }

    const bool commands = job.commands();
    Fit fit = Fit::Condense;
    QString shown = text;
    if (setup.alignment != Alignment::Left) {
        const bool centre = setup.alignment == Alignment::Centre;
        const int s = widest(setup.metrics, linesOf(text));
        if (s <= w) x = platform::wholeNumber(x + (centre ? (w - s) / 2.0 : double(w - s)));
        fit = w < s ? Fit::Condense : Fit::Free;
    } else if (!commands && text.contains(kMultiLine)) {
        shown.remove(kMultiLine);
        fit = Fit::Wrap;
    }

    if (commands) {
        // An empty text (the header's title line has none) would be a command that prints nothing.
        if (ThermalSink* sink = job.settings.sink; sink != nullptr && job.pageInRange() && !text.isEmpty()) {
            sink->text({.x = x,
                        .y = baseline,
                        .size = platform::wholeNumber(setup.points),
                        .text = text,
                        .rotation = 0,
                        .scale = job.scaler});
        }
        return;
    }
    if (element.g != nullptr) drawLines(*element.g, setup, x, baseline, w, shown, fit);
}

}  // namespace ambrel::parselabels
