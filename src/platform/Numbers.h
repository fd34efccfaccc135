#pragma once

#include <QString>
#include <QStringView>

// Number texts as the program stores them: "." is always the decimal separator, and reading a
// text takes its leading number (nothing readable gives 0).
namespace ambrel::platform {

double leadingNumber(QStringView text);
// The leading number's whole part, exactly (also past 2^53); beyond the 64-bit range the largest
// number of its sign.
qint64 leadingInteger(QStringView text);

// Formats with a pattern of the forms the program uses: "0", "#", "0.00", "#.00", "#,##0.00",
// "00000" (zero padding). "#" before the point drops a lone leading zero ("#.00" gives ".50").
QString formatNumber(double value, QStringView pattern);

// Whole numbers as plain decimal text.
QString integerText(qint64 value);

// The program's one conversion of a computed number to a whole one (pixels, dots, counts): the
// fraction is dropped, toward zero; values beyond the 32-bit range stop at its ends and a value
// that is not a number gives 0.
int wholeNumber(double value);

}  // namespace ambrel::platform
