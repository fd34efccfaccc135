#include "prefs/DamagedFiles.h"

#include "platform/AtomicWriter.h"
#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>

namespace ambrel::init {

namespace {

// Enough names for every damage a folder will ever see; past them nothing is overwritten.
constexpr int kCopyNames = 1000;

}  // namespace

platform::Result<QString> keepDamagedCopy(const QString& path, const QByteArray& bytes) {
    for (int n = 1; n <= kCopyNames; ++n) {
        const QString copy = path + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
        if (QFileInfo(copy).exists() || QFileInfo(copy).isSymLink()) {
            const platform::Result<QByteArray> kept = platform::readBinaryFile(copy);
            if (kept && *kept == bytes) return copy;
            continue;
        }
        if (const platform::Status written = platform::AtomicWriter::writeFile(copy, bytes); !written) {
            return platform::Result<QString>::failure(written.reason());
        }
        return copy;
    }
    return platform::Result<QString>::failure(QStringLiteral("Every name for a copy beside it is taken."));
}

QString damagedFileMessage(const DamagedFileNote& note, const QByteArray& bytes, bool* copied) {
    const platform::Result<QString> copy = keepDamagedCopy(note.path, bytes);
    if (copied != nullptr) *copied = copy.ok();
    QString text =
        QStringLiteral("%1 %2 is damaged: %3.").arg(note.what, QDir::toNativeSeparators(note.path), note.cause);
    if (copy) {
        text += QStringLiteral(" It is kept as it was in %1.").arg(QDir::toNativeSeparators(*copy));
    } else {
        text += QStringLiteral(" It could not be kept beside: %1 The file is left as it is.").arg(copy.reason());
    }
    if (note.defaulted.isEmpty()) {
        text += QStringLiteral(" Every setting was read from it.");
    } else {
        text += QStringLiteral(" These settings could not be told apart from the damage and %1: %2.")
                    .arg(note.defaults, note.defaulted.join(QStringLiteral(", ")));
    }
    return text;
}

}  // namespace ambrel::init
