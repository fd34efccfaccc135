#pragma once

#include <QString>
#include <QStringList>

namespace ambrel::testing {

// The rows of a PDF file as poppler's pdftotext lays its pages out, each row's blanks made one and
// empty rows left out, so that a printed table reads as its cells joined by blanks.
QStringList pdfRows(const QString& file);

}  // namespace ambrel::testing
