#include "plugin/BarFont.h"

#include <array>
#include <initializer_list>

namespace ambrel::barcodes {

namespace {

struct WidthRow {
    int width;
    std::initializer_list<int> characters;
};

// Bars positive, spaces negative.
constexpr WidthRow kRows[] = {
    {1, {20, 150, 184, 190, 214}},
    {2, {130, 196, 220, 227}},
    {3, {202, 232, 254}},
    {4, {208}},
    {5, {140}},
    {-1, {32, 41, 46, 59, 123, 125, 160}},
    {-2, {42, 43, 58, 124, 128, 161}},
    {-3, {44, 47, 61, 162}},
    {-4, {63, 163, 255}},
    {-5, {129}},
};

std::array<signed char, 256> makeTable() {
    std::array<signed char, 256> table{};
    for (const WidthRow& row : kRows) {
        for (int character : row.characters) table[static_cast<std::size_t>(character)] = static_cast<signed char>(row.width);
    }
    return table;
}

const std::array<signed char, 256>& table() {
    static const std::array<signed char, 256> widths = makeTable();
    return widths;
}

}  // namespace

int BarFont::width(char character) { return table()[static_cast<unsigned char>(character)]; }

QByteArray BarFont::createWidthString(const QByteArray& barFont) {
    const qsizetype zero = barFont.indexOf('\0');
    QByteArray result = zero < 0 ? barFont : barFont.left(zero);
    char* bytes = result.data();
    for (qsizetype i = 0; i < result.size() && bytes[i] != kCr; ++i) {
        const int w = width(bytes[i]);
        bytes[i] = w == 0 ? kNoWidth : static_cast<char>(w > 0 ? w : 256 + w);
    }
    return result;
}

}  // namespace ambrel::barcodes
