#pragma once

#include <QString>

// Two text functions of the barcode module that the preference store, the settings window and
// the record search use as well as the label engine, so they sit below all of them.
namespace ambrel::barcodes {

// The code brought to exactly n characters: a longer code keeps its rightmost n, a shorter one
// gets "0" in front; n of 0 (or below) gives the empty text.
QString setlen(const QString& code, int n);

// The ISBN-10 form of a 13-digit Bookland code: its characters 4 to 12 and the ISO 2108 check
// character over them ("X" for 10). A character that is not a digit, or a missing one, counts 0.
QString isbncheck(const QString& code);

}  // namespace ambrel::barcodes
