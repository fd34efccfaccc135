#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Element lines as the designer reads and writes them: fields separated by "|", counted from 1,
// each after the first a key, "=" and a value (LayoutLine reads them).
namespace ambrel::designer {

// The elements the designer selects (text and barcode lines) and adds (those and rules).
enum class ElementType { Text, Barcode, Line };

// Fields by position.
namespace field {
inline constexpr int X = 2, Y = 3, W = 4, H = 5, Data = 6;
inline constexpr int Font = 7, Size = 8, Style = 9, TextAlign = 10;       // text lines
inline constexpr int Type = 7, Width = 8, BarcodeAlign = 9, Humans = 11;  // barcode lines; W is the scale in %
}  // namespace field

// The most fields an element line has (a barcode line ends with an empty twelfth). A line with more
// holds a "|" inside a value: its fields after that stand at the wrong places, so nothing is
// written into it.
inline constexpr int kMostFields = 12;

// The type of a line that the designer selects: its first field is "<Text" or "<Barcode".
std::optional<ElementType> elementType(QStringView line);

// The line that the palette adds for a new element of the type.
QString newElementLine(ElementType type);

// Whether a field's text can stand in a line: the format has no escape for "|" or a line break.
bool fitsField(QStringView text);

// The canvas draws at 72 pixels an inch: millimetres to whole pixels (the program's one conversion
// to whole numbers), and pixels back to millimetres.
int pixels(double millimetres);
double millimetres(int pixels);

// A computed number as layouts carry it: plain decimal notation, six significant digits, whole
// values without a point ("95", "2.5", "18.5611"); the engine reads every form it writes.
QString numberText(double value);

}  // namespace ambrel::designer
