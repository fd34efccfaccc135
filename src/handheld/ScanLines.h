#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The scanned rows as the reader window's data box holds them, one a line: a code alone, or the
// moment of the scan and its code as "short date,time,code" (the time with seconds). The downloads
// write these lines; the batch commands read them back with readScanLine.
namespace ambrel::handheld {

struct ScanRow {
    std::optional<QDateTime> scanned;  // none for a code without a time stamp
    QString code;
    friend bool operator==(const ScanRow&, const ScanRow&) = default;
};

QString scanLine(const ScanRow& row);
// The lines of a data box text, cut at carriage returns (a line feed after one is dropped too).
QList<QString> scanLines(QStringView boxText);
// A line of three comma fields whose date and time read back gives a time-stamped row; any other
// line is a code alone, trimmed.
ScanRow readScanLine(QStringView line);
// The time as the scan lines write it: 24-hour hours, minutes and seconds.
QString longTime(const QTime& time);

}  // namespace ambrel::handheld
