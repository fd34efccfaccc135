#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A preference file that was not whole when it was read (cut short, bytes added, a record broken)
// is told to the operator and kept beside it as it was, under a name that nothing else writes and
// no later copy takes over: what the program could not read stays there to be restored from. Its
// readers take only what they can tell apart from the damage, the rest their defaults.
namespace ambrel::init {

// The copy of a damaged file: "<name>.damaged" beside it, or "<name>.damaged-2" and on when that
// name holds other bytes; a copy of the same bytes is not made twice. The copy's path.
platform::Result<QString> keepDamagedCopy(const QString& path, const QByteArray& bytes);

// What the operator reads: which file (`what` and its path), what is wrong with it, where it was
// kept (or why it could not be), and which settings took their defaults; `whole` says what was read
// where none did.
struct DamagedFileNote {
    QString what;  // "The settings file"
    QString path;
    QString cause;  // "it ends in the middle of record 80"
    QStringList defaulted;
    QString defaults = QStringLiteral("take their defaults");
};
// Keeps the copy and words the note; `copied` tells whether the copy was written.
QString damagedFileMessage(const DamagedFileNote& note, const QByteArray& bytes, bool* copied = nullptr);

}  // namespace ambrel::init
