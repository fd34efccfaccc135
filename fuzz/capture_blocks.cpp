// What the capture canvas's further members read from devices: compressed frames through the
// decompressor (the first byte picks the compressor), AV/C answers of decks, IIDC feature records and
// registers, counted device names, and sound chunks through the level meter and the volume.
#include "FuzzSupport.h"

#include "capture/AvcDeck.h"
#include "capture/CaptureValues.h"
#include "capture/Components.h"
#include "capture/IidcCamera.h"
#include "capture/SoundInput.h"
#include "capture/VideoCodec.h"

#include <array>
#include <cstring>

using namespace ambrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::startApplication();
    const QByteArray input = fuzzing::bytes(data, size);
    if (size < 1) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);

    static constexpr std::array<const char16_t*, 3> kCompressors = {u"jpeg", u"png ", u"mp4v"};
    capture::Code code = capture::kOk;
    auto decoder = capture::VideoDecoder::open(
        {.type = capture::fourCharCode(kCompressors[data[0] % kCompressors.size()]), .width = 64, .height = 48}, code);
    QImage picture;
    if (decoder && !rest.empty() && decoder->decode(rest, picture) == capture::kOk) {
        fuzzing::check(!picture.isNull(), "a decompressed frame is a picture");
    }

    capture::AvcResponse answer{};
    std::memcpy(answer.data(), data, std::min(size, answer.size()));
    const int mode = capture::transportMode(answer);
    fuzzing::check(mode == 0 || mode == answer[2], "a transport mode is the answer's byte 2 or none");

    const capture::FeatureSettings record = capture::FeatureSettings::fromBytes(input);
    fuzzing::check(capture::FeatureSettings::fromBytes(record.bytes()).bytes() == record.bytes(),
                   "a feature record reads back the same");
    if (size >= 8) {
        std::uint32_t inquiry = 0, control = 0;
        std::memcpy(&inquiry, data, 4);
        std::memcpy(&control, data + 4, 4);
        const capture::FeatureSettings read = capture::featureFromRegisters(inquiry, control);
        fuzzing::check((capture::controlRegisterFor(read, control) & 0xfff) <= 0xfff, "a value fits its register");
    }
    // At most 63 bytes are read; bytes that are no UTF-8 each become one replacement character.
    fuzzing::check(capture::readCountedName(rest).size() <= capture::kCountedNameBytes - 1,
                   "a counted name is read from its field only");

    const capture::SoundFormat format{.sampleSize = 8 * (1 + data[0] % 4),
                                      .channels = 1 + data[0] / 4 % 2,
                                      .compression = capture::fourCharCode(data[0] & 0x80 ? u"sowt" : u"twos")};
    QByteArray chunk = input.mid(1);
    capture::scaleSound(chunk, format, data[0] * 4);
    fuzzing::check(chunk.size() == static_cast<qsizetype>(size - 1), "the volume keeps the chunk's length");
    return 0;
}
