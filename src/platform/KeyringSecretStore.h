#pragma once

#include "platform/SecretStore.h"

#include <QHash>

namespace ambrel::platform {

// The desktop keyring (Secret Service or KWallet) through QtKeychain. Each call waits for the
// keyring's answer in a local event loop. Entries live under the service "Ambrel". Without a
// keyring service every call fails and nothing is remembered; there is no fallback to a file.
class KeyringSecretStore final : public SecretStore {
public:
    explicit KeyringSecretStore(QString service = QStringLiteral("Ambrel"));

    Result<std::optional<QString>> read(const QString& name) override;
    Status write(const QString& name, const QString& secret) override;
    Status remove(const QString& name) override;

private:
    QString service_;
    // What this run already read or wrote, so that the settings writer, which runs after every
    // added record, does not ask the keyring again for an unchanged secret.
    QHash<QString, std::optional<QString>> known_;
};

}  // namespace ambrel::platform
