/*
 * Checks, scales and meters blocks of PCM sound held as plain bytes. scaleSound() and measure()
 * both ask soundFormatKnown() first and do nothing for a format it refuses, so their byte
 * arithmetic can count on one to four whole bytes a sample. Neither carries a position from one
 * chunk to the next; measure() alone stores a result, the meter's two peaks.
 */
#include "capture/SoundInput.h"

#include "capture/Components.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace ambrel::capture {

bool soundFormatKnown(const SoundFormat& format) {
    if (format.channels < 1 || format.channels > 8 || (format.rate >> 16) < 1000) return false;
    if (format.compression == fourCharCode(u"raw ")) return format.sampleSize == 8;
    const bool signedPcm = format.compression == fourCharCode(u"twos") || format.compression == fourCharCode(u"sowt");
    return signedPcm &&
           (format.sampleSize == 8 || format.sampleSize == 16 || format.sampleSize == 24 || format.sampleSize == 32);
}

// Samples are widened to 64 bits, so the product with the volume cannot overflow before it is
// clamped: at volume 0x200 a 16-bit 20000 becomes 40000 and is held at 32767.
void scaleSound(QByteArray& chunk, const SoundFormat& format, int volume) {
    if (volume == 0x100 || !soundFormatKnown(format)) return;
    const int bytes = format.sampleSize / 8;
    const bool little = format.compression == fourCharCode(u"sowt");
    const bool offset = format.compression == fourCharCode(u"raw ");
    const std::int64_t top = (std::int64_t{1} << (format.sampleSize - 1)) - 1;
    auto* data = reinterpret_cast<unsigned char*>(chunk.data());
    for (qsizetype at = 0; at + bytes <= chunk.size(); at += bytes) {
        std::int64_t value = 0;
        for (int b = 0; b < bytes; ++b) value = value << 8 | data[at + (little ? bytes - 1 - b : b)];
        if (offset) {
            value -= 128;
        } else if (value > top) {
            // The bytes were gathered as an unsigned number: 16-bit 0xfffe reads as 65534, above
            // 32767, and becomes -2.
            value -= std::int64_t{1} << format.sampleSize;  // the sign of a two's-complement sample
        }
        value = std::clamp(value * volume / 0x100, -top - 1, top);
        if (offset) value += 128;
        for (int b = 0; b < bytes; ++b)
            data[at + (little ? b : bytes - 1 - b)] = static_cast<unsigned char>((value >> (8 * b)) & 0xff);
    }
}

SoundInput::~SoundInput() = default;

void SoundInput::measure(const QByteArray& chunk, const SoundFormat& format) {
    if (meterChannels_ == 0 || !soundFormatKnown(format)) return;
    const int bytes = format.sampleSize / 8;
    const int frame = bytes * format.channels;
    const bool bigEndian = format.compression == fourCharCode(u"twos");
    const bool offset = format.compression == fourCharCode(u"raw ");
    // The peaks start from zero for each chunk, so the meter falls again when the sound gets
    // quieter.
    std::array<int, 2> peak = {0, 0};
    const auto* data = reinterpret_cast<const unsigned char*>(chunk.constData());
    for (qsizetype at = 0; at + frame <= chunk.size(); at += frame) {
        for (int c = 0; c < std::min(2, format.channels); ++c) {
            const unsigned char* sample = data + at + c * bytes;
            // The most significant byte of the sample tells its level well enough for a meter.
            const int top = bigEndian || bytes == 1 ? sample[0] : sample[bytes - 1];
            const int value = offset ? top - 128 : static_cast<signed char>(top);
            // Doubling brings a signed byte to the meter's range: 64 shows as 128, and -128 would
            // give 256, hence the limit.
            peak[static_cast<std::size_t>(c)] =
                std::max(peak[static_cast<std::size_t>(c)], std::min(255, std::abs(value) * 2));
        }
    }
    left_ = peak[0];
    // Mono sound shows the same level on both sides.
    right_ = format.channels > 1 ? peak[1] : peak[0];
}

}  // namespace ambrel::capture
