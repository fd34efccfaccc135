/*
 * Converts between packed integers, fixed-point numbers, byte fields and Qt values. No function
 * keeps state, so they can be called in any order. doubleToFixed() depends on toInt32() for its
 * range check, and countedName() and readCountedName() are the two directions of one layout.
 */
#include "capture/CaptureValues.h"

#include <QLoggingCategory>

#include <cmath>
#include <limits>

namespace ambrel::capture {

namespace {

Q_LOGGING_CATEGORY(lcDialogs, "ambrel.capture.dialogs", QtInfoMsg)

}  // namespace

QString fourCharText(std::int32_t code) {
    const auto bits = static_cast<std::uint32_t>(code);
    QString text;
    // For example, 0x76696465 gives "vide".
    for (int shift = 24; shift >= 0; shift -= 8) text += QChar(static_cast<char16_t>((bits >> shift) & 0xff));
    return text;
}

std::int32_t int2fixed(std::int32_t value) {
    // Widening to 64 bits keeps the shift from overflowing; the cast then drops the upper half, so
    // -1 gives -65536.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(value) << 16));
}

std::int32_t fixed2int(std::uint32_t value) { return static_cast<std::int32_t>(value >> 16); }

double fixedToDouble(std::int32_t value) { return value / 65536.0; }

std::int32_t toInt32(double value) {
    // NaN would fail both comparisons below and reach the cast, which is undefined for values
    // outside the 32-bit range.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(value));
}

// 1.5 gives 98304, while 40000.0 exceeds the range and gives 2147483647.
std::int32_t doubleToFixed(double value) { return toInt32(value * 65536.0); }

QByteArray countedName(const QString& name) {
    QByteArray field(kCountedNameBytes, '\0');
    QByteArray bytes = name.toUtf8();
    if (bytes.size() > kCountedNameBytes - 1) {
        // `end` is the first byte cut off. With 62 ASCII letters and a two-byte "é", byte 63 is a
        // continuation byte, so `end` drops to 62 and the whole "é" goes.
        qsizetype end = kCountedNameBytes - 1;
        // Continuation bytes (10xxxxxx) belong to the character before them.
        while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xc0) == 0x80) --end;
        bytes.truncate(end);
    }
    field[0] = static_cast<char>(bytes.size());
    field.replace(1, bytes.size(), bytes);
    return field;
}

QString readCountedName(std::span<const std::uint8_t> field) {
    if (field.empty()) return {};
    // A length byte of 200 in a 10-byte field reads 9 bytes. The empty check above keeps size() -
    // 1 from wrapping.
    const std::size_t length = std::min<std::size_t>({field[0], field.size() - 1, kCountedNameBytes - 1});
    return QString::fromUtf8(reinterpret_cast<const char*>(field.data() + 1), static_cast<qsizetype>(length));
}

QString deviceDescription(const QString& name, const QStringList& inputs) {
    QString description = name + QString::number(inputs.size()) + QStringLiteral(" - ");
    for (const QString& input : inputs) description += QLatin1Char(' ') + input;
    return description;
}

HandleCopy memoryblocktohandle(std::span<const std::uint8_t> block, int size) {
    if (block.data() == nullptr) return {.code = kBadValue};
    if (size < 1) return {.code = kBadValue};
    // The copy never reads past the block, whatever size the caller names.
    if (static_cast<std::size_t>(size) > block.size()) return {.code = kBadValue};
    return {.bytes = QByteArray(reinterpret_cast<const char*>(block.data()), size)};
}

bool SeqGrabberModalFilterProc(QObject*, QEvent*, int, int) {
    qCDebug(lcDialogs) << "YO";
    return false;
}

}  // namespace ambrel::capture
