/*
 * Builds the two helpers on the virtual read, write and remove, and reaches the store in force
 * through one Installed holder.
 */
#include "platform/SecretStore.h"

#include "platform/Installed.h"
#include "platform/KeyringSecretStore.h"

namespace ambrel::platform {

namespace {
using InstalledSecretStore = platform::Installed<SecretStore, KeyringSecretStore>;
}  // namespace

SecretStore::~SecretStore() = default;

std::optional<QString> SecretStore::secretOrNothing(const QString& name) {
    auto secret = read(name);
    // A failed read stops here; a successful one that found nothing passes on as the empty inner
    // optional.
    if (!secret) return std::nullopt;
    return *secret;
}

Status SecretStore::keep(const QString& name, const QString& secret) {
    return secret.isEmpty() ? remove(name) : write(name, secret);
}

SecretStore& secretStore() { return InstalledSecretStore::get(); }

void setSecretStore(SecretStore* store) { InstalledSecretStore::set(store); }

}  // namespace ambrel::platform
