// The access-password file: whatever a file holds, a load, a save and a second load give the same
// switch and level passwords, and every level password that a load accepts is a hash (a record in
// clear grants nothing).
#include "FuzzSupport.h"

#include "core/Init.h"
#include "platform/Responder.h"
#include "prefs/AccessPasswords.h"
#include "prefs/PasswordHash.h"
#include "prefs/PrefsState.h"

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
    fuzzing::writeAppFile(QStringLiteral("Preferences/AMPrpss.prf"), fuzzing::bytes(data, size));

    platform::tell(init::newloadprefs());
    const QStringList loaded = passwords();
    for (qsizetype level = 1; level < loaded.size(); ++level) {
        fuzzing::check(loaded[level].isEmpty() || init::PasswordHash::isHash(loaded[level]),
                       "a level password is a hash or nothing", loaded[level]);
    }
    fuzzing::check(!init::accesslevel(QString()).has_value(), "an empty password never grants");
    fuzzing::check(init::newsaveprefs().ok(), "the file is saved");
    init::prefsdictionary.clear();
    platform::tell(init::newloadprefs());
    fuzzing::check(passwords() == loaded, "the saved file loads as the passwords that were saved",
                   loaded.join(u'\n') + QStringLiteral("\n<>\n") + passwords().join(u'\n'));
    return 0;
}
