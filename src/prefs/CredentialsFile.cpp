#include "prefs/CredentialsFile.h"

#include "core/Datastore.h"
#include "platform/AtomicWriter.h"
#include "platform/SecretStore.h"
#include "prefs/PrefsFolder.h"
#include "prefs/SecretNames.h"

#include <tuple>

namespace ambrel::init {

namespace {

const QString kCredentialsFileName = QStringLiteral("AMdbasep.prf");

platform::Status writeCredentials(const QString& user) {
    const QString path = preffile(kCredentialsFileName);
    if (path.isEmpty()) return platform::Status::failure(QStringLiteral("No preferences folder"));
    return platform::AtomicWriter::writeFile(path, (user + QStringLiteral("\n\n")).toUtf8());
}

}  // namespace

void readdbasecredentials() {
    preffolder();
    const PrefFileBytes file = readpreffile(preffile(kCredentialsFileName));
    if (file.state != PrefFileBytes::State::Read) return;
    const QStringList lines = preflines(file.bytes);
    const QString user = lines.value(0);
    const QString passwordInFile = lines.value(1);

    platform::SecretStore& store = platform::secretStore();
    const auto kept = store.read(databaseSecretName(user));
    datastore::dbusername = user;
    datastore::dbpassword = kept.ok() && kept->has_value() ? **kept : passwordInFile;
    if (passwordInFile.isEmpty() || !kept.ok()) return;
    // A password in clear from an earlier version leaves the file only once the keyring holds one
    // (it had one, or took this one); without a keyring the file stays as it is, so the next
    // start still has the password.
    const bool inKeyring = kept->has_value() || store.write(databaseSecretName(user), passwordInFile).ok();
    // A file that cannot be rewritten keeps the password; the next start tries again.
    if (inKeyring) std::ignore = writeCredentials(user);
}

platform::Status savedbasecredentials() {
    preffolder();
    if (platform::Status written = writeCredentials(datastore::dbusername); !written) return written;
    // Without a keyring the password is not remembered: the start-up asks for it again.
    return platform::secretStore().keep(databaseSecretName(datastore::dbusername), datastore::dbpassword);
}

}  // namespace ambrel::init
