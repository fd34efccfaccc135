#include "data/booking/UnsettledWrites.h"

#include "data/booking/PendingItems.h"
#include "platform/Application.h"
#include "platform/AtomicWriter.h"
#include "platform/Files.h"
#include "prefs/DamagedFiles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSet>

#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace ambrel::datastore {

namespace {

// How long a desk waits for another that holds the file's lock (a rewrite takes milliseconds).
constexpr int kLockWaitMilliseconds = 5000;
// The prefixes of this version's desks that the file remembers for the next desk to take up.
constexpr qsizetype kDesksKept = 16;

const QString kWrites = QStringLiteral("writes");
const QString kDesks = QStringLiteral("desks");
const QString kToldElsewhere = QStringLiteral("toldElsewhere");

struct KindWord {
    WriteKind kind;
    QLatin1StringView word;
};
// An earlier version reads an entry of a word it does not know as a later version's, and keeps it.
constexpr std::array<KindWord, 8> kKindWords{{{WriteKind::Booking, QLatin1StringView("booking")},
                                              {WriteKind::Reservation, QLatin1StringView("reservation")},
                                              {WriteKind::Move, QLatin1StringView("move")},
                                              {WriteKind::Balance, QLatin1StringView("balance")},
                                              {WriteKind::Stock, QLatin1StringView("stock")},
                                              {WriteKind::Link, QLatin1StringView("link")},
                                              {WriteKind::Record, QLatin1StringView("record")},
                                              {WriteKind::StockRun, QLatin1StringView("stockrun")}}};

// The write's fields over `object`, the entry as it was read: what a later version added to it stays.
QJsonObject toJson(const KeptWrite& kept, QJsonObject object = {}) {
    const LostWrite& write = kept.write;
    object.insert(QStringLiteral("databases"), write.databases);
    object.insert(QStringLiteral("token"), write.token);
    object.insert(QStringLiteral("mark"), write.mark);
    object.insert(QStringLiteral("what"), write.what);
    object.insert(QStringLiteral("number"), write.number);
    object.insert(QStringLiteral("retry"), write.retry);
    if (!write.run.isEmpty()) object.insert(QStringLiteral("run"), write.run);
    object.insert(QStringLiteral("written"), kept.foundWritten);
    for (const KindWord& row : kKindWords) {
        if (row.kind == write.kind) object.insert(QStringLiteral("kind"), QString(row.word));
    }
    return object;
}

// What an entry of the file is to this version.
enum class EntryIs { Known, OfALaterVersion, Damaged };

EntryIs fromJson(const QJsonValue& value, KeptWrite& kept) {
    if (!value.isObject()) return EntryIs::Damaged;
    const QJsonObject object = value.toObject();
    const QJsonValue kind = object.value(u"kind");
    if (!kind.isString() || kind.toString().isEmpty()) return EntryIs::Damaged;
    bool known = false;
    for (const KindWord& row : kKindWords) {
        if (kind.toString() == row.word) {
            kept.write.kind = row.kind;
            known = true;
        }
    }
    if (!known) return EntryIs::OfALaterVersion;
    if (!object.value(u"token").isString()) return EntryIs::Damaged;
    LostWrite& write = kept.write;
    write.databases = object.value(u"databases").toString();
    write.token = object.value(u"token").toString();
    write.what = object.value(u"what").toString();
    // An earlier version's entry has no mark: it is looked up by what else shows it.
    write.mark = object.value(u"mark").toString();
    write.number = object.value(u"number").toString();
    write.retry = object.value(u"retry").toString();
    write.run = object.value(u"run").toString();
    kept.foundWritten = object.value(u"written").toBool();
    return EntryIs::Known;
}

QStringList textsOf(const QJsonValue& value) {
    QStringList texts;
    for (const QJsonValue& text : value.toArray()) {
        if (text.isString()) texts.append(text.toString());
    }
    return texts;
}

// What the file holds.
struct Contents {
    // The file's object as it was read: what a later version keeps there besides stays.
    QJsonObject top;
    QList<KeptWrite> writes;
    // Each write's entry as it was read, by its token.
    QHash<QString, QJsonObject> entries;
    // The entries of kinds that this version does not know, as they were.
    QJsonArray laterKinds;
    // The prefixes of this version's desks, the oldest first.
    QStringList desks;
    // The databases whose writes the operator was told are kept while others are in use.
    QStringList toldElsewhere;
};

QByteArray bytesOf(const Contents& contents) {
    QJsonArray writes = contents.laterKinds;
    for (const KeptWrite& write : contents.writes)
        writes.append(toJson(write, contents.entries.value(write.write.token)));
    QJsonObject top = contents.top;
    top.insert(kWrites, writes);
    top.insert(kDesks, QJsonArray::fromStringList(contents.desks));
    if (contents.toldElsewhere.isEmpty()) {
        top.remove(kToldElsewhere);
    } else {
        top.insert(kToldElsewhere, QJsonArray::fromStringList(contents.toldElsewhere));
    }
    return QJsonDocument(top).toJson();
}

// The contents of the bytes; false beside them when the bytes are not whole.
std::pair<Contents, bool> parse(const QByteArray& bytes) {
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    Contents contents;
    bool whole = document.isObject() && document.object().value(kWrites).isArray();
    if (!whole) return {std::move(contents), false};
    contents.top = document.object();
    contents.desks = textsOf(contents.top.value(kDesks));
    contents.toldElsewhere = textsOf(contents.top.value(kToldElsewhere));
    for (const QJsonValue& entry : contents.top.value(kWrites).toArray()) {
        KeptWrite write;
        switch (fromJson(entry, write)) {
            case EntryIs::Known:
                contents.entries.insert(write.write.token, entry.toObject());
                contents.writes.append(std::move(write));
                break;
            case EntryIs::OfALaterVersion:
                contents.laterKinds.append(entry);
                break;
            case EntryIs::Damaged:
                whole = false;
                break;
        }
    }
    return {std::move(contents), whole};
}

// What this run knows of the file, and of this desk.
struct FileState {
    QString path;
    // The contents as the file held them at `version` (nothing: there was no file).
    bool read = false;
    std::optional<platform::FileVersion> version;
    Contents contents;
    // The last read or rewrite failed, and the operator was told so.
    bool failureTold = false;
    QSet<QString> unkept;
    QString desk;
    std::unique_ptr<QLockFile> deskLock;
};

FileState& fileState() {
    static FileState known;
    // A test that takes another application folder starts from nothing.
    if (known.path != UnsettledWrites::path()) {
        known = FileState();
        known.path = UnsettledWrites::path();
    }
    return known;
}

QString shown(const QString& file) { return QDir::toNativeSeparators(file); }

// A failure told once until the file has been read or written again.
platform::Status failed(FileState& file, const QString& text) {
    const bool told = file.failureTold;
    file.failureTold = true;
    return platform::Status::failure(told ? QString() : text);
}

QString lockFailure(const QLockFile& lock) {
    switch (lock.error()) {
        case QLockFile::LockFailedError:
            return QStringLiteral("Another desk on this application folder holds %1.").arg(shown(lock.fileName()));
        case QLockFile::PermissionError:
            return QStringLiteral("The lock %1 cannot be made: no right to write in its folder.")
                .arg(shown(lock.fileName()));
        case QLockFile::NoError:
        case QLockFile::UnknownError:
            break;
    }
    return QStringLiteral("The lock %1 cannot be made.").arg(shown(lock.fileName()));
}

// Held while the file is read and rewritten, so that no desk on the folder rewrites it meanwhile.
class FileLock {
public:
    explicit FileLock(const FileState& file) : lock_(file.path + QStringLiteral(".lock")) {
        held_ = lock_.tryLock(kLockWaitMilliseconds);
    }
    bool held() const { return held_; }
    QString failure() const { return lockFailure(lock_); }

private:
    QLockFile lock_;
    bool held_ = false;
};

platform::Status write(FileState& file, const Contents& contents) {
    if (const platform::Status written = platform::AtomicWriter::writeFile(file.path, bytesOf(contents)); !written) {
        return written;
    }
    file.contents = contents;
    file.version = platform::fileVersion(file.path);
    file.read = file.version.has_value();
    file.failureTold = false;
    return platform::Status::success();
}

QString readFailure(const FileState& file, const QString& cause) {
    return platform::withCause(
        QStringLiteral("The writes whose answer was lost, kept in %1, cannot be read: until they can, this desk "
                       "neither looks them up nor keeps another to look up later.")
            .arg(shown(file.path)),
        cause);
}

// The contents of the file now: those read last while it is the same file. A file that is not
// whole is kept beside as it was, and what could be read of it takes its place, so that the
// operator hears of it once (told in `notes`); `locked` says whether the caller holds the lock.
platform::Result<const Contents*> current(FileState& file, bool locked, platform::Status& notes) {
    const std::optional<platform::FileVersion> now = platform::fileVersion(file.path);
    if (file.read && now == file.version) return &file.contents;
    if (!now) {
        file.contents = Contents();
        file.version.reset();
        file.read = true;
        file.failureTold = false;
        return &file.contents;
    }
    const platform::Result<QByteArray> bytes = platform::readBinaryFile(file.path);
    if (!bytes) return failed(file, readFailure(file, bytes.reason()));
    auto [contents, whole] = parse(*bytes);
    if (whole) {
        file.contents = std::move(contents);
        file.version = now;
        file.read = true;
        file.failureTold = false;
        return &file.contents;
    }
    if (!locked) {
        // Mended under the lock, from the file as it is then.
        const FileLock lock(file);
        if (!lock.held()) return failed(file, readFailure(file, lock.failure()));
        return current(file, true, notes);
    }
    const platform::Result<QString> copy = init::keepDamagedCopy(file.path, *bytes);
    const platform::Status mended = copy ? write(file, contents) : copy.status();
    QString text =
        QStringLiteral("The writes whose answer was lost, kept in %1, are not all readable").arg(shown(file.path));
    text += copy
                ? QStringLiteral(
                      ": the file is kept as it was in %1. Those that cannot be read are not looked up; "
                      "check their records against the log.")
                      .arg(shown(*copy))
                : QStringLiteral(". Those that cannot be read are not looked up; check their records against the log.");
    platform::logFailure(u"Unsettled writes", text);
    if (!mended) {
        // Read as it is until it can be mended; told once.
        file.contents = std::move(contents);
        file.version = now;
        file.read = true;
        notes.note(failed(file, platform::withCause(text, mended.reason())));
        return &file.contents;
    }
    notes.note(text);
    return &file.contents;
}

// The oldest of a kind of write go once more than `most` of them are kept; what went.
QStringList bound(QList<KeptWrite>& writes, int most, const std::function<bool(const KeptWrite&)>& counted) {
    qsizetype kept = 0;
    for (const KeptWrite& write : writes) kept += counted(write) ? 1 : 0;
    QStringList gone;
    for (qsizetype n = 0; n < writes.size() && kept > most;) {
        if (!counted(writes.at(n))) {
            ++n;
            continue;
        }
        gone.append(writes.at(n).write.what);
        writes.removeAt(n);
        --kept;
    }
    return gone;
}

// One line of the log for what went: "The count ..., whose answer was lost ..." or "3 writes whose
// answer was lost ... (the oldest first: ...)".
void logGone(const QStringList& gone, const QString& one, const QString& many, int most) {
    if (gone.isEmpty()) return;
    if (gone.size() == 1) {
        platform::logNote(u"Unsettled writes", gone.first() + one.arg(most));
        return;
    }
    constexpr qsizetype kNamed = 3;
    QString named = gone.mid(0, kNamed).join(QStringLiteral("; "));
    if (gone.size() > kNamed) named += QStringLiteral(" and %1 more").arg(gone.size() - kNamed);
    platform::logNote(u"Unsettled writes", many.arg(gone.size()).arg(most) + QStringLiteral(" (the oldest first: ") +
                                               named + QStringLiteral(")."));
}

bool keptElsewhere(const KeptWrite& write, const QString& inForce) {
    return !write.foundWritten && write.write.databases != inForce;
}

void bound(QList<KeptWrite>& writes) {
    logGone(
        bound(writes, UnsettledWrites::kFoundWrittenKept, [](const KeptWrite& write) { return write.foundWritten; }),
        QStringLiteral(", found written after its answer was lost, is no longer kept for a retry of it: more than "
                       "%1 are."),
        QStringLiteral("%1 writes found written after their answer was lost are no longer kept for a retry: more "
                       "than %2 are"),
        UnsettledWrites::kFoundWrittenKept);
    const QString inForce = PendingItems::databasesInForce();
    logGone(bound(writes, UnsettledWrites::kElsewhereKept,
                  [&](const KeptWrite& write) { return keptElsewhere(write, inForce); }),
            QStringLiteral(", whose answer was lost on databases that are not in use, is no longer kept to be looked "
                           "up: more than %1 are."),
            QStringLiteral("%1 writes whose answer was lost on databases that are not in use are no longer kept to be "
                           "looked up: more than %2 are"),
            UnsettledWrites::kElsewhereKept);
}

QString newPrefix() {
    return u'c' + QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

// The lock that a running desk holds on its prefix for as long as it runs; one whose desk ended
// (a kill included) is taken by the next.
std::unique_ptr<QLockFile> deskLock(const FileState& file, const QString& prefix) {
    auto lock = std::make_unique<QLockFile>(file.path + QStringLiteral(".") + prefix + QStringLiteral(".lock"));
    // Held for as long as the desk runs: only a desk that is not running any more lets it go.
    lock->setStaleLockTime(0);
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}

// The databases of a key of PendingItems::databasesInForce(), as the operator knows them.
QString databasesText(const QString& key) {
    const QStringList parts = key.split(u'|');
    if (parts.size() < 7) return key;
    const QString names = QStringLiteral("%1, %2 and %3").arg(parts.at(4), parts.at(5), parts.at(6));
    switch (static_cast<platform::DatabaseBackend>(parts.at(0).toInt())) {
        case platform::DatabaseBackend::MySql:
            return names + QStringLiteral(" on ") + parts.at(1);
        case platform::DatabaseBackend::Odbc:
            return names + QStringLiteral(" of the data source ") + parts.at(2);
        case platform::DatabaseBackend::Embedded:
            return names + QStringLiteral(" in ") + shown(parts.at(3));
        case platform::DatabaseBackend::Server:
            return names + QStringLiteral(" of the database server ") + parts.at(1);
    }
    return names;
}

}  // namespace

QString UnsettledWrites::path() { return platform::appPath(u"unsettledwrites.json"); }

platform::Result<QList<KeptWrite>> UnsettledWrites::read() {
    FileState& file = fileState();
    platform::Status notes = platform::Status::success();
    const platform::Result<const Contents*> contents = current(file, false, notes);
    if (!contents) return contents.status();
    return platform::Result<QList<KeptWrite>>((*contents)->writes, notes);
}

platform::Status UnsettledWrites::update(const std::function<void(QList<KeptWrite>&)>& change) {
    FileState& file = fileState();
    platform::Status notes = platform::Status::success();
    const FileLock lock(file);
    platform::Result<const Contents*> read =
        lock.held() ? current(file, true, notes)
                    : platform::Result<const Contents*>(platform::Status::failure(QString()));
    Contents next = read ? **read : file.contents;
    const QList<KeptWrite> before = next.writes;
    change(next.writes);
    bound(next.writes);
    QSet<QString> had;
    for (const KeptWrite& write : before) had.insert(write.write.token);
    // What the change added could not be kept: `failure` says why, once.
    const auto unkept = [&](const platform::Status& failure) {
        for (const KeptWrite& write : next.writes) {
            if (!had.contains(write.write.token)) file.unkept.insert(write.write.token);
        }
        return failure.after(notes);
    };
    const auto notWritten = [&](const QString& cause) {
        return unkept(failed(
            file, platform::withCause(
                      QStringLiteral("What was promised about the writes whose answer was lost could not be kept in "
                                     "%1: this desk cannot keep a write to look up later until it can write there.")
                          .arg(shown(file.path)),
                      cause)));
    };
    if (!lock.held()) return notWritten(lock.failure());
    if (!read) return unkept(read.status());
    if (bytesOf(next) == bytesOf(**read)) return notes;
    if (const platform::Status written = write(file, next); !written) return notWritten(written.reason());
    for (const KeptWrite& write : next.writes) file.unkept.remove(write.write.token);
    return notes;
}

bool UnsettledWrites::unkept(const QString& token) { return fileState().unkept.contains(token); }

QStringList UnsettledWrites::unkeptTokens() {
    const QSet<QString>& unkept = fileState().unkept;
    return {unkept.cbegin(), unkept.cend()};
}

namespace {

// The writes kept for databases other than those in force, counted by their databases in the order
// they come.
std::pair<QHash<QString, int>, QStringList> countedElsewhere(const QList<KeptWrite>& writes, const QString& inForce) {
    QHash<QString, int> elsewhere;
    QStringList order;
    for (const KeptWrite& write : writes) {
        if (!keptElsewhere(write, inForce)) continue;
        if (!elsewhere.contains(write.write.databases)) order.append(write.write.databases);
        ++elsewhere[write.write.databases];
    }
    return {elsewhere, order};
}

// More than are kept for databases not in use (a file that an earlier version, or one that bounded
// nothing, wrote): the oldest are let go now, under the lock, and the operator and the log are told
// in one line what stays and what went. Nothing when the file cannot be rewritten: told as it is.
std::optional<QString> letGoElsewhere(FileState& file, const QString& inForce) {
    const FileLock lock(file);
    if (!lock.held()) return std::nullopt;
    platform::Status ignored = platform::Status::success();
    const platform::Result<const Contents*> locked = current(file, true, ignored);
    if (!locked) return std::nullopt;
    Contents next = **locked;
    const qsizetype gone = bound(next.writes, UnsettledWrites::kElsewhereKept, [&](const KeptWrite& write) {
                               return keptElsewhere(write, inForce);
                           }).size();
    if (gone == 0) return std::nullopt;
    const auto [elsewhere, order] = countedElsewhere(next.writes, inForce);
    QStringList stay;
    for (const QString& databases : order) {
        stay.append(
            QStringLiteral("%1 for the databases %2").arg(elsewhere.value(databases)).arg(databasesText(databases)));
    }
    next.toldElsewhere = order;
    if (!write(file, next)) return std::nullopt;
    const QString text =
        QStringLiteral(
            "%1 writes whose answer was lost were kept for databases that are not in use, more than the %2 that are "
            "kept: the oldest %3 are let go, and their records are to be checked against the log; the newest %2 "
            "stay, to be looked up when their databases are in use again (%4).")
            .arg(gone + UnsettledWrites::kElsewhereKept)
            .arg(UnsettledWrites::kElsewhereKept)
            .arg(gone)
            .arg(stay.join(QStringLiteral("; ")));
    platform::logNote(u"Unsettled writes", text);
    return text;
}

}  // namespace

platform::Status UnsettledWrites::keptForOtherDatabases(const QString& inForce) {
    FileState& file = fileState();
    platform::Status notes = platform::Status::success();
    const platform::Result<const Contents*> read = current(file, false, notes);
    if (!read) return notes;
    const auto [elsewhere, order] = countedElsewhere((*read)->writes, inForce);
    qsizetype kept = 0;
    for (const int count : elsewhere) kept += count;
    if (kept > kElsewhereKept) {
        if (const std::optional<QString> letGo = letGoElsewhere(file, inForce)) return notes.note(*letGo);
    }
    QStringList untold;
    for (const QString& databases : order) {
        const QString text =
            QStringLiteral(
                "%1 whose answer was lost %2 kept for the databases %3, which are not in use: %4 looked up "
                "when they are in use again.")
                .arg(elsewhere.value(databases) == 1 ? QStringLiteral("1 write")
                                                     : QStringLiteral("%1 writes").arg(elsewhere.value(databases)),
                     elsewhere.value(databases) == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                     databasesText(databases),
                     elsewhere.value(databases) == 1 ? QStringLiteral("it is") : QStringLiteral("they are"));
        platform::logNote(u"Unsettled writes", text);
        if (!(*read)->toldElsewhere.contains(databases)) {
            notes.note(text);
            untold.append(databases);
        }
    }
    // Told again should they be left once more after their databases were in use.
    QStringList told = (*read)->toldElsewhere;
    told.removeIf([&](const QString& databases) { return !elsewhere.contains(databases); });
    told += untold;
    if (told == (*read)->toldElsewhere) return notes;
    const FileLock lock(file);
    if (!lock.held()) return notes;
    platform::Status ignored = platform::Status::success();
    const platform::Result<const Contents*> locked = current(file, true, ignored);
    if (!locked) return notes;
    Contents next = **locked;
    next.toldElsewhere = told;
    // What the operator was told stays told when it cannot be noted: told again at the next start.
    std::ignore = write(file, next);
    return notes;
}

QString UnsettledWrites::deskMark() {
    FileState& file = fileState();
    if (!file.desk.isEmpty()) return file.desk;
    // Taken holding the file's lock, so that two desks that start at once take two prefixes.
    const FileLock lock(file);
    platform::Status ignored = platform::Status::success();
    const platform::Result<const Contents*> read =
        lock.held() ? current(file, true, ignored)
                    : platform::Result<const Contents*>(platform::Status::failure(QString()));
    if (read) {
        for (const QString& prefix : (*read)->desks) {
            if (auto held = deskLock(file, prefix)) {
                file.deskLock = std::move(held);
                return file.desk = prefix;
            }
        }
        const QString made = newPrefix();
        if (auto held = deskLock(file, made)) {
            Contents next = **read;
            next.desks.append(made);
            while (next.desks.size() > kDesksKept) next.desks.removeFirst();
            if (write(file, next)) {
                file.deskLock = std::move(held);
                return file.desk = made;
            }
        }
    }
    // A desk whose folder cannot keep its prefix takes one for this run: its marks are left when it
    // ends, as marks that do no harm.
    return file.desk = newPrefix();
}

void UnsettledWrites::forget() {
    FileState& file = fileState();
    file = FileState();
    QFile::remove(path());
}

}  // namespace ambrel::datastore
