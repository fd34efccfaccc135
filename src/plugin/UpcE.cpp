/*
 * Converts between the eleven digits of UPC-A and the six of UPC-E, and looks up the parity
 * pattern for a check digit. The sixth digit names the rule used, so suppress and expand must keep
 * matching branches.
 */
#include "plugin/UpcE.h"

#include "plugin/CheckRules.h"

namespace ambrel::barcodes {

std::optional<QByteArray> UpcE::suppress(const QByteArray& upcA) {
    if (upcA.size() != 11 || upcA[0] != '0' || !CheckRules::allDigits(upcA)) return std::nullopt;
    const QByteArray maker = upcA.mid(1, 5);
    const QByteArray product = upcA.mid(6, 5);
    // The last digit says where the manufacturer's number ends and how many zeros were dropped.
    if (maker.endsWith("00") && maker[2] <= '2' && product.startsWith("00")) {
        // 12000 and 00345 give 12, 345 and 0, that is 123450, which expand turns back into
        // 01200000345.
        return maker.left(2) + product.right(3) + maker[2];
    }
    if (maker.endsWith("00") && product.startsWith("000")) return maker.left(3) + product.right(2) + '3';
    if (maker.endsWith('0') && product.startsWith("0000")) return maker.left(4) + product.right(1) + '4';
    // Only 5 to 9 fit here, since expand reads a last digit of 0 to 4 as another rule.
    if (product.startsWith("0000") && product[4] >= '5') return maker + product[4];
    return std::nullopt;
}

// The caller must pass six digits; the last one picks the branch.
QByteArray UpcE::expand(const QByteArray& six) {
    const char last = six[5];
    QByteArray maker;
    QByteArray product;
    if (last <= '2') {
        maker = six.left(2) + last + "00";
        product = "00" + six.mid(2, 3);
    } else if (last == '3') {
        maker = six.left(3) + "00";
        product = "000" + six.mid(3, 2);
    } else if (last == '4') {
        maker = six.left(4) + "0";
        product = "0000" + six.mid(4, 1);
    } else {
        maker = six.left(5);
        product = "0000" + QByteArray(1, last);
    }
    return "0" + maker + product;
}

const char* UpcE::parity(char checkDigit) {
    static const char* const kParity[10] = {
        "BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA", "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB",
    };
    return kParity[checkDigit - '0'];
}

}  // namespace ambrel::barcodes
