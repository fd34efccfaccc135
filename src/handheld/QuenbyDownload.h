#pragma once

#include "handheld/ScanLines.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What a download of the Quenby I reader gives: the received bytes in one of three forms, made into
// the lines of the reader window's data box.
//   time-stamped: the second line holds "Config :5B01"; the fourth carries the stamp YYMMDDhhmmss
//     between colons, and each record from the sixth line on is the code (after a two-character
//     prefix), DC1 and the time since the previous record in 1/250 s, in hexadecimal;
//   XML: the text holds "</device>" or "?xml"; tag lines carry the codes, and the seventh word of
//     the fifth line the stamp; a tag's "dt" gives the seconds since the previous tag, in hexadecimal;
//   plain: anything else, which goes into the box as it came, with the maker's names put right and
//     STX bytes removed.
namespace ambrel::handheld {

struct QuenbyDownload {
    enum class Form { Plain, TimeStamped, Xml };
    Form form = Form::Plain;
    QList<ScanRow> rows;  // the structured forms' rows, in order
    QString boxText;      // what the data box gets: the rows one a line, or the plain text
};

// The reason, when a stamp does not give a date and time.
platform::Result<QuenbyDownload> parseQuenbyDownload(const QByteArray& received);

// Whether the received text holds an end marker ("chk: " or "Download Done").
bool hasEndMarker(const QByteArray& received);
// The maker's names as the program shows them: "Vode" becomes "Quenby", then "Zavuzidarod"
// becomes "Orvandel", whatever their letter case.
QString withMakerNames(QString text);

}  // namespace ambrel::handheld
