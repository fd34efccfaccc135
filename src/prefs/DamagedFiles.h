#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A preference file that was not whole when it was read (cut short, bytes added, a record broken)
// is told to the operator and kept beside it as it was, under a name that nothing else writes and
// no later copy takes over: what the program could not read stays there to be restored from. Its
// readers take only what they can tell apart from the damage, the rest their defaults. Each damage
// is told once in a run: the settings are loaded more than once at a start, and a file that is
// left as it was reads the same again.
namespace ambrel::init {

// The copy of a damaged file: "<name>.damaged" beside it, or "<name>.damaged-2" and on when that
// name holds other bytes; a copy of the same bytes is not made twice. The copy's path.
platform::Result<QString> keepDamagedCopy(const QString& path, const QByteArray& bytes);

// What the operator reads: which file (`what` and its path), what is wrong with it, where it was
// kept (or why it could not be), and what the program does about it.
struct DamagedFileNote {
    QString what;  // "The settings file"
    QString path;
    QString cause;        // "it ends in the middle of record 80"
    QString consequence;  // sentences that follow where the copy is
};
// Keeps the copy and words the note; `copied` tells whether the copy was written. Empty when the
// same bytes of the same file were told before in this run.
QString damagedFileMessage(const DamagedFileNote& note, const QByteArray& bytes, bool* copied = nullptr);

// True the first time in this run that this file is told with this damage (its bytes, or the
// cause where it could not be read at all).
bool firstTelling(const QString& path, const QByteArray& damage);

// "These settings could not be told apart from the damage and take their defaults:" with the
// names, or that every setting was read.
QString defaultedSettings(const QStringList& names, const QString& defaults = QStringLiteral("take their defaults"));

namespace detail {
// Forgets which damage was told (part of resetPrefsState).
void forgetToldDamage();
}  // namespace detail

}  // namespace ambrel::init
