// The capture layer's pure conversions from tables: four-character codes, 16.16 fixed point, the
// counted names and descriptions of devices, block copies, the first sound chunk's trim, AV/C
// command bytes and transport states, IIDC feature records and their value scaling, device control
// ranges, sound volume, and the counted objects.
#include "capture/AvcDeck.h"
#include "capture/CaptureValues.h"
#include "capture/Components.h"
#include "capture/CoreObjects.h"
#include "capture/IidcCamera.h"
#include "capture/MovieRecording.h"
#include "capture/SoundInput.h"
#include "capture/V4l2Backend.h"
#include "capture/VideoCodec.h"

#include "ByteSpan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ambrel::capture::test {
namespace {

// Feeds literal inputs to the capture layer's conversion functions and compares the results with
// values worked out by hand. Most tests walk a table of rows, and where a conversion has an
// inverse the result is often sent back through it as well. The rows lean towards the edges:
// values that wrap, are held at a limit, are refused, or would reach outside a buffer. The tests
// share no fixture and no state, so they can run alone or in any order. The last one differs in
// that it follows the reference count of one object through nested holders.
TEST(FourCharacterCodes, TextAndCodeGoBothWays) {
    struct Case {
        const char* name;
        std::int32_t code;
        QString text;
    };
    // The highest byte becomes the first character and each byte maps to the character of the same
    // number, so 0x64762020 reads as d, v and two blanks. Zero bytes are characters too, which is
    // why the last row passes a length of 4 instead of relying on a terminator.
    const Case cases[] = {
        {"letters", 0x41424344, QStringLiteral("ABCD")},
        {"with blanks", 0x64762020, QStringLiteral("dv  ")},
        {"zero bytes", 0, QString(4, QChar(0))},
        {"high bytes", static_cast<std::int32_t>(0xff800041), QString::fromUtf16(u"\u00ff\u0080\0A", 4)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fourCharText(row.code), row.text);
        EXPECT_EQ(fourCharText(row.code).size(), 4);
        EXPECT_EQ(fourCharCode(row.text), row.code);
    }
    // Text that is not four characters long is refused with -1. As a bit pattern that is also the
    // code of four 0xff bytes, so -1 alone does not prove a refusal.
    EXPECT_EQ(fourCharCode(u"vid"), -1);
    EXPECT_EQ(fourCharCode(u"video"), -1);
}

TEST(FixedPoint, IntegersWrapAndFractionsDrop) {
    struct Case {
        std::int32_t value;
        std::int32_t fixed;
    };
    // The result is the low 32 bits of value times 65536. 32768 therefore lands on the sign bit
    // and gives the smallest integer, and 65536 is shifted out entirely and gives 0.
    const Case toFixed[] = {{0, 0},
                            {1, 65536},
                            {-1, -65536},
                            {640, 640 * 65536},
                            {32767, 32767 * 65536},
                            {32768, std::numeric_limits<std::int32_t>::min()},
                            {65536, 0}};
    for (const Case& row : toFixed) EXPECT_EQ(int2fixed(row.value), row.fixed) << row.value;
    struct Back {
        std::uint32_t fixed;
        std::int32_t value;
    };
    // The input is unsigned because a sound rate such as 44100 shifted by 16 is past the largest
    // signed value. So 0xffff0000 reads as 65535, not -1. The fraction is cut off and not rounded:
    // 0x1fd70 is about 1.99 and gives 1.
    const Back fromFixed[] = {{640u << 16, 640}, {44100u << 16, 44100}, {65535, 0}, {0x1fd70, 1}, {0xffff0000u, 65535}};
    for (const Back& row : fromFixed) EXPECT_EQ(fixed2int(row.fixed), row.value) << row.fixed;
    // Frame rates as signed 16.16 numbers.
    EXPECT_EQ(doubleToFixed(30.0), 30 * 65536);
    // 29.97 times 65536 is 1964113.92, and the expected value is the truncated 1964113.
    EXPECT_EQ(doubleToFixed(29.97), static_cast<std::int32_t>(29.97 * 65536));
    EXPECT_DOUBLE_EQ(fixedToDouble(30 * 65536), 30.0);
    // Unlike fixed2int, this conversion honours the sign: the same top bit that means 32768 there
    // means -32768 here.
    EXPECT_LT(fixedToDouble(static_cast<std::int32_t>(0x80000000u)), 0);
    // A plain cast of a double that is out of range or not a number is undefined in C++. toInt32
    // holds large values at the limit, turns NaN into 0 and otherwise cuts towards zero.
    EXPECT_EQ(toInt32(1e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(toInt32(-2.9), -2);
    EXPECT_EQ(toInt32(std::nan("")), 0);
}

TEST(DeviceRecords, NamesAreCountedAndDescriptionsJoinTheInputs) {
    struct Case {
        const char* name;
        QString device;
        QString kept;
    };
    // The string has 70 characters, whatever its name says. 63 of them are kept.
    const QString long64 = QString(70, QLatin1Char('x'));
    // 62 ASCII bytes then a two-byte character: the 63rd byte would cut it, so it goes whole.
    const QString cutInside = QString(62, QLatin1Char('y')) + QStringLiteral("é");
    const Case cases[] = {
        {"short", QStringLiteral("HD Webcam"), QStringLiteral("HD Webcam")},
        {"longer than the field", long64, QString(63, QLatin1Char('x'))},
        {"cut at a character", cutInside, QString(62, QLatin1Char('y'))},
        {"empty", QString(), QString()},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QByteArray field = countedName(row.device);
        // The field has one fixed size, for an empty name as well as for one that had to be
        // shortened.
        EXPECT_EQ(field.size(), kCountedNameBytes);
        EXPECT_EQ(readCountedName(bytesOf(field)), row.kept);
    }
    // A length byte that claims more than the field holds reads only the field.
    QByteArray damaged(10, 'z');
    // Byte 0 is the count, so a span of 10 bytes has at most 9 for text, and the claimed 200 is
    // cut to 9.
    damaged[0] = static_cast<char>(200);
    EXPECT_EQ(readCountedName(bytesOf(damaged)), QString(9, QLatin1Char('z')));

    // The number is the count of inputs, and each input brings its own leading blank. That gives
    // two blanks after the dash with inputs, and a single trailing one with none.
    EXPECT_EQ(deviceDescription(QStringLiteral("Cam"), {QStringLiteral("USB")}), u"Cam1 -  USB");
    EXPECT_EQ(deviceDescription(QStringLiteral("Cam"), {QStringLiteral("A"), QStringLiteral("B")}), u"Cam2 -  A B");
    EXPECT_EQ(deviceDescription(QStringLiteral("Cam"), {}), u"Cam0 - ");
}

TEST(BlockCopies, NeverReadPastTheBlock) {
    const QByteArray block(100, 'q');
    struct Case {
        const char* name;
        std::span<const std::uint8_t> view;
        int size;
        Code code;
    };
    // A size is valid from 1 up to the length of the view, so 100 is the last that works and 101
    // the first that fails. The views only point into block, which has to outlive them.
    const Case cases[] = {
        {"whole", bytesOf(block), 100, kOk},
        {"part", bytesOf(block), 10, kOk},
        {"zero", bytesOf(block), 0, kBadValue},
        {"negative", bytesOf(block), -4, kBadValue},
        {"beyond the block", bytesOf(block), 101, kBadValue},
        {"no block", {}, 10, kBadValue},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const HandleCopy copy = memoryblocktohandle(row.view, row.size);
        EXPECT_EQ(copy.code, row.code);
        // A refused copy hands back no bytes at all, not the part that would have fitted.
        EXPECT_EQ(copy.bytes, row.code == kOk ? block.left(row.size) : QByteArray());
    }
}

TEST(SoundTrim, TheFirstChunkKeepsWhatTheVideoLasts) {
    struct Case {
        const char* name;
        int videoTime, scale, rate, sampleSize, channels, length;
        SoundTrim trim;
    };
    // The kept part is the tail of the chunk. In the mono row, 300 units at 3000 a second are 0.1
    // s, or 800 frames of one byte, so it starts at 1000 - 800 = 200. In the long video row, 44100
    // frames would need 176400 bytes, so start is held at 0 and samples falls to 8192 / 4 = 2048,
    // while skip still reports 44100. Rows that give no usable frame size or time scale expect
    // zeros throughout.
    const Case cases[] = {
        // 8192 bytes of 16-bit stereo (2048 frames) after 6 units at 600: 441 frames from byte 6428.
        {"after some video", 6, 600, 44100, 16, 2, 8192, {.skip = 441, .start = 6428, .bytes = 1764, .samples = 441}},
        {"before any video", 0, 600, 44100, 16, 2, 8192, {}},
        // More video than the chunk holds: the chunk is kept whole, never read from before its start.
        {"chunk shorter than the video",
         600,
         600,
         44100,
         16,
         2,
         8192,
         {.skip = 44100, .start = 0, .bytes = 8192, .samples = 2048}},
        {"mono 8-bit", 300, 3000, 8000, 8, 1, 1000, {.skip = 800, .start = 200, .bytes = 800, .samples = 800}},
        {"no channels", 6, 600, 44100, 16, 0, 8192, {}},
        {"sample size below a byte", 6, 600, 44100, 4, 2, 8192, {}},
        {"no time scale", 6, 0, 44100, 16, 2, 8192, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const SoundTrim trim =
            trimFirstSoundChunk(row.videoTime, row.scale, row.rate, row.sampleSize, row.channels, row.length);
        EXPECT_EQ(trim.skip, row.trim.skip);
        EXPECT_EQ(trim.start, row.trim.start);
        EXPECT_EQ(trim.bytes, row.trim.bytes);
        EXPECT_EQ(trim.samples, row.trim.samples);
        EXPECT_GE(trim.start, 0);
        // Holds for the zero results too, so a caller may slice the chunk by start and bytes
        // without checking which case it got.
        EXPECT_LE(trim.start + trim.bytes, row.length);
    }
}

TEST(AvcCommands, DeckCommandBytesAndTransportStates) {
    // AV/C Digital Interface Command Set: CONTROL to tape subunit 0, PLAY/WIND/RECORD opcodes.
    EXPECT_EQ(avcCommand(0x00, 0x20, 0xc3, 0x75), (AvcFrame{0x00, 0x20, 0xc3, 0x75}));
    EXPECT_EQ(avcCommand(0x100, 0x120, -1, 0x1ff), (AvcFrame{0x00, 0x20, 0xff, 0xff}));  // low bytes only
    struct Case {
        const char* name;
        std::optional<AvcResponse> response;
        int mode;
    };
    // Builds a deck's reply with the response code in byte 0, the opcode in byte 2 and the state
    // in byte 3. The other bytes stay zero apart from the tape subunit's address in byte 1.
    const auto answer = [](std::uint8_t code, std::uint8_t mode, std::uint8_t state) {
        AvcResponse r{};
        r[0] = code;
        r[1] = 0x20;
        r[2] = mode;
        r[3] = state;
        return std::optional<AvcResponse>(r);
    };
    // The response code is judged first: 0x0c and 0x0b are read further, while 0x08 and 0x0a give
    // 0 even though they carry the play opcode. After that the opcode alone picks the mode, so
    // play with state 0x00 is still play.
    const Case cases[] = {
        {"stable play", answer(0x0c, 0xc3, 0x75), kModePlay},
        {"in transition wind", answer(0x0b, 0xc4, 0x60), kModeWind},
        {"play whatever its state", answer(0x0c, 0xc3, 0x00), kModePlay},
        {"record", answer(0x0c, 0xc2, 0x75), kModeRecord},
        {"load", answer(0x0c, 0xc1, 0x00), kModeLoad},
        {"not implemented", answer(0x08, 0xc3, 0x75), 0},
        {"rejected", answer(0x0a, 0xc3, 0x75), 0},
        {"no answer", std::nullopt, 0},
    };
    for (const Case& row : cases) EXPECT_EQ(transportMode(row.response), row.mode) << row.name;
}

TEST(IidcFeatures, RecordsScalingAndRegisters) {
    // Scaling: the state value is the value over the raw maximum.
    struct Scale {
        int value, maximum;
        float state;
        int back;
    };
    // The state is not held at 1: 300 over 200 gives 1.5 and must come back as 300. The way back
    // also has to survive the rounding of a float, as 4095 does.
    const Scale scales[] = {{50, 200, 0.25f, 50}, {300, 200, 1.5f, 300}, {0, 4095, 0.0f, 0}, {4095, 4095, 1.0f, 4095}};
    for (const Scale& row : scales) {
        EXPECT_FLOAT_EQ(stateValueFor(row.value, row.maximum), row.state) << row.value;
        EXPECT_EQ(valueForState(stateValueFor(row.value, row.maximum), row.maximum), row.back) << row.value;
    }
    // A maximum of 0 goes straight into the floating point division. A caller gets infinity or NaN
    // for such a feature, not an exception or a zero.
    EXPECT_TRUE(std::isinf(stateValueFor(7, 0)));
    EXPECT_TRUE(std::isnan(stateValueFor(0, 0)));

    // The record: big-endian fields, a raw maximum of 0xffff reads -1.
    FeatureSettings s;
    s.capabilities = 0x25;
    s.rawMinimum = 1;
    s.rawMaximum = -1;
    s.stateFlags = 0x25;
    s.stateValue = 0.25f;
    const QByteArray bytes = s.bytes();
    // The record is 24 bytes: capabilities, then minimum and maximum in two bytes each, eight zero
    // bytes, the state flags at byte 16 and the state value at byte 20. 3e800000 is 0.25 as an
    // IEEE float. Moving a field would break the reading of records by fromBytes.
    EXPECT_EQ(bytes.toHex(), QByteArray("00000025"
                                        "0001ffff"
                                        "0000000000000000"
                                        "00000025"
                                        "3e800000"));
    const FeatureSettings back = FeatureSettings::fromBytes(bytes);
    EXPECT_EQ(back.rawMaximum, -1);
    EXPECT_FLOAT_EQ(back.stateValue, 0.25f);
    EXPECT_EQ(FeatureSettings::fromBytes(bytes.left(4)).rawMaximum, 0);  // a short copy leaves zeros

    struct Support {
        std::uint32_t capabilities;
        bool supported;
    };
    // Having some capability bit set is not enough: bit 1 alone does not make a feature supported,
    // while bit 0, 2 or 5 alone does.
    const Support supports[] = {{0, false}, {1u << 1, false}, {1u << 0, true}, {1u << 2, true}, {1u << 5, true}};
    for (const Support& row : supports) {
        FeatureSettings f;
        f.capabilities = row.capabilities;
        EXPECT_EQ(f.supported(), row.supported) << row.capabilities;
    }

    // Registers: presence, manual, on/off, min 16, max 200; the control holds 100, switched on.
    const std::uint32_t inquiry = 0x80000000u | 0x04000000u | 0x01000000u | (16u << 12) | 200u;
    const FeatureSettings read = featureFromRegisters(inquiry, 0x02000000u | 100u);
    EXPECT_EQ(read.capabilities, (1u << 0) | (1u << 2) | (1u << 4));
    EXPECT_EQ(read.rawMinimum, 16);
    EXPECT_EQ(read.rawMaximum, 200);
    EXPECT_EQ(read.stateFlags, (1u << 0) | (1u << 2));
    // The control's 100 is divided by the inquiry's maximum of 200, so both registers are needed
    // to fill in one record.
    EXPECT_FLOAT_EQ(read.stateValue, 0.5f);
    // Starting from what was read keeps the flags, so the register word to be written differs from
    // the current one in the value alone: 0.25 times 200 is 50 in place of 100.
    FeatureSettings wanted = read;
    wanted.stateValue = stateValueFor(50, 200);
    // Manual, on, value 50; the second value of a two-valued feature (bits 12-23) kept.
    EXPECT_EQ(controlRegisterFor(wanted, 0x02000000u | (7u << 12) | 100u), 0x02000000u | (7u << 12) | 50u);
    EXPECT_EQ(iidcFeatureOffset(fourCharCode(u"brig")), 0x00u);
    EXPECT_EQ(iidcFeatureOffset(fourCharCode(u"zoom")), 0x80u);
    // An unknown code needs an empty optional, because offset 0 is a real answer, the one for
    // brig.
    EXPECT_EQ(iidcFeatureOffset(fourCharCode(u"nope")), std::nullopt);
}

TEST(DeviceControls, AdjustmentsMapOntoTheDevicesRange) {
    struct Case {
        int value, minimum, maximum, step, device;
    };
    // Values from 0 to 65535 are spread over the device's range and then rounded to its step.
    // 32768 over 0 to 255 is about 127.5 and gives 128, and 40000 over 0 to 100 is about 61 and
    // gives 60 with a step of 10. 70000 is held at the top first, and a range of a single value
    // gives that value.
    const Case cases[] = {{0, -64, 64, 1, -64},     {65535, -64, 64, 1, 64}, {32768, 0, 255, 1, 128},
                          {32768, 0, 255, 16, 128}, {40000, 0, 100, 10, 60}, {70000, 0, 10, 1, 10},
                          {5, 3, 3, 1, 3}};
    for (const Case& row : cases) {
        EXPECT_EQ(controlToDevice(row.value, row.minimum, row.maximum, row.step), row.device) << row.value;
    }
    EXPECT_EQ(controlFromDevice(-64, -64, 64), 0);
    EXPECT_EQ(controlFromDevice(64, -64, 64), 65535);
    // A reading above the device's own maximum is held at the top of the scale.
    EXPECT_EQ(controlFromDevice(999, 0, 255), 65535);
}

TEST(SoundVolume, ScalesSamplesWithinTheirRange) {
    const SoundFormat big{.sampleSize = 16, .channels = 1, .compression = fourCharCode(u"twos")};
    QByteArray chunk = QByteArray::fromHex(
        "1000"
        "f000"
        "7000");
    // 0x100 is the unchanged volume, so 0x200 doubles, and the chunk is changed in place. 0xf000
    // is -4096 and becomes -8192, or 0xe000. 0x7000 doubled would be 57344, which no longer fits a
    // signed 16-bit sample.
    scaleSound(chunk, big, 0x200);
    EXPECT_EQ(chunk.toHex(), QByteArray("2000"
                                        "e000"
                                        "7fff"));  // doubled; the loud one held at the top
    const SoundFormat little{.sampleSize = 16, .channels = 1, .compression = fourCharCode(u"sowt")};
    chunk = QByteArray::fromHex(
        "0010"
        "00f0");
    // Half volume with the low byte first: 00f0 is the sample 0xf000, -4096, and becomes -2048,
    // stored as 00f8. Read in the other byte order it would be 240, a different sample.
    scaleSound(chunk, little, 0x80);
    EXPECT_EQ(chunk.toHex(), QByteArray("0008"
                                        "00f8"));
    const SoundFormat offset{.sampleSize = 8, .channels = 1, .compression = fourCharCode(u"raw ")};
    chunk = QByteArray::fromHex(
        "90"
        "70");
    // These samples are unsigned and centred on 0x80. Scaling the raw bytes would turn silence
    // into 00, the lowest sample, so the distance from the middle is scaled instead.
    scaleSound(chunk, offset, 0);
    EXPECT_EQ(chunk.toHex(), QByteArray("80"
                                        "80"));  // silence is the middle
    EXPECT_FALSE(soundFormatKnown({.sampleSize = 12}));
    // Size and compression are judged together: 16 bits is fine with the two compressions above,
    // but not with this one.
    EXPECT_FALSE(soundFormatKnown({.sampleSize = 16, .compression = fourCharCode(u"raw ")}));
}

TEST(Compression, DepthsAndQualities) {
    // Quality runs from 0 to 1024 and the quantiser runs the other way, from 31 down to 1: 512
    // gives 31 - 15 = 16. Larger qualities are held at 1.
    EXPECT_EQ(quantiserFor(0), 31);
    EXPECT_EQ(quantiserFor(512), 16);
    EXPECT_EQ(quantiserFor(1024), 1);
    EXPECT_EQ(quantiserFor(5000), 1);
    QImage colour(2, 1, QImage::Format_RGB32);
    colour.setPixel(0, 0, qRgb(200, 40, 40));
    colour.setPixel(1, 0, qRgb(20, 20, 220));
    const QImage grey = atDepth(colour, 34);  // two bits of grey: 0, 85, 170, 255
    for (int x = 0; x < 2; ++x) {
        const QRgb p = grey.pixel(x, 0);
        EXPECT_EQ(qRed(p), qGreen(p));
        // Two bits give four levels, 255 / 3 = 85 apart, so a remainder would mean a shade that
        // this depth does not have.
        EXPECT_EQ(qRed(p) % 85, 0);
    }
    EXPECT_EQ(atDepth(colour, 24), colour);
    EXPECT_FALSE(depthKnown(8));
    // Grey depths are 32 plus the number of bits, so 40 is eight bits of grey, while a plain 8 is
    // not accepted.
    EXPECT_TRUE(depthKnown(40));
}

TEST(CountedObjects, HoldersTakeAndGiveBackTheirOwnReference) {
    // create hands the caller one reference, which this test must give back itself with the
    // Release further down.
    TextObject* text = TextObject::create(QStringLiteral("abc"));
    EXPECT_EQ(text->retainCount(), 1);
    {
        CFType holder(text);
        EXPECT_EQ(text->retainCount(), 2);
        EXPECT_EQ(holder.RefCount(), 2);
        EXPECT_EQ(holder.TypeID(), TextObject::kTypeId);
        EXPECT_EQ(holder.TypeDescription().text(), u"String");
        // fromReference adds a reference of its own and does not take over the holder's, hence 3.
        // Both wrappers give theirs back at the end of the block, which leaves the 1 from create.
        CFString copy = CFString::fromReference(text);
        EXPECT_EQ(copy.text(), u"abc");
        EXPECT_EQ(text->retainCount(), 3);
    }
    EXPECT_EQ(text->retainCount(), 1);
    // This gives up the last reference, so text must not be used after it. A null pointer is
    // accepted and does nothing.
    CoreFoundation::Release(text);
    CoreFoundation::Release(nullptr);

    // a and b are made separately from the same text, so Equals has to compare contents and not
    // addresses. Equal strings must also share a hash, or a lookup by hash would miss one of them.
    const CFString a(QStringLiteral("Grüße")), b(QStringLiteral("Grüße")), c(QStringLiteral("other"));
    EXPECT_EQ(a.text(), u"Grüße");
    EXPECT_EQ(a.RefCount(), 1);  // the creation's reference was given up
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    EXPECT_EQ(a.Hash(), b.Hash());
    EXPECT_EQ(a.Description().text(), u"Grüße");
    try {
        // There is nothing to retain behind a null pointer, so the constructor throws and no empty
        // holder comes into being. The line after it is reached only if that fails to happen.
        CFType none(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const CFTypeRefException& e) {
        EXPECT_EQ(e.ClassName(), u"CFType");
        EXPECT_EQ(e.MethodName(), u"Constructor");
        EXPECT_EQ(e.FunctionName(), u"CFRetain");
        EXPECT_STREQ(e.what(), "CFType.Constructor: CFRetain failed.");
    }
}

}  // namespace
}  // namespace ambrel::capture::test
