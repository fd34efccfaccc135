#pragma once

#include "labels/ThermalSink.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>

// The thermal printer settings file "ThermPrefs.prf" of the preferences folder: 30 lines, one
// value a line, each known by its line number; and the settings that the thermal printer
// window's controls hold.
namespace ambrel::thermal {

inline constexpr int kPrefsLines = 30;

enum class LineForm {
    List,     // a list control's text
    Field,    // an edit field's text
    Integer,  // a whole number the window keeps (positions)
    Blank,    // always empty
    Zero,     // always "0"
};

// What each line holds, from line 1: the control (or the window's value), its form, and what the
// window calls it (nothing for a value the operator does not set).
struct PrefsLine {
    QStringView name;
    LineForm form;
    QStringView caption;
};
std::span<const PrefsLine> prefsLines();
// The line (from 1) of a control; 0 when the file does not keep it.
int prefsLineOf(QStringView name);

// The values of a file's bytes (UTF-8, or Latin-1 from an older writer; lines ended by CR, LF or
// CR LF), from line 1: at most 30 (lines after the 30th are not read); a file cut short gives
// fewer, and the settings of its missing lines keep what they hold.
QStringList readPrefs(const QByteArray& bytes);
// The bytes of 30 values, each line ended by LF; a line end inside a value becomes a blank.
QByteArray writePrefs(const QStringList& values);

// A file as it was read: the values taken, from line 1, and what is wrong with it. The writer ends
// each of its 30 lines with a line end, keeps line 6 empty and lines 20 and 25 "0", and writes
// whole numbers on lines 15, 16, 28 and 29. A file that ends inside a line or before its 30th,
// holds more lines, control characters, or another text on those lines is damaged; a whole one
// reads as it always did, texts typed into its lists and fields included. Of a damaged file only
// the lines that stand where the writer put them are taken: a line end gained or lost moves every
// line after it, so a line counts only when the line after it holds what the program writes there
// (a row of its list, a number in a field) and not what it writes on the lines beside, where a
// shift would have brought that. A file cut at the end of a line whose every line is such gives
// the lines it has. The settings of the lines not taken keep the window's own (its defaults).
struct PrefsFile {
    QStringList values;
    QString damage;  // empty for a whole file
    // The settings not taken, as the window names them.
    QStringList notTaken() const;
};
PrefsFile inspectPrefs(const QByteArray& bytes);

// The file; nothing when there is no file; a failure when it cannot be read. A damaged file is
// kept beside as it was (prefs/DamagedFiles.h) and comes with the operator's note.
platform::Result<std::optional<PrefsFile>> loadPrefs(const QString& path);
// Written atomically: a failed write leaves the old file whole.
platform::Status savePrefs(const QString& path, const QStringList& values);
// The file's path in the preferences folder.
QString prefsPath();

// The setting that each control of the thermal printer window holds.
struct SettingControl {
    QStringView control;
    int index;  // the member of a control array, or -1
    QString parselabels::ThermalSettings::*setting;
};
std::span<const SettingControl> settingControls();

}  // namespace ambrel::thermal
