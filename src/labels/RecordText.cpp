/*
 * Goes from the column's text through seconds to a moment, dropping its time of day.
 */
#include "labels/RecordText.h"

#include "platform/Dates.h"

namespace ambrel::parselabels {

QString secondsAsDate(const platform::DatabaseField& field) {
    return platform::shortDate(platform::momentFromSeconds(platform::secondsFromText(field.stringValue())).date());
}

}  // namespace ambrel::parselabels
