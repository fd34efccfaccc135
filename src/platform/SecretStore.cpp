#include "platform/SecretStore.h"

#include "platform/KeyringSecretStore.h"

namespace ambrel::platform {

namespace {

SecretStore*& installedStore() {
    static SecretStore* store = nullptr;
    return store;
}

}  // namespace

SecretStore::~SecretStore() = default;

std::optional<QString> SecretStore::secretOrNothing(const QString& name) {
    auto secret = read(name);
    if (!secret) return std::nullopt;
    return *secret;
}

Status SecretStore::keep(const QString& name, const QString& secret) {
    return secret.isEmpty() ? remove(name) : write(name, secret);
}

SecretStore& secretStore() {
    if (installedStore() != nullptr) return *installedStore();
    static KeyringSecretStore keyring;
    return keyring;
}

void setSecretStore(SecretStore* store) { installedStore() = store; }

}  // namespace ambrel::platform
