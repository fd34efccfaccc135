/*
 * Computes check characters for barcode data: each rule reduces the characters, usually through a
 * weighted sum, by a modulus and maps the remainder to a digit, a letter or a number. The rules
 * share no state and return the check alone, leaving the caller to append it. Digits are expected
 * rather than tested, which is what allDigits is for; modulo43 and pzn return an empty optional
 * when there is no check character.
 */
#include "plugin/CheckRules.h"

#include <string_view>

namespace ambrel::barcodes {

namespace {

int digitValue(char c) { return static_cast<unsigned char>(c) - '0'; }

// The digit that makes a sum a multiple of 10.
char tenComplement(int sum) {
    const int rest = ((sum % 10) + 10) % 10;
    return static_cast<char>('0' + (rest == 0 ? 0 : 10 - rest));
}

int digitSum(int value) {
    int sum = 0;
    for (; value > 0; value /= 10) sum += value % 10;
    return sum;
}

constexpr std::string_view kCode39 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr std::string_view kLetters23 = "WABCDEFGHIJKLMNOPQRSTUV";

}  // namespace

// Empty data passes, so a caller that needs at least one digit tests for that itself.
bool CheckRules::allDigits(const QByteArray& data) {
    for (char c : data) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Weights alternate 3, 1 from the right, whatever the length: 12 gives 2 * 3 + 1 = 7, check 3.
char CheckRules::ean(const QByteArray& digits) {
    int sum = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += weight * digitValue(digits[i]);
        weight = 4 - weight;
    }
    return tenComplement(sum);
}

char CheckRules::modulo11(const QByteArray& digits) {
    int sum = 0;
    int weight = int(digits.size()) + 1;
    for (char c : digits) sum += weight-- * digitValue(c);
    // The outer modulo turns 11 into 0. For 0317847 the weights 8 to 2 give 120, remainder 10,
    // check 1.
    const int check = (11 - ((sum % 11) + 11) % 11) % 11;
    return check == 10 ? 'X' : static_cast<char>('0' + check);
}

// Doubles from the left, first digit included; a double above 9 loses 9, so 7 counts as 5.
char CheckRules::library(const QByteArray& digits) {
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int d = digitValue(digits[i]);
        sum += i % 2 == 0 ? (2 * d > 9 ? 2 * d - 9 : 2 * d) : d;
    }
    return tenComplement(sum);
}

char CheckRules::msiModulo10(const QByteArray& digits) {
    // The doubled number's digit sum is the sum of the doubled digits' digit sums.
    int sum = 0;
    // Doubling starts at the last digit: 1234 gives 8 + 3 + 4 + 1 = 16, check 4.
    bool doubled = true;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const int d = digitValue(digits[i]);
        sum += doubled ? digitSum(2 * d) : d;
        doubled = !doubled;
    }
    return tenComplement(sum);
}

std::optional<char> CheckRules::modulo43(const QByteArray& data) {
    int sum = 0;
    for (char c : data) {
        // A character's value is its place in the table: AB gives 10 + 11 = 21, check L.
        const std::size_t value = kCode39.find(c);
        if (value == std::string_view::npos) return std::nullopt;
        sum += int(value);
    }
    return kCode39[std::size_t(sum % 43)];
}

char CheckRules::code32(const QByteArray& digits) {
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int d = digitValue(digits[i]);
        sum += i % 2 == 0 ? d : digitSum(2 * d);
    }
    // The sum's last digit is itself the check, not its complement to 10.
    return static_cast<char>('0' + sum % 10);
}

std::optional<char> CheckRules::pzn(const QByteArray& digits) {
    int sum = 0;
    // Six digits weigh 2 to 7, other lengths start at 1: 123456 gives 112, check 2.
    int weight = digits.size() == 6 ? 2 : 1;
    for (char c : digits) sum += weight++ * digitValue(c);
    const int check = sum % 11;
    if (check == 10) return std::nullopt;
    return static_cast<char>('0' + check);
}

// Seven digits weigh 8 to 2: 1234567 gives 112, remainder 20, letter T. A second letter adds 9
// times its table place; X, Y and Z, which the table lacks, add nothing.
char CheckRules::modulo23Letter(const QByteArray& digits, char secondLetter) {
    int sum = 0;
    int weight = 8;
    for (char c : digits) sum += weight-- * digitValue(c);
    if (secondLetter >= 'A' && secondLetter <= 'Z') {
        const std::size_t value = kLetters23.find(secondLetter);
        sum += 9 * (value == std::string_view::npos ? 0 : int(value));
    }
    return kLetters23[std::size_t(((sum % 23) + 23) % 23)];
}

char CheckRules::pairLetter(const QByteArray& digits) {
    int sum = 0;
    int weight = 22;
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        sum += weight * (digitValue(digits[i]) * 10 + digitValue(digits[i + 1]));
        // After 22 pairs the weights start over. 0102 gives 22 * 1 + 21 * 2 = 64, remainder 18,
        // letter R.
        weight = weight == 1 ? 22 : weight - 1;
    }
    return kLetters23[std::size_t(((sum % 23) + 23) % 23)];
}

int CheckRules::telepen(const QByteArray& values) {
    int sum = 0;
    for (char c : values) sum += static_cast<unsigned char>(c);
    const int check = 127 - sum % 127;
    // A multiple of 127 gives 0, so the result stays within 0 to 126; a sum of 130 gives 124.
    return check == 127 ? 0 : check;
}

char CheckRules::upsTracking(const QByteArray& characters) {
    int sum = 0;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char c = characters[i];
        const int value = c >= 'A' && c <= 'Z' ? (c - 63) % 10 : digitValue(c);
        sum += i % 2 == 1 ? 2 * value : value;
    }
    return tenComplement(sum);
}

char CheckRules::airWaybill(const QByteArray& serial) {
    int rest = 0;
    // Reducing at each digit keeps the number small, so a long serial does not overflow.
    for (char c : serial) rest = (rest * 10 + digitValue(c)) % 7;
    return static_cast<char>('0' + ((rest % 7) + 7) % 7);
}

// Adds character codes, not digit values: 12 gives 49 + 50 = 99, check 9.
char CheckRules::code10(const QByteArray& data) {
    int sum = 0;
    for (char c : data) sum += static_cast<unsigned char>(c);
    return static_cast<char>('0' + sum % 10);
}

}  // namespace ambrel::barcodes
