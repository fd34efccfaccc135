#include "prefs/AccessPasswords.h"

#include "core/Init.h"
#include "platform/AtomicWriter.h"
#include "platform/PString.h"
#include "platform/Text.h"
#include "prefs/DamagedFiles.h"
#include "prefs/PasswordHash.h"
#include "prefs/PrefsFolder.h"

#include <QDir>

#include <algorithm>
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

// Records 2 to 7: the level passwords, in level order, and the names the Passwords page gives them.
struct Level {
    QString key;
    QString caption;
};
const std::array<Level, 6>& levels() {
    static const std::array<Level, 6> rows = {{
        {QStringLiteral("fullaccess"), QStringLiteral("Admin (Full) Access")},
        {QStringLiteral("reportsadmin"), QStringLiteral("Admin (Reports) Access")},
        {QStringLiteral("editing"), QStringLiteral("Editing Access")},
        {QStringLiteral("reports"), QStringLiteral("Reports Access")},
        {QStringLiteral("editimport"), QStringLiteral("Edit and Import Access")},
        {QStringLiteral("readonlyp"), QStringLiteral("Read Only Access")},
    }};
    return rows;
}

const QString kEnableKey = QStringLiteral("enablepass");

// The seven settings as a damaged file gave them. The file stays as it is while they are
// unchanged: written back, it would say only what could be read (passwords asked for, and none
// that opens). Setting the passwords in the preferences changes them and writes a whole file.
struct AsRead {
    bool enabled = false;
    std::array<QString, 6> passwords;
    bool operator==(const AsRead&) const = default;
};

std::optional<AsRead>& damagedAsRead() {
    static std::optional<AsRead> asRead;
    return asRead;
}

AsRead current() {
    AsRead values{.enabled = prefsdictionary.boolean(kEnableKey)};
    for (std::size_t level = 0; level < levels().size(); ++level)
        values.passwords[level] = prefsdictionary.text(levels()[level].key);
    return values;
}

void store(const AsRead& values) {
    prefsdictionary.setValue(kEnableKey, values.enabled);
    for (std::size_t level = 0; level < levels().size(); ++level)
        prefsdictionary.setValue(levels()[level].key, values.passwords[level]);
}

// What a damaged file gave of itself: the words of what follows from it say which it is.
struct Readable {
    enum class First { Unread, NotUnderstood, Understood } first = First::Unread;
    // The levels whose records were read as passwords, empty ones among them.
    std::array<bool, 6> levelsRead{};
    bool every() const {
        return std::all_of(levelsRead.begin(), levelsRead.end(), [](bool read) { return read; });
    }
    bool none() const {
        return std::none_of(levelsRead.begin(), levelsRead.end(), [](bool read) { return read; });
    }
};

// What the damage leaves of the check, and the way back to passwords that are known.
QString consequence(const AsRead& values, const Readable& readable) {
    const QString page = QStringLiteral("the Passwords page of the Preferences (Navigation menu)");
    if (!values.enabled) {
        const QString why = readable.first == Readable::First::Understood
                                ? QStringLiteral("Passwords are not asked for at the start, as the file says.")
                                : QStringLiteral(
                                      "Every password record of it was read and is empty: no password was set, so "
                                      "passwords are not asked for at the start.");
        return why + QStringLiteral(" It is left as it is until the passwords are set again on %1.").arg(page);
    }
    QStringList open;
    for (std::size_t level = 0; level < levels().size(); ++level) {
        if (!values.passwords[level].isEmpty()) open << levels()[level].caption;
    }
    QString text;
    if (!open.isEmpty()) {
        text = QStringLiteral("Passwords are asked for at the start, and only these can log on: %1.")
                   .arg(open.join(QStringLiteral(", ")));
    } else if (readable.first == Readable::First::Unread) {
        text = QStringLiteral(
            "No record of it could be read, so passwords are asked for at the start and no password opens the "
            "program.");
    } else if (readable.none()) {
        text = QStringLiteral(
            "Passwords are asked for at the start, and none of its passwords could be read: no password opens the "
            "program.");
    } else {
        QStringList unread;
        for (std::size_t level = 0; level < levels().size(); ++level) {
            if (!readable.levelsRead[level]) unread << levels()[level].caption;
        }
        text = QStringLiteral(
                   "Passwords are asked for at the start, and no password opens the program: the passwords that "
                   "could be read are empty, and those of %1 could not be read.")
                   .arg(unread.join(QStringLiteral(", ")));
    }
    text += QStringLiteral(" The file is left as it is until the passwords are set again. ");
    if (!values.passwords[0].isEmpty()) {
        return text +
               QStringLiteral("To set them again, log on with the Admin (Full) Access password and set them on %1.")
                   .arg(page);
    }
    return text + QStringLiteral(
                      "To set them again: quit; put back a whole copy of the file, or remove it, which "
                      "switches the access passwords off; then start again and set them on %1.")
                      .arg(page);
}

