#include "prefs/AccessPasswords.h"

#include "core/Init.h"
#include "platform/AtomicWriter.h"
#include "platform/PString.h"
#include "platform/Text.h"
#include "prefs/DamagedFiles.h"
#include "prefs/PasswordHash.h"
#include "prefs/PrefsFolder.h"

#include <QDir>

#include <array>
#include <string>
#include <string_view>
#include <utility>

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
// they know may not pass. What was read of it is kept beside, so that the next save, which writes
// only the passwords that could be read, loses nothing that is not kept.
platform::Status damaged(const QString& path, const QString& cause, const std::optional<QByteArray>& bytes = {}) {
    QString kept;
    if (bytes) {
        const platform::Result<QString> copy = keepDamagedCopy(path, *bytes);
        kept = copy ? QStringLiteral(" It is kept as it was in %1.").arg(QDir::toNativeSeparators(*copy))
                    : QStringLiteral(" It could not be kept beside: %1").arg(copy.reason());
    }
    return platform::Status::success().note(platform::withCause(
        QStringLiteral(
            "The access password file %1 is damaged, empty or cannot be read, so only the user levels whose passwords "
            "could be read can log on.%2 Restore the file from a copy, or remove it to switch the access "
            "passwords off and set them again in the preferences.")
            .arg(QDir::toNativeSeparators(path), kept),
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

// Earlier versions scrambled every record: each character became the one whose code is a constant
// of theirs minus its own. Record 1 is "true" or "false" scrambled so, which gives the constant
// away; the same constant gives the passwords back.
struct ScrambledForm {
    char32_t constant = 0;
    bool enabled = false;
};

std::optional<ScrambledForm> scrambledFlag(const QString& record) {
    const std::u32string codes = record.toStdU32String();
    for (const auto& [word, enabled] : {std::pair{std::u32string_view(U"true"), true}, {U"false", false}}) {
        if (codes.size() != word.size()) continue;
        const char32_t constant = codes[0] + word[0];
        bool same = true;
        for (std::size_t i = 1; i < codes.size(); ++i) same = same && codes[i] + word[i] == constant;
        if (same) return ScrambledForm{.constant = constant, .enabled = enabled};
    }
    return std::nullopt;
}

// Nothing when a character would come back as no character at all.
std::optional<QString> unscrambled(const QString& record, char32_t constant) {
    std::u32string codes = record.toStdU32String();
    for (char32_t& code : codes) {
        if (code > constant) return std::nullopt;
        code = constant - code;
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    }
    return QString::fromStdU32String(codes);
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
    const std::optional<QString> flag = reader.next();
    if (!flag) return damaged(path, QStringLiteral("The file ends before its last record."), file.bytes);
    // The program's own form keeps hashes; an earlier version's keeps scrambled passwords, which
    // stay in the settings until the next save hashes them.
    const bool ownForm = platform::sameText(*flag, kEnabled) || platform::sameText(*flag, kDisabled);
    const std::optional<ScrambledForm> scrambled = ownForm ? std::nullopt : scrambledFlag(*flag);
    QStringList unreadable;
    for (int level = 0; level < int(levelKeys().size()); ++level) {
        const std::optional<QString> record = reader.next();
        if (!record) return damaged(path, QStringLiteral("The file ends before its last record."), file.bytes);
        std::optional<QString> password;
        if (scrambled) {
            password = unscrambled(*record, scrambled->constant);
        } else if (record->isEmpty() || PasswordHash::isHash(*record)) {
            password = *record;
        }
        // A record that is no password grants nothing: it is kept out of the settings.
        if (password) {
            prefsdictionary.setValue(levelKeys()[level], *password);
        } else {
            unreadable << QString::number(level + 2);
        }
    }
    // A first record that is neither form leaves the check on: a file that is not understood
    // never lets everyone in.
    if (!ownForm && !scrambled) {
        return damaged(path,
                       QStringLiteral("Its first record says neither whether passwords are asked for nor in "
                                      "which form they are kept."),
                       file.bytes);
    }
    prefsdictionary.setValue(kEnableKey, scrambled ? scrambled->enabled : platform::sameText(*flag, kEnabled));
    if (!unreadable.isEmpty()) {
        const QString records =
            unreadable.size() == 1 ? QStringLiteral("Record %1 holds") : QStringLiteral("Records %1 hold");
        return damaged(path, records.arg(unreadable.join(u", ")) + QStringLiteral(" no password that can be read."),
                       file.bytes);
    }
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
