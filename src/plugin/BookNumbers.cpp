#include "plugin/BookNumbers.h"

#include "plugin/CheckRules.h"

namespace ambrel::barcodes {

namespace {

// Where a registrant's (or publisher's) number ends: the first `count` digits that follow the
// group, read as one number, fall below `below` for a registrant of `length` digits.
struct Range {
    long below;
    int length;
};

// ISBN groups 0 and 1, by the seven digits after the group.
constexpr Range kGroup0[] = {{2000000, 2}, {7000000, 3}, {8500000, 4}, {9000000, 5}, {9500000, 6}, {10000000, 7}};
constexpr Range kGroup1[] = {{1000000, 2}, {4000000, 3}, {5500000, 4}, {8698000, 5}, {9990000, 6}, {10000000, 7}};
// ISMN 979-0, by the eight digits after the 0.
constexpr Range kIsmn[] = {{10000000, 3}, {40000000, 4}, {70000000, 5}, {90000000, 6}, {100000000, 7}};

template <std::size_t N>
int registrantLength(const Range (&ranges)[N], const QByteArray& digits) {
    const long value = digits.toLong();
    for (const Range& range : ranges) {
        if (value < range.below) return range.length;
    }
    return ranges[N - 1].length;
}

}  // namespace

QByteArray BookNumbers::isbn(const QByteArray& nine) {
    const char check = CheckRules::modulo11(nine);
    if (nine[0] != '0' && nine[0] != '1') return "ISBN " + nine + check;
    const QByteArray rest = nine.mid(1);  // registrant and publication, 8 digits
    const int registrant =
        nine[0] == '0' ? registrantLength(kGroup0, rest.left(7)) : registrantLength(kGroup1, rest.left(7));
    return "ISBN " + nine.left(1) + '-' + rest.left(registrant) + '-' + rest.mid(registrant) + '-' + check;
}

QByteArray BookNumbers::issn(const QByteArray& seven) {
    return "ISSN " + seven.left(4) + '-' + seven.mid(4) + CheckRules::modulo11(seven);
}

QByteArray BookNumbers::ismn(const QByteArray& twelve) {
    const char check = CheckRules::ean(twelve);
    if (!twelve.startsWith("9790")) return "ISMN " + twelve + check;
    const QByteArray rest = twelve.mid(4);  // publisher and item, 8 digits
    const int publisher = registrantLength(kIsmn, rest);
    return "ISMN 979-0-" + rest.left(publisher) + '-' + rest.mid(publisher) + '-' + check;
}

}  // namespace ambrel::barcodes
