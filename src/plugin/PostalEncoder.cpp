#include "plugin/PostalEncoder.h"

#include "plugin/SymbolFrame.h"

#include <string_view>

namespace ambrel::barcodes {

namespace {

// Reading order of the 6-by-6 table: row r, column c holds kTable[(r - 1) * 6 + c - 1].
constexpr std::string_view kTable = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Which of a character's four bars have an ascender (by its row) and a descender (by its column).
constexpr std::string_view kHalves[6] = {"0011", "0101", "0110", "1001", "1010", "1100"};

// Bar states: 1 tracker, 2 with descender, 3 with ascender, 4 full.
QByteArray states(char c) {
    if (c == '(') return "3";
    if (c == ')') return "4";
    if (c == '-') c = 'X';
    const std::size_t position = kTable.find(c);
    if (position == std::string_view::npos) return {};
    const std::string_view top = kHalves[position / 6];
    const std::string_view bottom = kHalves[position % 6];
    QByteArray bars;
    for (std::size_t i = 0; i < 4; ++i) bars.append(char('1' + (top[i] == '1' ? 2 : 0) + (bottom[i] == '1' ? 1 : 0)));
    return bars;
}

QByteArray fourState(const QByteArray& data, bool royalMail, bool human) {
    QByteArray bars;
    if (royalMail) bars.append('3');  // start
    const QByteArray checked = royalMail ? data + PostalEncoder::royalMailCheck(data) : data;
    for (char c : checked) bars.append(states(c));
    if (royalMail) bars.append('4');  // stop

    QByteArray result;
    result.reserve(3 * (bars.size() * 2 + 4) + 6 + data.size());
    // Top row: ascenders; middle: the tracker of every bar; bottom: descenders.
    const auto hasPart = [](char state, int row) {
        return row == 1 || (row == 0 ? state >= '3' : state == '2' || state == '4');
    };
    for (int row = 0; row < 3; ++row) {
        result.append("\x81\x81\x81");  // 15 units of quiet zone
        for (char state : bars) result.append(hasPart(state, row) ? "\x8c\x81" : "\x81\x81");
        result.append('\r');
    }
    if (human) result.append(SymbolFrame::kTextIndent).append(data);
    return result;
}

// Five bars per digit, '1' full.
constexpr std::string_view kPostnetBars[10] = {"11000", "00011", "00101", "00110", "01001",
                                               "01010", "01100", "10001", "10010", "10100"};

QByteArray postnet(const QByteArray& data) {
    QByteArray result;
    result.reserve(data.size() * 5 + 10);
    result.append('|');
    const auto digit = [&result](char c) {
        if (c < '0' || c > '9') return;
        for (char bar : kPostnetBars[c - '0']) result.append(bar == '1' ? '|' : '~');
    };
    for (char c : data) digit(c);
    digit(PostalEncoder::postnetCheck(data));
    result.append('|').append('\r');
    return result;
}

}  // namespace

char PostalEncoder::royalMailCheck(const QByteArray& data) {
    int rows = 0;
    int columns = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const std::size_t position = kTable.find(data[i]);
        if (position == std::string_view::npos) {
            // A character outside the table counts its position for both.
            rows += int(i);
            columns += int(i);
        } else {
            rows += int(position / 6) + 1;
            columns += int(position % 6) + 1;
        }
    }
    const int row = rows % 6 == 0 ? 6 : rows % 6;
    const int column = columns % 6 == 0 ? 6 : columns % 6;
    return kTable[std::size_t((row - 1) * 6 + column - 1)];
}

char PostalEncoder::postnetCheck(const QByteArray& data) {
    int sum = 0;
    for (char c : data) sum += static_cast<unsigned char>(c) - '0';
    const int rest = ((sum % 10) + 10) % 10;
    return static_cast<char>('0' + (rest == 0 ? 0 : 10 - rest));
}

QByteArray PostalEncoder::encode(PostalForm form, const QByteArray& data, const SymbolOptions& options) {
    if (form == PostalForm::Postnet) return postnet(data);
    QByteArray capitals = data;
    for (char& c : capitals) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return fourState(capitals, form == PostalForm::RoyalMail, options.human);
}

}  // namespace ambrel::barcodes
