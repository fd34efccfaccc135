#pragma once

#include "labels/DataTemplate.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

namespace ambrel::parselabels {

class LayoutLine;

// Where a text or barcode stands across its box.
enum class Alignment { Left, Centre, Right };

// A text element's fields, font and measures, the same for every label of a job.
struct TextSetup {
    int width = 0;  // device pixels
    int height = 0;
    double points = 0;  // the size field
    int textSize = 0;   // pixels
    Alignment alignment = Alignment::Left;
    QFont font;
    QFontMetrics metrics;
    int lineSpacing = 0;
    // The advances of the characters below U+0250 that the job measured, -1 for the others.
    std::vector<int> advances;
};

// A barcode element's fields, the same for every label of a job.
struct BarcodeSetup {
    int scaledSize = 0;  // module width per cent times the device scale
    int textSize = 0;    // pixels
    int plainSize = 0;   // module width per cent
    int barHeight = 0;
    int boxWidth = 0;  // device pixels
    QString symbology;
    Alignment alignment = Alignment::Left;
    QString humans;  // the readable-text field
};

// What an element line gives every label of a job alike, worked out for the first label that
// draws it.
struct ElementSetup {
    QString line;  // the element line, and the device scale, it was worked out for
    double scale = 1;
    std::optional<TemplateParts> data;  // field 6
    std::optional<TextSetup> text;
    std::optional<BarcodeSetup> barcode;
};

// The setups of a job's element lines.
class ElementSetups {
public:
    // The setup of the element line (its fields and its text) at the device scale, empty when
    // first asked for, and again when the line in that place or the scale is another.
    ElementSetup& of(const LayoutLine& fields, const QString& line, double scale);

private:
    std::unordered_map<const LayoutLine*, ElementSetup> setups_;
};

}  // namespace ambrel::parselabels
