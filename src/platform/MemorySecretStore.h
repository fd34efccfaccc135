#pragma once

#include "platform/SecretStore.h"

#include <QHash>

namespace ambrel::platform {

// A secret store in memory, for the tests. It can play a machine without a keyring service.
class MemorySecretStore final : public SecretStore {
public:
    Result<std::optional<QString>> read(const QString& name) override;
    Status write(const QString& name, const QString& secret) override;
    Status remove(const QString& name) override;

    // Every call fails from now on, as on a machine where no keyring service runs.
    void setUnavailable(bool unavailable) { unavailable_ = unavailable; }
    const QHash<QString, QString>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

private:
    QHash<QString, QString> entries_;
    bool unavailable_ = false;
};

}  // namespace ambrel::platform
