/*
 * Recognises and creates the text lines that describe layout elements, whose fields are parted by
 * bars, and converts between millimetres and pixels at 72 to the inch.
 */
#include "designer/ElementLines.h"

#include "platform/Numbers.h"
#include "platform/Text.h"

namespace ambrel::designer {

std::optional<ElementType> elementType(QStringView line) {
    // A line without a bar is taken whole as the tag. Line elements give nothing here, although
    // newElementLine can make them.
    const qsizetype bar = line.indexOf(u'|');
    const QStringView tag = bar < 0 ? line : line.left(bar);
    if (platform::sameText(tag, u"<Text")) return ElementType::Text;
    if (platform::sameText(tag, u"<Barcode")) return ElementType::Barcode;
    return std::nullopt;
}

QString newElementLine(ElementType type) {
    switch (type) {
        case ElementType::Barcode:
            return QStringLiteral(
                "<Barcode|X=0|Y=5|W=60|H=20|Data=\"501234567890\"|Type=Code 128|Width=76|Align=Centre|Item=10|"
                "Humans=1|");
        case ElementType::Text:
            return QStringLiteral(
                "<Text|X=0|Y=5|W=60|H=20|Data=\"Text\"|Font=Arial|Size=10|Style=|Align=Centre|Item=10");
        case ElementType::Line:
            return QStringLiteral("<Line|X=0|Y=18.5611|W=70|H=0|WW=2||||>");
    }
    return {};
}

// A bar would start a new field and a line break a new element line.
bool fitsField(QStringView text) { return !text.contains(u'|') && !text.contains(u'\r') && !text.contains(u'\n'); }

// Rounding loses a little: 60 mm is 170.08, so 170 pixels, which convert back to about 59.97 mm.
int pixels(double millimetres) { return platform::wholeNumber(millimetres * 72 / 25.4); }

double millimetres(int pixels) { return pixels * 25.4 / 72; }

QString numberText(double value) {
    // No "-0": a value that rounds to nothing is nothing.
    if (value == 0) return QStringLiteral("0");
    // Six significant digits: 59.97222 becomes "59.9722".
    return QString::number(value, 'g', 6);
}

}  // namespace ambrel::designer
