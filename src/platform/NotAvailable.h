#pragma once

#include <QString>

namespace ambrel::platform {

// What a command says while the subsystem it needs is not part of this version:
// "<what> is not available in this version."
void notAvailable(const QString& what);

}  // namespace ambrel::platform