// The file is there but not whole, or cannot be read: the check is as the file asked, on where it
// cannot tell, and only the passwords that could be read log on. The file is kept beside as it
// was and left in place.
platform::Status damaged(const QString& path, const QString& cause, const AsRead& values, const Readable& readable,
                         const std::optional<QByteArray>& bytes = {}) {
    store(values);
    damagedAsRead() = values;
    QString text;
    if (bytes) {
        text = damagedFileMessage({.what = QStringLiteral("The access password file"),
                                   .path = path,
                                   .cause = cause,
                                   .consequence = consequence(values, readable)},
                                  *bytes);
    } else if (firstTelling(path, cause.toUtf8())) {
        text = platform::withCause(
                   QStringLiteral("The access password file %1 cannot be read.").arg(QDir::toNativeSeparators(path)),
                   cause) +
               u'\n' + consequence(values, readable);
    }
    return platform::Status::success().note(text);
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
    damagedAsRead().reset();
    if (file.state == PrefFileBytes::State::Missing) {
        store({});
        return platform::Status::success();
    }
    // Until the first record says otherwise, the check is on.
    AsRead values{.enabled = true};
    Readable readable;
    if (file.state != PrefFileBytes::State::Read) return damaged(path, file.reason, values, readable);

    const QString endsEarly = QStringLiteral("it ends before its last record");
    platform::PStringReader reader(file.bytes);
    const std::optional<QString> flag = reader.next();
    if (!flag) return damaged(path, endsEarly, values, readable, file.bytes);
    // The program's own form keeps hashes; an earlier version's keeps scrambled passwords, which
    // stay in the settings until the next save hashes them.
    const bool ownForm = platform::sameText(*flag, kEnabled) || platform::sameText(*flag, kDisabled);
    const std::optional<ScrambledForm> scrambled = ownForm ? std::nullopt : scrambledFlag(*flag);
    readable.first = ownForm || scrambled ? Readable::First::Understood : Readable::First::NotUnderstood;
    if (ownForm || scrambled) values.enabled = scrambled ? scrambled->enabled : platform::sameText(*flag, kEnabled);
    QStringList unreadable;
    bool cut = false;
    for (std::size_t level = 0; level < levels().size(); ++level) {
        const std::optional<QString> record = reader.next();
        if (!record) {
            cut = true;
            break;
        }
        std::optional<QString> password;
        if (scrambled) {
            password = unscrambled(*record, scrambled->constant);
        } else if (record->isEmpty() || PasswordHash::isHash(*record)) {
            password = *record;
        }
        // A record that is no password grants nothing: it is kept out of the settings.
        if (password) {
            values.passwords[level] = *password;
            readable.levelsRead[level] = true;
        } else {
            unreadable << QString::number(level + 2);
        }
    }
    // A first record that is neither form leaves the check on: a file that is not understood
    // never lets everyone in. Only where every password record was read and is empty was no
    // password ever set, and a check would guard nothing but keep everyone out.
    if (readable.first == Readable::First::NotUnderstood) {
        values.enabled = !readable.every() || std::any_of(values.passwords.begin(), values.passwords.end(),
                                                          [](const QString& password) { return !password.isEmpty(); });
        return damaged(path,
                       QStringLiteral("its first record says neither whether passwords are asked for nor in which "
                                      "form they are kept"),
                       values, readable, file.bytes);
    }
    if (cut) return damaged(path, endsEarly, values, readable, file.bytes);
    if (!unreadable.isEmpty()) {
        const QString records =
            unreadable.size() == 1 ? QStringLiteral("record %1 holds") : QStringLiteral("records %1 hold");
        return damaged(path, records.arg(unreadable.join(u", ")) + QStringLiteral(" no password that can be read"),
                       values, readable, file.bytes);
    }
    store(values);
    if (reader.atEnd()) return platform::Status::success();
    // Every record was read whole: the next save writes them without what follows.
    const QString note =
        damagedFileMessage({.what = QStringLiteral("The access password file"),
                            .path = path,
                            .cause = QStringLiteral("bytes that are no record of it follow its last record (%1 bytes "
                                                    "in all)")
                                         .arg(file.bytes.size()),
                            .consequence = QStringLiteral("Every password was read from it; what follows them is left "
                                                          "out when the settings are next saved.")},
                           file.bytes);
    return platform::Status::success().note(note);
}

platform::Status newsaveprefs() {
    preffolder();
    const QString path = preffile(kPasswordFileName);
    if (path.isEmpty()) return platform::Status::failure(QStringLiteral("No preferences folder"));
    if (damagedAsRead() && *damagedAsRead() == current()) return platform::Status::success();
    QByteArray bytes;
    platform::appendPString(bytes, prefsdictionary.boolean(kEnableKey) ? kEnabled : kDisabled);
    for (const Level& level : levels()) platform::appendPString(bytes, levelRecord(level.key));
    if (const platform::Status written = platform::AtomicWriter::writeFile(path, bytes); !written) {
        return platform::Status::failure(path + QStringLiteral(": ") + written.reason());
    }
    damagedAsRead().reset();
    return platform::Status::success();
}

std::optional<UserLevel> accesslevel(const QString& typed) {
    if (typed.isEmpty()) return std::nullopt;
    for (std::size_t level = 0; level < levels().size(); ++level) {
        const QString stored = prefsdictionary.text(levels()[level].key);
        if (stored.isEmpty()) continue;
        // A password typed in the settings window and not saved yet is still in clear.
        const bool match =
            PasswordHash::isHash(stored) ? PasswordHash::verify(typed, stored) : platform::sameText(typed, stored);
        if (match) return static_cast<UserLevel>(level);
    }
    return std::nullopt;
}

namespace detail {

void forgetDamagedPasswordFile() { damagedAsRead().reset(); }

}  // namespace detail

}  // namespace ambrel::init
