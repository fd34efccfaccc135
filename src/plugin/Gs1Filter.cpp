/*
 * Copies GS1 data field by field and puts a separator after each variable-length field that more
 * data follows. An opening parenthesis starts a lookup of the identifier behind it in the chosen
 * table, and the entry found tells how far the field may reach. The parentheses are copied along
 * at first, because they mark where fields begin, and are removed from the result in one pass at
 * the end.
 */
#include "plugin/Gs1Filter.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace ambrel::barcodes {

namespace {

// An identifier (matched as a prefix of the field) and the length of its block counted from the
// identifier's first digit, closing parenthesis included: exact for fixed fields, the most for
// variable ones.
struct Identifier {
    std::string_view prefix;
    // For "01" this is 2 digits, the parenthesis and 14 digits, 17 in all. The prefix "31" covers
    // four-digit identifiers such as 3103: 4 + 1 + 6 = 11.
    int length;
    bool variable;
};

// Longer prefixes first, so that "7001" is tried before any two-digit prefix.
constexpr Identifier kFull[] = {
    {"7001", 18, false}, {"7002", 35, true},  {"7003", 15, false}, {"8001", 19, false}, {"8002", 25, true},
    {"8003", 35, true},  {"8004", 35, true},  {"8005", 11, false}, {"8006", 23, false}, {"8007", 35, true},
    {"8008", 17, false}, {"8018", 23, false}, {"8020", 30, true},  {"8100", 11, false}, {"8101", 15, false},
    {"8102", 7, false},  {"240", 34, true},   {"241", 34, true},   {"242", 10, true},   {"250", 34, true},
    {"251", 34, true},   {"253", 34, true},   {"254", 24, true},   {"390", 20, true},   {"391", 23, true},
    {"392", 20, true},   {"393", 20, true},   {"400", 34, true},   {"401", 34, true},   {"402", 21, false},
    {"403", 34, true},   {"410", 17, false},  {"411", 17, false},  {"412", 17, false},  {"413", 17, false},
    {"414", 17, false},  {"415", 17, false},  {"420", 13, true},   {"421", 16, true},   {"422", 7, false},
    {"423", 19, true},   {"424", 7, false},   {"425", 7, false},   {"426", 7, false},   {"703", 35, true},
    {"00", 21, false},   {"01", 17, false},   {"02", 17, false},   {"10", 23, true},    {"11", 9, false},
    {"13", 9, false},    {"15", 9, false},    {"17", 9, false},    {"20", 5, false},    {"21", 23, true},
    {"22", 32, true},    {"23", 22, true},    {"30", 11, true},    {"31", 11, false},   {"32", 11, false},
    {"33", 11, false},   {"34", 11, false},   {"35", 11, false},   {"36", 11, false},   {"37", 11, true},
    {"9", 36, true},
};

// An identifier missing here, such as "240", counts as unknown and its field gets no separator.
// Some limits are also lower than in kFull: "400" allows 33 instead of 34.
constexpr Identifier kThermal[] = {
    {"8001", 19, false}, {"8004", 33, true}, {"8005", 11, false}, {"400", 33, true}, {"410", 17, false},
    {"411", 17, false},  {"412", 17, false}, {"420", 12, true},   {"421", 15, true}, {"00", 21, false},
    {"01", 17, false},   {"02", 17, false},  {"10", 23, true},    {"11", 9, false},  {"13", 9, false},
    {"15", 9, false},    {"17", 9, false},   {"20", 5, false},    {"21", 23, true},  {"22", 32, true},
    {"23", 22, true},    {"30", 11, true},   {"31", 11, false},   {"32", 11, false}, {"37", 11, true},
    {"9", 36, true},
};

// The first match wins, so the order of the table matters. `from` must not lie past the end of the
// data; the result points into the static table, or is null when no prefix fits.
const Identifier* lookUp(std::span<const Identifier> table, const QByteArray& data, qsizetype from) {
    const QByteArrayView rest = QByteArrayView(data).sliced(from);
    for (const Identifier& identifier : table) {
        if (rest.startsWith(QByteArrayView(identifier.prefix.data(), qsizetype(identifier.prefix.size())))) {
            return &identifier;
        }
    }
    return nullptr;
}

}  // namespace

QByteArray Gs1Filter::apply(const QByteArray& data, Table table, char separator) {
    const std::span<const Identifier> identifiers =
        table == Table::Full ? std::span<const Identifier>(kFull) : std::span<const Identifier>(kThermal);
    QByteArray out;
    out.reserve(data.size() + 8);
    qsizetype i = 0;
    const qsizetype n = data.size();
    while (i < n) {
        if (data[i] != '(') {
            out.append(data[i++]);
            continue;
        }
        out.append(data[i++]);
        const Identifier* identifier = i < n ? lookUp(identifiers, data, i) : nullptr;
        if (identifier == nullptr) {
            // An identifier the filter does not know: one character, and on.
            if (i < n) out.append(data[i++]);
            continue;
        }
        // A fixed field takes its full length without looking for a parenthesis, cut short only by
        // the end of the data.
        qsizetype end = std::min(n, i + identifier->length);
        if (identifier->variable) {
            const qsizetype nextField = data.indexOf('(', i);
            if (nextField >= 0) end = std::min(end, nextField);
        }
        out.append(data.mid(i, end - i));
        i = end;
        // With "(10)AB(21)7" the first field ends at the second parenthesis and gets a separator,
        // while the last one reaches the end and gets none: "10AB", separator, "217". A variable
        // field cut off at its greatest length gets one too.
        if (identifier->variable && i < n) out.append(separator);
    }
    // The parentheses take no symbol character; digits on both sides of one belong to one run.
    out.removeIf([](char c) { return c == '(' || c == ')'; });
    return out;
}

}  // namespace ambrel::barcodes
