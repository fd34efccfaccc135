/*
 * Chooses the capture back end at each call: an installed one is shared by its callers, otherwise
 * a new object is made for each.
 */
#include "capture/CaptureBackend.h"

#include "capture/SyntheticBackend.h"
#include "capture/V4l2Backend.h"
#include "platform/Installed.h"

#include <QByteArray>

#include <utility>

namespace ambrel::capture {

namespace {
using InstalledCaptureBackend = platform::Installed<CaptureBackend>;
}  // namespace

CaptureBackend::~CaptureBackend() = default;

std::shared_ptr<CaptureBackend> backend() {
    if (InstalledCaptureBackend::shared()) return InstalledCaptureBackend::shared();
    // Capitals and blanks around the word do not matter, so " Synthetic " is accepted too.
    if (qgetenv("AMBREL_CAMERA").trimmed().toLower() == "synthetic") return std::make_shared<SyntheticBackend>();
    return std::make_shared<V4l2Backend>();
}

void installBackend(std::shared_ptr<CaptureBackend> backend) { InstalledCaptureBackend::set(std::move(backend)); }

}  // namespace ambrel::capture
