/*
 * Turns hexadecimal text into a Plessey symbol. encode() appends the two characters that crc()
 * computes, writes the start pattern, the characters' bits and the end pattern into one BarWriter,
 * and lets SymbolFrame stack that line to the wanted height. Both methods pass over what nibble()
 * rejects, so the check covers the same characters that become bars.
 */
#include "plugin/PlesseyEncoder.h"

#include "plugin/GlyphSet.h"
#include "plugin/SymbolFrame.h"

#include <vector>

namespace ambrel::barcodes {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

int nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A 0 bit is a narrow bar and a wide space, a 1 bit a wide bar and a narrow space.

void writeCharacter(BarWriter& line, const GlyphSet& glyphs, int value) {
    for (int bit = 0; bit < 4; ++bit) line.put(glyphs.renderBit((value >> bit) & 1));
}

}  // namespace

// Polynomial division over single bits: the data bits, followed by eight zeros, are reduced by the
// generator, and what remains in those eight places is the check. For "1" the remainder is
// 1,1,1,0,1,1,0,0, which read least significant bit first gives "73".
QByteArray PlesseyEncoder::crc(const QByteArray& data) {
    std::vector<unsigned char> bits;
    bits.reserve(std::size_t(data.size()) * 4 + 8);
    for (char c : data) {
        const int value = nibble(c);
        if (value < 0) continue;
        for (int bit = 0; bit < 4; ++bit) bits.push_back((value >> bit) & 1);
    }
    const std::size_t dataBits = bits.size();
    bits.resize(dataBits + 8, 0);
    constexpr unsigned char kGenerator[9] = {1, 1, 1, 1, 0, 1, 0, 0, 1};
    for (std::size_t i = 0; i < dataBits; ++i) {
        if (bits[i] == 0) continue;
        for (std::size_t j = 0; j < 9; ++j) bits[i + j] ^= kGenerator[j];
    }
    QByteArray check;
    for (std::size_t group = 0; group < 2; ++group) {
        int value = 0;
        for (int bit = 0; bit < 4; ++bit) value |= bits[dataBits + group * 4 + std::size_t(bit)] << bit;
        check.append(kHex[value]);
    }
    return check;
}

QByteArray PlesseyEncoder::encode(const QByteArray& data, const SymbolOptions& options) {
    const GlyphSet glyphs = GlyphSet::twoWidth(5);
    const QByteArray checked = data + crc(data);

    BarWriter line(checked.size() * 8 + 24);
    for (bool bit : {true, true, false, true}) line.put(glyphs.renderBit(bit));  // start
    for (char c : checked) {
        if (const int value = nibble(c); value >= 0) writeCharacter(line, glyphs, value);
    }
    // End: a wide bar and a wide space, a 0 bit, a narrow bar and space, then the bits 1, 1.
    line.put(glyphs.render("22"));
    line.put(glyphs.renderBit(false));
    line.put(glyphs.render("11"));
    line.put(glyphs.renderBit(true));
    line.put(glyphs.renderBit(true));

    // The text row shows the data as given, without the check characters.
    return SymbolFrame::withText(line, RowStep::Fine, options, data);
}

}  // namespace ambrel::barcodes
