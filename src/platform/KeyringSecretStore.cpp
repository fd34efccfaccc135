/*
 * Runs each keyring request as a QtKeychain job, waited for in a nested event loop, and keeps the
 * outcome in known_. There a name with nullopt means the keyring has no such entry, while a name
 * not in the hash has yet to be asked for. A name already known is read without the keyring, so a
 * change made there by another program goes unnoticed.
 */
#include "platform/KeyringSecretStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace ambrel::platform {

namespace {

// Runs the job to its end; the job deletes itself later.
void runJob(QKeychain::Job& job) {
    // The callers keep their jobs on the stack, so QtKeychain must not delete them.
    job.setAutoDelete(false);
    // Never keep a secret in a plain settings file when no keyring runs.
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // User input waits, but timers and other events still run in here.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

Status failure(const QKeychain::Job& job) {
    return Status::failure(QStringLiteral("The keyring could not be used: ") + job.errorString());
}

}  // namespace

KeyringSecretStore::KeyringSecretStore(QString service) : service_(std::move(service)) {}

Result<std::optional<QString>> KeyringSecretStore::read(const QString& name) {
    if (const auto it = known_.constFind(name); it != known_.constEnd()) return *it;
    QKeychain::ReadPasswordJob job(service_);
    job.setKey(name);
    runJob(job);
    if (job.error() == QKeychain::EntryNotFound) {
        known_.insert(name, std::nullopt);
        return std::optional<QString>();
    }
    if (job.error() != QKeychain::NoError) return failure(job);
    known_.insert(name, job.textData());
    return std::optional<QString>(job.textData());
}

Status KeyringSecretStore::write(const QString& name, const QString& secret) {
    if (const auto it = known_.constFind(name); it != known_.constEnd() && *it == secret) return Status::success();
    QKeychain::WritePasswordJob job(service_);
    job.setKey(name);
    job.setTextData(secret);
    runJob(job);
    if (job.error() != QKeychain::NoError) {
        // After a failed write the stored value is uncertain, so the next read asks the keyring
        // again.
        known_.remove(name);
        return failure(job);
    }
    known_.insert(name, secret);
    return Status::success();
}

Status KeyringSecretStore::remove(const QString& name) {
    if (const auto it = known_.constFind(name); it != known_.constEnd() && !it->has_value()) {
        return Status::success();
    }
    QKeychain::DeletePasswordJob job(service_);
    job.setKey(name);
    runJob(job);
    // An entry that was already gone counts as removed.
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) {
        known_.remove(name);
        return failure(job);
    }
    known_.insert(name, std::nullopt);
    return Status::success();
}

}  // namespace ambrel::platform
