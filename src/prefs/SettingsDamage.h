#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Whether the main settings file is whole. The file has no header, count or sum: a file cut
// short, with bytes added, or with a record broken in the middle reads as records all the same,
// and each record after the damage gives its setting a wrong value. What shows the damage is what
// no version of the program writes: a record that the file ends inside, a file that ends where no
// version ends it (before record 83, or inside a group the reader takes whole), and control
// characters (among them the length bytes of records read out of step). What lies after the last
// record that vouches for itself (a "true" or "false", a number, a fixed text) and before the
// damage cannot be told apart from it.
namespace ambrel::init {

struct SettingsReading {
    QStringList records;  // the records read, in file order, at most 162
    // Records 1 to `trusted` are taken as read; the others take their defaults. All of them in a
    // whole file (and records past the end of an older one take their fallbacks as before).
    int trusted = 0;
    QString damage;  // what is wrong with the file; empty for a whole one
    bool whole() const { return damage.isEmpty(); }
};

SettingsReading inspectSettings(const QByteArray& bytes);

}  // namespace ambrel::init
