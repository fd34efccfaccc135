#include "plugin/LibraryNumber.h"

#include "plugin/CheckRules.h"

namespace ambrel::barcodes {

LibraryNumber LibraryNumber::of(const QByteArray& data) {
    const QByteArray given = data.left(kLength);
    QByteArray digits = given;
    digits.replace(" ", "");
    const char check = CheckRules::library(digits);

    LibraryNumber number;
    number.framed.append('A').append(digits).append(check).append('B');
    if (given.contains(' ')) {
        // The blanks stay where they stood; the check digit comes last.
        number.text = given;
        number.text.append(check);
    } else {
        // 1, 4 and 8 characters, then the check digit, two blanks between the groups.
        number.text.append(digits.mid(0, 1)).append("  ").append(digits.mid(1, 4)).append("  ");
        number.text.append(digits.mid(5, 8)).append("  ").append(check);
    }
    return number;
}

}  // namespace ambrel::barcodes
