#pragma once

#include "platform/DatabaseField.h"

#include <QString>

namespace ambrel::parselabels {

// A column that holds a moment's seconds count, as the short date of that moment.
QString secondsAsDate(const platform::DatabaseField& field);

}  // namespace ambrel::parselabels
