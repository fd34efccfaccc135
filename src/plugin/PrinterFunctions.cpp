/*
 * Holds three independent helpers without shared state: run-length packing of a scan line, a
 * blocking wait and a bounds-checked address.
 */
#include "plugin/PrinterFunctions.h"

#include <QThread>

#include <algorithm>

namespace ambrel::barcodes {

QByteArray PrinterFunctions::pcxEncode(const QByteArray& line, int length) {
    const qsizetype n = std::clamp<qsizetype>(length, 0, line.size());
    QByteArray out;
    // Worst case: every byte needs a count byte in front of it.
    out.reserve(2 * n);
    qsizetype i = 0;
    while (i < n) {
        const char value = line[i];
        qsizetype run = 1;
        while (run < 63 && i + run < n && line[i + run] == value) ++run;
        // A run stops at 63, so the count byte is at most 192 + 63 = 255.
        if (run > 1) {
            out.append(static_cast<char>(192 + run)).append(value);
        } else if (static_cast<unsigned char>(value) > 63) {
            out.append(static_cast<char>(193)).append(value);
        } else {
            out.append(value);
        }
        i += run;
    }
    return out;
}

void PrinterFunctions::delayTicks(int ticks) {
    if (ticks <= 0) return;
    // Multiplying before dividing keeps the fraction of a tick: 5 ticks give 83 ms.
    QThread::msleep(static_cast<unsigned long>(ticks) * 1000 / 60);
}

std::int64_t PrinterFunctions::address(const void* base, std::int64_t size, std::int32_t offset) {
    if (offset < 0) return 0;
    // An offset equal to the size passes, giving the address just past the end.
    if (size != 0 && offset > size) return 0;
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(base)) + offset;
}

}  // namespace ambrel::barcodes
