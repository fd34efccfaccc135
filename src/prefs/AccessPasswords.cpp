#include "prefs/AccessPasswords.h"

#include "core/Init.h"
#include "platform/AtomicWriter.h"
#include "platform/PString.h"
#include "platform/Text.h"
#include "prefs/PasswordHash.h"
#include "prefs/PrefsFolder.h"

#include <QDir>

#include <array>

namespace ambrel::init {

namespace {

const QString kPasswordFileName = QStringLiteral("AMPrpss.prf");
// Record 1 names the form of the records that follow, so that a plain "true" left by anything
// else never switches the check on.
const QString kEnabled = QStringLiteral("pbkdf2:true");
const QString kDisabled = QStringLiteral("pbkdf2:false");

// Records 2 to 7: the level passwords, in level order.
const std::array<QString, 6>& levelKeys() {
    static const std::array<QString, 6> keys = {
        QStringLiteral("fullaccess"), QStringLiteral("reportsadmin"), QStringLiteral("editing"),
        QStringLiteral("reports"),    QStringLiteral("editimport"),   QStringLiteral("readonlyp"),
    };
    return keys;
}

const QString kEnableKey = QStringLiteral("enablepass");

// The file is there but not whole: the check stays on, and the operator learns why a password
// they know may not pass.
platform::Status damaged(const QString& path, const QString& cause) {
    return platform::Status::success().note(platform::withCause(
        QStringLiteral("The access password file %1 is damaged or empty, so only the user levels whose passwords "
                       "could be read can log on. Restore the file from a copy, or remove it to switch the access "
                       "passwords off and set them again in the preferences.")
            .arg(QDir::toNativeSeparators(path)),
        cause));
}

void storeNoPasswords() {
    prefsdictionary.setValue(kEnableKey, false);
    for (const QString& key : levelKeys()) prefsdictionary.setValue(key, QString());
}

// What a level's stored value becomes in the file: a hash as it stands, a password in clear
// hashed now, nothing for an empty one.
QString levelRecord(const QString& key) {
    const QString value = prefsdictionary.text(key);
    if (value.isEmpty() || PasswordHash::isHash(value)) return value;
    QString hashed = PasswordHash::hash(value);
    prefsdictionary.setValue(key, hashed);
    return hashed;
}

}  // namespace

platform::Status newloadprefs() {
    preffolder();
    const QString path = preffile(kPasswordFileName);
    const PrefFileBytes file = readpreffile(path);
    if (file.state == PrefFileBytes::State::Missing) {
        storeNoPasswords();
        return platform::Status::success();
    }
    // From here on anything short of a whole file keeps the check on.
    prefsdictionary.setValue(kEnableKey, true);
    for (const QString& key : levelKeys()) prefsdictionary.setValue(key, QString());
    if (file.state != PrefFileBytes::State::Read) return damaged(path, file.reason);

    platform::PStringReader reader(file.bytes);
    const std::optional<QString> enabled = reader.next();
    bool whole = enabled.has_value();
    for (const QString& key : levelKeys()) {
        const std::optional<QString> record = reader.next();
        if (!record) {
            whole = false;
            break;
        }
        // A record that is not a hash grants nothing: it is kept out of the settings.
        if (PasswordHash::isHash(*record)) prefsdictionary.setValue(key, *record);
    }
    if (!whole) return damaged(path, QStringLiteral("The file ends before its last record."));
    prefsdictionary.setValue(kEnableKey, platform::sameText(*enabled, kEnabled));
    return platform::Status::success();
}

platform::Status newsaveprefs() {
    preffolder();
    const QString path = preffile(kPasswordFileName);
    if (path.isEmpty()) return platform::Status::failure(QStringLiteral("No preferences folder"));
    QByteArray bytes;
    platform::appendPString(bytes, prefsdictionary.boolean(kEnableKey) ? kEnabled : kDisabled);
    for (const QString& key : levelKeys()) platform::appendPString(bytes, levelRecord(key));
    if (const platform::Status written = platform::AtomicWriter::writeFile(path, bytes); !written) {
        return platform::Status::failure(path + QStringLiteral(": ") + written.reason());
    }
    return platform::Status::success();
}

std::optional<UserLevel> accesslevel(const QString& typed) {
    if (typed.isEmpty()) return std::nullopt;
    for (int level = 0; level < int(levelKeys().size()); ++level) {
        const QString stored = prefsdictionary.text(levelKeys()[level]);
        if (stored.isEmpty()) continue;
        // A password typed in the settings window and not saved yet is still in clear.
        const bool match =
            PasswordHash::isHash(stored) ? PasswordHash::verify(typed, stored) : platform::sameText(typed, stored);
        if (match) return static_cast<UserLevel>(level);
    }
    return std::nullopt;
}

}  // namespace ambrel::init
