#include "plugin/BarFont.h"

#include <cstring>
#include <initializer_list>

namespace ambrel::barcodes {

namespace {

struct WidthRow {
    int width;
    std::initializer_list<int> characters;
};

// Bars positive, spaces negative.
constexpr std::array<signed char, 256> makeWidthTable() {
    const WidthRow rows[] = {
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
    std::array<signed char, 256> table{};
    for (const WidthRow& row : rows) {
        for (int character : row.characters)
            table[static_cast<std::size_t>(character)] = static_cast<signed char>(row.width);
    }
    return table;
}

// The width bytes: 1 to 5 for bars, 255 to 251 for spaces, 111 for anything else.
constexpr std::array<char, 256> makeWidthBytes() {
    const std::array<signed char, 256> widths = makeWidthTable();
    std::array<char, 256> bytes{};
    for (std::size_t i = 0; i < 256; ++i) {
        const int w = widths[i];
        bytes[i] = w == 0 ? BarFont::kNoWidth : static_cast<char>(w > 0 ? w : 256 + w);
    }
    return bytes;
}

constexpr std::array<char, 256> kWidthBytes = makeWidthBytes();

}  // namespace

const std::array<signed char, 256> BarFont::kWidths = makeWidthTable();

QByteArray BarFont::createWidthString(const QByteArray& barFont) {
    const char* in = barFont.constData();
    const auto* zero = static_cast<const char*>(std::memchr(in, 0, std::size_t(barFont.size())));
    const qsizetype size = zero == nullptr ? barFont.size() : zero - in;
    if (size == 0) return {};
    const auto* cr = static_cast<const char*>(std::memchr(in, kCr, std::size_t(size)));
    const qsizetype line = cr == nullptr ? size : cr - in;
    // The bar line through the table, the rows after it copied.
    QByteArray result(size, Qt::Uninitialized);
    char* out = result.data();
    const auto widthOf = [in](qsizetype i) { return kWidthBytes[static_cast<unsigned char>(in[i])]; };
    qsizetype i = 0;
    // Four reads before four writes: a write could land on the input for all the compiler knows,
    // so one byte at a time would wait for each write before the next read.
    for (; i + 4 <= line; i += 4) {
        const char a = widthOf(i), b = widthOf(i + 1), c = widthOf(i + 2), d = widthOf(i + 3);
        out[i] = a;
        out[i + 1] = b;
        out[i + 2] = c;
        out[i + 3] = d;
    }
    for (; i < line; ++i) out[i] = widthOf(i);
    std::memcpy(out + line, in + line, std::size_t(size - line));
    return result;
}

}  // namespace ambrel::barcodes
