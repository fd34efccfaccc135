#pragma once

#include "prefs/SettingsRecords.h"

#include <QString>
#include <QVariant>

#include <string>

namespace ambrel::testing {

// A value for every record of the settings file, unlike its neighbours, put into the program's
// state where the record's setting lives.
QVariant sampleValue(const init::SettingsRecord& row);
void putSample(const init::SettingsRecord& row);
void putAllSamples();

// What the program's state holds for the record's setting (for ID parts, the key; the global is
// checked apart); invalid for records that are not taken back.
QVariant settingOf(const init::SettingsRecord& row);

// "bool:true", "int:5", "text:abc" or "none": a value together with its kind, for comparisons
// that show both.
std::string kindAndText(const QVariant& value);

const init::SettingsRecord& record(int number);

}  // namespace ambrel::testing
