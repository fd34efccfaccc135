/*
 * Converts a byte string from one single-byte character set to another by table lookup, one byte
 * out for each byte in, so the length never changes.
 */
#include "plugin/CharacterSets.h"

#include <array>

namespace ambrel::barcodes {

namespace {

// Mac Roman 128 to 255 by the Unicode mappings of both sets.
constexpr std::array<unsigned char, 128> kWindows1252 = {
    196, 197, 199, 201, 209, 214, 220, 225, 224, 226, 228, 227, 229, 231, 233, 232, 234, 235, 237, 236, 238, 239,
    241, 243, 242, 244, 246, 245, 250, 249, 251, 252, 134, 176, 162, 163, 167, 149, 182, 223, 174, 169, 153, 180,
    168, 63,  198, 216, 63,  177, 63,  63,  165, 181, 63,  63,  63,  63,  63,  170, 186, 63,  230, 248, 191, 161,
    172, 63,  131, 63,  63,  171, 187, 133, 160, 192, 195, 213, 140, 156, 150, 151, 147, 148, 145, 146, 247, 63,
    255, 159, 63,  128, 139, 155, 63,  63,  135, 183, 130, 132, 137, 194, 202, 193, 203, 200, 205, 206, 207, 204,
    211, 212, 63,  210, 218, 219, 217, 63,  136, 152, 175, 63,  63,  63,  184, 63,  63,  63,
};

}  // namespace

// Works on a copy; the caller's bytes stay as they were.
QByteArray CharacterSets::macRomanToWindows1252(const QByteArray& bytes) {
    QByteArray out = bytes;
    for (char& c : out) {
        // A plain char may be signed, so the byte is made unsigned before the comparison and the
        // index: 128 takes entry 0 and becomes 196.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 128) c = static_cast<char>(kWindows1252[byte - 128]);
    }
    return out;
}

}  // namespace ambrel::barcodes
