/*
 * Cuts or pads barcode text and derives ISBN-10 codes purely by character position.
 */
#include "core/BarcodeText.h"

namespace ambrel::barcodes {

QString setlen(const QString& code, int n) {
    if (n <= 0) return {};
    QString text = code.size() > n ? code.right(n) : code;
    if (text.size() < n) text.prepend(QString(n - text.size(), u'0'));
    return text;
}

QString isbncheck(const QString& code) {
    int sum = 0;
    // The weights run from 10 down to 2: for 9780306406157 the sum is 130, 130 % 11 is 9, and the
    // check character 2 gives 0306406152.
    for (int p = 4; p <= 12; ++p) {
        const QChar c = p <= code.size() ? code.at(p - 1) : QChar();
        if (c >= u'0' && c <= u'9') sum += (c.unicode() - u'0') * (14 - p);
    }
    const int check = 11 - sum % 11;
    const QString last = check == 10 ? QStringLiteral("X") : check == 11 ? QStringLiteral("0") : QString::number(check);
    return code.mid(3, 9) + last;
}

}  // namespace ambrel::barcodes
