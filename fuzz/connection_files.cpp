// The connection file and the credentials file: whatever they hold, a read, a save and a second
// read give the same connection settings, user name and password. The first byte tells where the
// input splits into the two files and whether the credentials file is there at all.
#include "FuzzSupport.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "core/ModuleState.h"
#include "platform/Responder.h"
#include "prefs/ConnectionFile.h"
#include "prefs/CredentialsFile.h"

#include <QFile>
#include <QStringList>

using namespace ambrel;

namespace {

// Flattens the settings into one list in a fixed order, so that two states compare with a single
// == and can be joined into the failure text. Enumerations and flags go in as their integer
// values.
QStringList connection() {
    return {datastore::host,
            QString::number(static_cast<int>(datastore::server)),
            datastore::databasename,
            init::itemsbase,
            init::userbase,
            init::logbase,
            init::dispbase,
            datastore::host2,
            datastore::host3,
            datastore::host4,
            datastore::host5,
            init::locbase,
            datastore::datalocation,
            QString::number(static_cast<int>(databaseutils::servertype)),
            init::prefsdictionary.text(QStringLiteral("datalocation")),
            datastore::dbusername,
            datastore::dbpassword,
            QString::number(static_cast<int>(init::initialsetup))};
}

// Run before each read, so that a setting can come only from the files and not from what an
// earlier read left in memory.
void freshConnection() {
    resetModuleState();
    init::prefsdictionary.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::startApplication();
    fuzzing::freshState();
    const QByteArray input = fuzzing::bytes(data, size);
    const int split = input.isEmpty() ? 0 : static_cast<unsigned char>(input[0]);
    const QByteArray files = input.mid(1);
    // The low seven bits are a fraction of 127: with 254 bytes, 64 gives the connection file 254 *
    // 64 / 127 = 128 of them, 0 none and 127 all.
    const qsizetype connectionSize = files.size() * (split & 0x7f) / 0x7f;
    fuzzing::writeAppFile(QStringLiteral("Preferences/AMdbase.prf"), files.left(connectionSize));
    const QString credentials = fuzzing::appFolder() + QStringLiteral("/Preferences/AMdbasep.prf");
    // With the top bit clear the file has to be absent, so one already there is removed first.
    QFile::remove(credentials);
    if (split & 0x80) fuzzing::writeAppFile(QStringLiteral("Preferences/AMdbasep.prf"), files.mid(connectionSize));

    freshConnection();
    platform::tell(init::getdbaseprefs());
    // The first read's result is the reference, not the raw input: malformed bytes may be read as
    // anything, provided that saving keeps it.
    const QStringList read = connection();
    fuzzing::check(init::savedbaseprefs().ok(), "the connection file is saved");
    fuzzing::check(init::savedbasecredentials().ok(), "the credentials file is saved");
    // Without this reset the values still in memory could hide a setting that the save lost.
    freshConnection();
    platform::tell(init::getdbaseprefs());
    fuzzing::check(connection() == read, "the saved files read as the settings that were saved",
                   read.join(u'\n') + QStringLiteral("\n<>\n") + connection().join(u'\n'));
    fuzzing::check(fuzzing::messages().isEmpty(), "reading and saving show nothing", fuzzing::messages().join(u'\n'));
    return 0;
}
