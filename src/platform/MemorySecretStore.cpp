/*
 * Keeps secrets in a hash, where a missing name reads as a success with an empty optional. While
 * unavailable_ is set, read, write and remove fail before touching the entries, which are there
 * again once it is cleared.
 */
#include "platform/MemorySecretStore.h"

namespace ambrel::platform {

namespace {

Status noService() { return Status::failure(QStringLiteral("No keyring service is available")); }

}  // namespace

Result<std::optional<QString>> MemorySecretStore::read(const QString& name) {
    if (unavailable_) return noService();
    const auto it = entries_.constFind(name);
    if (it == entries_.constEnd()) return std::optional<QString>();
    return std::optional<QString>(*it);
}

Status MemorySecretStore::write(const QString& name, const QString& secret) {
    if (unavailable_) return noService();
    entries_.insert(name, secret);
    return Status::success();
}

Status MemorySecretStore::remove(const QString& name) {
    if (unavailable_) return noService();
    entries_.remove(name);
    return Status::success();
}

}  // namespace ambrel::platform
