#pragma once

#include "platform/Dates.h"

#include <QDateTime>
#include <QDir>
#include <QString>
#include <QSysInfo>

// What a desk tells of the run of a count or kit file kept before (stock/FileRun.h): the desk as it
// names itself (its host and its application folder) and the moment the run began.
namespace ambrel::testing {

inline QString deskWords(const QString& home) {
    return QSysInfo::machineHostName() + QStringLiteral(" (") + QDir::toNativeSeparators(home) + u')';
}

inline QString begunWords(const QDateTime& began) {
    return QStringLiteral("on ") + platform::shortDate(began.date()) + QStringLiteral(" at ") +
           platform::shortTime(began.time());
}

// Told when a run that did not reach its end is taken up: `n` of its counts (or parts taken from
// stock) are not written again.
inline QString takenUpWords(const QString& file, const QString& home, const QDateTime& began, int n, bool kit = false) {
    const QString what = kit ? (n == 1 ? QStringLiteral(" part it took from the stock is not taken again.")
                                       : QStringLiteral(" parts it took from the stock are not taken again."))
                             : (n == 1 ? QStringLiteral(" count it wrote is not written again.")
                                       : QStringLiteral(" counts it wrote are not written again."));
    return QStringLiteral("A run of ") + file + QStringLiteral(" begun ") + begunWords(began) +
           QStringLiteral(" by the desk ") + deskWords(home) + QStringLiteral(" did not reach its end: the ") +
           QString::number(n) + what;
}

// Asked when the file was run to its end before (added to the stock, or a kit check).
inline QString runAgainQuestion(const QString& file, const QString& home, const QDateTime& began, bool kit = false) {
    return file + (kit ? QStringLiteral(" was checked ") : QStringLiteral(" was counted ")) + begunWords(began) +
           QStringLiteral(" by the desk ") + deskWords(home) + QStringLiteral(", to its end: ") +
           (kit ? QStringLiteral("the parts missing then were taken from the stock. Take the missing parts from the "
                                 "stock again?")
                : QStringLiteral("its counts were added to the stock then. Add them again?"));
}

}  // namespace ambrel::testing
