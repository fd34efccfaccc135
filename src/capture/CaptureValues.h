#pragma once

#include "capture/CaptureCodes.h"

#include <QByteArray>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

// Small conversions that the capture canvas's members share: four-character codes, 16.16 fixed-point
// numbers, the counted names of device records and the description of a device with its inputs.
namespace ambrel::capture {

// The text of a four-character code: its four bytes from the most significant, each one character
// of that code (0 to 255), nothing filtered. fourCharCode() reads it back for codes below 128.
QString fourCharText(std::int32_t code);

// An integer as a 16.16 fixed-point number: times 65536, kept to 32 bits (32768 wraps to the most
// negative number, 65536 to 0).
std::int32_t int2fixed(std::int32_t value);
// The integer part of an unsigned 16.16 number: its upper 16 bits (-1.0 read unsigned gives 65535).
std::int32_t fixed2int(std::uint32_t value);
// A signed 16.16 number as a real number, and back (the fraction dropped toward zero, values beyond
// the 32-bit range held at its ends).
double fixedToDouble(std::int32_t value);
std::int32_t doubleToFixed(double value);
// A real number as a 32-bit integer: the fraction dropped toward zero, the ends of the range held.
std::int32_t toInt32(double value);

// A name as a device record keeps it: a length byte and at most 63 bytes of UTF-8 in a 64-byte
// field, cut at a character boundary. Reading takes the bytes the length byte counts, at most 63.
inline constexpr int kCountedNameBytes = 64;
QByteArray countedName(const QString& name);
QString readCountedName(std::span<const std::uint8_t> field);

// How a video device is described in device lists: its name, at once the number of its inputs,
// " - ", then a blank and each input's name ("Cam1 -  USB").
QString deviceDescription(const QString& name, const QStringList& inputs);

// A copy of the first `size` bytes of a block: kBadValue for no block (its data is null), for a size
// below 1 and for a size beyond the bytes that the block covers.
struct HandleCopy {
    Code code = kOk;
    QByteArray bytes;
};
HandleCopy memoryblocktohandle(std::span<const std::uint8_t> block, int size);

// The capture classes' trace lines: kept as the place their progress texts go, and doing nothing.
inline void Display(const QString&) {}
inline void Display1(const QString&) {}

// The sound settings dialog's filter, which sees each event of the dialog: it writes "YO" to the
// debug log (the category "ambrel.capture.dialogs", off unless switched on) and leaves every event
// to the dialog.
bool SeqGrabberModalFilterProc(QObject* dialog, QEvent* event, int itemHit, int refCon);

}  // namespace ambrel::capture
