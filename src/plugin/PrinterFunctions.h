#pragma once

#include <QByteArray>

#include <cstdint>

namespace ambrel::barcodes {

// The plug-in's small printing, timing and picture functions.
class PrinterFunctions {
public:
    // PCX run-length encoding of one scan line: the first `length` bytes of the line (never past
    // its end). Runs of 2 to 63 equal bytes become 192 + n and the byte; a single byte above 63
    // becomes 193 and the byte; any other byte stands for itself.
    static QByteArray pcxEncode(const QByteArray& line, int length);

    // Waits this many ticks (sixtieths of a second) without running the event loop.
    static void delayTicks(int ticks);

    // The fractional-widths switch is on when the low byte of the argument is not zero.
    static bool fractionalWidthsOn(int onoff) { return (onoff & 0xff) != 0; }

    static QByteArray ports() { return QByteArrayLiteral("Hello"); }
    static QByteArray printers() { return QByteArrayLiteral("No Printers"); }

    // The address `offset` bytes into a memory block, or 0 when the offset is negative or lies
    // past the end of a block of known size (0 means the size is not known). A memory address
    // needs 64 bits.
    static std::int64_t address(const void* base, std::int64_t size, std::int32_t offset);
};

}  // namespace ambrel::barcodes
