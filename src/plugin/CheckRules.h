#pragma once

#include <QByteArray>

#include <optional>

namespace ambrel::barcodes {

// The check characters of the barcode library. Where a rule counts digits, each character counts
// as its code minus 48, so a caller checks the data before it asks for a check character that a
// symbology prints.
// An ASCII digit; the encoders' data is bytes, so no locale may widen it.
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

class CheckRules {
public:
    // EAN and UPC (ISO/IEC 15420), ITF, GS1 keys: weights 3 and 1 from the right, modulo 10.
    static char ean(const QByteArray& digits);

    // Weights count + 1 down to 2 from the left, the check character weighing 1: ISBN-10 (nine
    // digits), ISSN and the Limerick library number (seven digits). 10 is written "X".
    static char modulo11(const QByteArray& digits);

    // The library-system number of Codabar and Code 39: from the left, digits 0, 2, 4 … count
    // double with the digits of the product added, the others once; modulo 10.
    static char library(const QByteArray& digits);

    // MSI: the digits at odd positions from the right, read as one number and doubled, give the
    // sum of their digits; the other digits are added; modulo 10.
    static char msiModulo10(const QByteArray& digits);

    // Code 39 (ISO/IEC 16388 annex): the character values summed, modulo 43, as a Code 39
    // character. Nothing when a character is outside the 43.
    static std::optional<char> modulo43(const QByteArray& data);

    // Italian pharmacy code 32: eight digits; from the left the even ones count once, the odd ones
    // double with the digits of the product added; modulo 10.
    static char code32(const QByteArray& digits);

    // German PZN: six digits weighted 2 to 7 (PZN-7) or seven weighted 1 to 7 (PZN-8), modulo 11.
    // A number whose remainder is 10 is never issued: nothing.
    static std::optional<char> pzn(const QByteArray& digits);

    // The modulo-23 letter of the Irish personal number: seven digits weighted 8 down to 2 and a
    // second letter weighted 9 (A = 1 … W = 0); the remainder indexes "WABCDEFGHIJKLMNOPQRSTUV".
    static char modulo23Letter(const QByteArray& digits, char secondLetter = 0);

    // The check letter of a store group's Code 128 numbers: the digit pairs as numbers, weighted
    // 22, 21 … 1 and again from 22, modulo 23, through the same letter table.
    static char pairLetter(const QByteArray& digits);

    // Telepen: the check character's value is 127 minus the sum of the character values modulo
    // 127 (0 when that is 127).
    static int telepen(const QByteArray& values);

    // UPS tracking numbers: the 15 characters after "1Z", letters turned into digits ((code - 63)
    // modulo 10), the even positions from the left doubled, modulo 10.
    static char upsTracking(const QByteArray& characters);

    // The shipment (air waybill) number: its seven-digit serial number modulo 7.
    static char airWaybill(const QByteArray& serial);

    // The sum of the character codes modulo 10, as a digit.
    static char code10(const QByteArray& data);

    static bool allDigits(const QByteArray& data);
};

}  // namespace ambrel::barcodes
