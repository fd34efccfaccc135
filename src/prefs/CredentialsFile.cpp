#include "prefs/CredentialsFile.h"

#include "core/Datastore.h"
#include "platform/AtomicWriter.h"
#include "platform/SecretStore.h"
#include "prefs/PrefsFolder.h"
#include "prefs/SecretNames.h"

namespace ambrel::init {

namespace {

const QString kFileName = QStringLiteral("AMdbasep.prf");

platform::Status writeCredentials(const QString& user) {
    const QString path = preffile(kFileName);
    if (path.isEmpty()) return platform::Status::failure(QStringLiteral("No preferences folder"));
    return platform::AtomicWriter::writeFile(path, (user + QStringLiteral("\n\n")).toUtf8());
}

}  // namespace

void readdbasecredentials() {
    preffolder();
    const PrefFileBytes file = readpreffile(preffile(kFileName));
    if (file.state != PrefFileBytes::State::Read) return;
    const QStringList lines = preflines(file.bytes);
    const QString user = lines.value(0);
    const QString passwordInFile = lines.value(1);

    platform::SecretStore& store = platform::secretStore();
    const auto kept = store.read(databaseSecretName(user));
    datastore::dbusername = user;
    datastore::dbpassword = kept.ok() && kept->has_value() ? **kept : passwordInFile;
    if (!passwordInFile.isEmpty()) {
        // A password in clear from an earlier version: into the keyring when it has none yet,
        // and out of the file in any case.
        if (kept.ok() && !kept->has_value()) store.write(databaseSecretName(user), passwordInFile);
        writeCredentials(user);
    }
}

platform::Status savedbasecredentials() {
    preffolder();
    platform::Status written = writeCredentials(datastore::dbusername);
    if (!written) return written;
    // Without a keyring nothing is remembered; the start-up asks for the password again.
    platform::secretStore().keep(databaseSecretName(datastore::dbusername), datastore::dbpassword);
    return written;
}

}  // namespace ambrel::init
