#pragma once

#include "platform/Result.h"

#include <QString>

#include <optional>

// Where the program remembers secrets (database, proxy and web log-on passwords): the desktop
// keyring, never a file. Where no keyring service runs nothing is remembered, and the program
// asks again.
namespace ambrel::platform {

class SecretStore {
public:
    virtual ~SecretStore();

    // The secret kept under the name, or nothing when none is kept. A failure means the store
    // could not be asked (no keyring service, access refused).
    virtual Result<std::optional<QString>> read(const QString& name) = 0;
    virtual Status write(const QString& name, const QString& secret) = 0;
    // Forgetting a secret that is not kept is no failure.
    virtual Status remove(const QString& name) = 0;

    // The secret, or nothing when none is kept or the store cannot be asked.
    std::optional<QString> secretOrNothing(const QString& name);
    // An empty secret forgets the entry rather than keeping an empty one.
    Status keep(const QString& name, const QString& secret);
};

// The store in force: the desktop keyring, unless another one is installed (tests install an
// in-memory one).
SecretStore& secretStore();
void setSecretStore(SecretStore* store);  // not owned; nullptr restores the desktop keyring

}  // namespace ambrel::platform
