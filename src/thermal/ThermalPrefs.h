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

// What each line holds, from line 1: the control (or the window's value) and its form.
struct PrefsLine {
    QStringView name;
    LineForm form;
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

// The file's values; nothing when there is no file; a failure when it cannot be read.
platform::Result<std::optional<QStringList>> loadPrefs(const QString& path);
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
