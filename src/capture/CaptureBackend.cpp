#include "capture/CaptureBackend.h"

#include "capture/SyntheticBackend.h"
#include "capture/V4l2Backend.h"

#include <QByteArray>

#include <utility>

namespace ambrel::capture {

namespace {

std::shared_ptr<CaptureBackend>& installed() {
    static std::shared_ptr<CaptureBackend> current;
    return current;
}

}  // namespace

CaptureBackend::~CaptureBackend() = default;

std::shared_ptr<CaptureBackend> backend() {
    if (installed()) return installed();
    if (qgetenv("AMBREL_CAMERA").trimmed().toLower() == "synthetic") return std::make_shared<SyntheticBackend>();
    return std::make_shared<V4l2Backend>();
}

void installBackend(std::shared_ptr<CaptureBackend> backend) { installed() = std::move(backend); }

}  // namespace ambrel::capture
