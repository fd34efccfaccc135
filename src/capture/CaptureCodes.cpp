#include "capture/CaptureCodes.h"

#include <cstring>

namespace ambrel::capture {

QString describe(Code code) {
    if (code == kOk) return {};
    return QString::fromLocal8Bit(std::strerror(code < 0 ? -code : code));
}

}  // namespace ambrel::capture
