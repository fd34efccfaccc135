// The access-password file: whatever a file holds, the save after a load keeps the switch, leaves a
// file that could not be read whole as it was, and otherwise writes every level password as a hash
// (a scrambled one of an earlier version included); a second load gives the same switch and level
// passwords as the save left.
#include "FuzzSupport.h"

#include "core/Init.h"
#include "platform/Files.h"
#include "platform/Responder.h"
#include "prefs/AccessPasswords.h"
#include "prefs/PasswordHash.h"
#include "prefs/PrefsState.h"

#include <QDir>
#include <QStringList>

using namespace ambrel;

namespace {

const QStringList kKeys = {QStringLiteral("enablepass"), QStringLiteral("fullaccess"), QStringLiteral("reportsadmin"),
                           QStringLiteral("editing"),    QStringLiteral("reports"),    QStringLiteral("editimport"),
                           QStringLiteral("readonlyp")};

QStringList passwords() {
    QStringList out;
    for (const QString& key : kKeys) out.append(init::prefsdictionary.text(key));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::startApplication();
    fuzzing::freshState();
    init::resetPrefsState();
    // The copies of earlier inputs' damaged files go: each input's copy takes the first name.
    QDir preferences(QDir(fuzzing::appFolder()).filePath(QStringLiteral("Preferences")));
    for (const QString& copy : preferences.entryList({QStringLiteral("AMPrpss.prf.damaged*")}, QDir::Files)) {
        preferences.remove(copy);
    }
    fuzzing::writeAppFile(QStringLiteral("Preferences/AMPrpss.prf"), fuzzing::bytes(data, size));
    // The save hashes the passwords of a scrambled file: one round each keeps an input within the
    // time limit, and the form of what is written stays the same.
    init::PasswordHash::setIterationsForTests(1);

    const QByteArray input = fuzzing::bytes(data, size);
    const platform::Status loaded = init::newloadprefs();
    const QString told = loaded.reason();
    const bool enabled = init::prefsdictionary.boolean(QStringLiteral("enablepass"));
    fuzzing::check(!init::accesslevel(QString()).has_value(), "an empty password never grants");
    fuzzing::check(init::newsaveprefs().ok(), "the file is saved");
    const QByteArray written =
        platform::readBinaryFile(QDir(fuzzing::appFolder()).filePath(QStringLiteral("Preferences/AMPrpss.prf")))
            .valueOr(QByteArray());
    // A file that could not be read whole stays as it was, never rewritten with what was read of it.
    const bool unreadable =
        told.contains(QStringLiteral(" is damaged: ")) && !told.contains(QStringLiteral("follow its last record"));
    fuzzing::check(!unreadable || written == input, "a damaged file is left as it is", told);
    fuzzing::check(!unreadable || platform::readBinaryFile(preferences.filePath(QStringLiteral("AMPrpss.prf.damaged")))
                                          .valueOr(QByteArray()) == input,
                   "a damaged file is kept beside as it was", told);
    const QStringList saved = passwords();
    if (written != input) {
        for (qsizetype level = 1; level < saved.size(); ++level) {
            fuzzing::check(saved[level].isEmpty() || init::PasswordHash::isHash(saved[level]),
                           "a saved level password is a hash or nothing", saved[level]);
        }
    }
    fuzzing::check(init::prefsdictionary.boolean(QStringLiteral("enablepass")) == enabled, "the save keeps the switch");
    init::prefsdictionary.clear();
    std::ignore = init::newloadprefs();
    fuzzing::check(passwords() == saved, "the saved file loads as the passwords that were saved",
                   saved.join(u'\n') + QStringLiteral("\n<>\n") + passwords().join(u'\n'));
    return 0;
}
