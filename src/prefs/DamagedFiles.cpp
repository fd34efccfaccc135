/*
 * Preserves the bytes of a damaged preference file beside the original and words the message about
 * it. A call to damagedFileMessage first has keepDamagedCopy find or write the copy, then asks
 * firstTelling, which remembers path and content for the life of the process. A repeat therefore
 * yields an empty text although the copy step ran again.
 */
#include "prefs/DamagedFiles.h"

#include "platform/AtomicWriter.h"
#include "platform/Files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace ambrel::init {

namespace {

// Enough names for every damage a folder will ever see; past them nothing is overwritten.
constexpr int kCopyNames = 1000;

QSet<QByteArray>& toldDamage() {
    static QSet<QByteArray> told;
    return told;
}

}  // namespace

platform::Result<QString> keepDamagedCopy(const QString& path, const QByteArray& bytes) {
    for (int n = 1; n <= kCopyNames; ++n) {
        const QString copy = path + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
        // exists() follows links and is false for one that leads nowhere, so isSymLink() is needed
        // to count that name as taken too.
        if (QFileInfo(copy).exists() || QFileInfo(copy).isSymLink()) {
            const platform::Result<QByteArray> kept = platform::readBinaryFile(copy);
            if (kept && *kept == bytes) return copy;
            continue;
        }
        // A failed write ends the search; only taken names move on to the next number.
        if (const platform::Status written = platform::AtomicWriter::writeFile(copy, bytes); !written) {
            return platform::Result<QString>::failure(written.reason());
        }
        return copy;
    }
    return platform::Result<QString>::failure(QStringLiteral("Every name for a copy beside it is taken."));
}

bool firstTelling(const QString& path, const QByteArray& damage) {
    // A path holds no NUL, so the separator keeps path and digest from running together.
    const QByteArray key = QFileInfo(path).absoluteFilePath().toUtf8() + '\0' +
                           QCryptographicHash::hash(damage, QCryptographicHash::Sha256);
    if (toldDamage().contains(key)) return false;
    toldDamage().insert(key);
    return true;
}

QString damagedFileMessage(const DamagedFileNote& note, const QByteArray& bytes, bool* copied) {
    const platform::Result<QString> copy = keepDamagedCopy(note.path, bytes);
    // Set before the early return, so the caller learns of the copy even when the text is empty.
    if (copied != nullptr) *copied = copy.ok();
    if (!firstTelling(note.path, bytes)) return {};
    QString text =
        QStringLiteral("%1 %2 is damaged: %3.").arg(note.what, QDir::toNativeSeparators(note.path), note.cause);
    if (copy) {
        text += QStringLiteral(" It is kept as it was in %1.").arg(QDir::toNativeSeparators(*copy));
    } else {
        text += QStringLiteral(" It could not be kept beside: %1 The file is left as it is.").arg(copy.reason());
    }
    if (!note.consequence.isEmpty()) text += u' ' + note.consequence;
    return text;
}

QString defaultedSettings(const QStringList& names, const QString& defaults) {
    if (names.isEmpty()) return QStringLiteral("Every setting was read from it.");
    return QStringLiteral("These settings could not be told apart from the damage and %1:\n").arg(defaults) +
           names.join(u'\n');
}

namespace detail {

void forgetToldDamage() { toldDamage().clear(); }

}  // namespace detail

}  // namespace ambrel::init
