#pragma once

#include <QString>

namespace ambrel::platform {
class RecordSet;
}

// An item's yearly depreciation: from its purchase year to the current one, a line for each year
// with a positive rate and a last line with the value left.
namespace ambrel::datastore {

// The texts of an item's cost, depreciation rates and purchase date, as stored or typed.
struct DepreciationFields {
    QString cost;   // "£1000": a leading sign above "9" is the currency sign
    QString rates;  // "20,20,20" per cent a year, or "50:10,10" with a base percentage
    QString purchaseDate;
};

// The schedule as of the given year: "Year 2021 Depreciation: £200.00", ..., "Current Value:
// £400.00", every line ended by CR. Empty when the purchase date is no date or no year has a rate.
QString depreciationSchedule(const DepreciationFields& fields, int currentYear);

// The schedule of the record set's current item row (itemfield32 to 34), as of the clock's year;
// a stored cost is trimmed and cleaned of character 194 first.
QString calcdepreciation(const platform::RecordSet& record);

}  // namespace ambrel::datastore
