/*
 * Counts the bits that a byte costs on the wire: the default settings give 1 + 8 + 0 + 1 = 10.
 */
#include "handheld/SerialLine.h"

namespace ambrel::handheld {

double LineSettings::bitsPerByte() const {
    const double stop = stopBits == StopBits::One ? 1.0 : stopBits == StopBits::OneAndHalf ? 1.5 : 2.0;
    return 1.0 + dataBits + (parity == Parity::None ? 0 : 1) + stop;
}

SerialLine::~SerialLine() = default;

}  // namespace ambrel::handheld
