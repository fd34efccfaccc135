#pragma once

#include <QString>

namespace ambrel::datastore {

// The hire units from now until the due-back date, as the setting
// duedatequantity says: "Hourly", "Daily", "Weekly" or "Monthly"; never below 1. A text that is no
// date, and any other setting, give 1. Hours are those that really pass, a clock change included;
// days and weeks are counted on the calendar, so that a date three days ahead is three days
// whatever the clocks do; months by the month numbers alone.
int calcquantityfromdate(const QString& dueBack);

}  // namespace ambrel::datastore
