#include "plugin/Code128Plan.h"

namespace ambrel::barcodes {

namespace {

constexpr char kFnc1 = char(134);
constexpr char kFnc2 = char(129);
constexpr char kFnc3 = char(128);
constexpr char kFnc4 = char(133);

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isControl(char c) { return c == '\r' || c == '\n' || c == '\t'; }
bool isParenthesis(char c) { return c == '(' || c == ')'; }

// Code set C pairs digits, so every run of digits between two field separators must be even;
// parentheses take no symbol character and do not break a run.
bool evenDigitRuns(const QByteArray& data, char separator) {
    int digits = 0;
    for (char c : data) {
        if (c == separator) {
            if (digits % 2 != 0) return false;
            digits = 0;
        } else if (isDigit(c)) {
            ++digits;
        }
    }
    return digits % 2 == 0;
}

}  // namespace

QByteArray Code128Plan::unescape(const QByteArray& data, QByteArray* text) {
    if (!data.contains('\\')) {
        if (text != nullptr) *text = data;
        return data;
    }
    QByteArray out;
    out.reserve(data.size());
    if (text != nullptr) text->reserve(data.size());
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c == '\\' && i + 1 < n) {
            const char code = data[i + 1];
            char replaced = 0;
            qsizetype length = 2;
            switch (code) {
                case '1':
                    replaced = kFnc1;
                    break;
                case '2':
                    replaced = kFnc2;
                    break;
                case '3':
                    replaced = kFnc3;
                    break;
                case '4':
                    replaced = kFnc4;
                    break;
                case 'n':
                    replaced = '\n';
                    break;
                case 'r':
                    replaced = '\r';
                    break;
                case 't':
                    replaced = '\t';
                    break;
                case 'd':
                    if (i + 4 < n && isDigit(data[i + 2]) && isDigit(data[i + 3]) && isDigit(data[i + 4])) {
                        const int value = (data[i + 2] - '0') * 100 + (data[i + 3] - '0') * 10 + (data[i + 4] - '0');
                        if (value <= 255) {
                            replaced = static_cast<char>(value);
                            length = 5;
                        } else {
                            length = 0;
                        }
                    } else {
                        length = 0;
                    }
                    break;
                default:
                    length = 0;
                    break;
            }
            if (length > 0) {
                out.append(replaced);
                i += length - 1;
                continue;
            }
        }
        out.append(c);
        if (text != nullptr) text->append(c);
    }
    return out;
}

bool Code128Plan::digitsOnly(const QByteArray& data, bool gs1, char separator) {
    for (char c : data) {
        if (!isDigit(c) && c != separator && !(gs1 && isParenthesis(c))) return false;
    }
    return true;
}

Code128Plan Code128Plan::make(const QByteArray& data, const Options& options) {
    Code128Plan plan;
    plan.steps.reserve(data.size() + 8);
    const auto classify = [&](char c) -> Step {
        if (c == options.separator) return {Kind::Separator, c};
        if (options.gs1 && isParenthesis(c)) return {Kind::NoSymbol, c};
        switch (c) {
            case kFnc1:
                return {Kind::Fnc1, c};
            case kFnc2:
                return {Kind::Fnc2, c};
            case kFnc3:
                return {Kind::Fnc3, c};
            case kFnc4:
                return {Kind::Fnc4, c};
            default:
                return {Kind::Data, c};
        }
    };

    if (options.allowStartC && evenDigitRuns(data, options.separator)) {
        plan.start = Set::C;
        for (char c : data) plan.steps.push_back(classify(c));
        return plan;
    }

    const qsizetype n = data.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = data[i];
        if (isDigit(c)) {
            qsizetype end = i;
            while (end < n && isDigit(data[end])) ++end;
            const qsizetype run = end - i;
            if (run <= 3) {
                for (; i < end; ++i) plan.steps.push_back({Kind::Data, data[i]});
                continue;
            }
            const bool leading = i == 0;
            if (leading) {
                plan.start = Set::C;
            } else {
                // An odd run writes its first digit in set B and pairs the rest.
                if (run % 2 != 0) plan.steps.push_back({Kind::Data, data[i++]});
                plan.steps.push_back({Kind::ToC, c});
            }
            const qsizetype paired = leading && run % 2 != 0 ? end - 1 : end;
            for (; i < paired; ++i) plan.steps.push_back({Kind::Data, data[i]});
            if (i < n) plan.steps.push_back({Kind::ToB, data[i]});
            // A leading odd run's last digit follows in set B.
            continue;
        }
        if (options.controls && isControl(c)) {
            plan.steps.push_back({Kind::ToA, c});
            plan.steps.push_back({Kind::Data, c});
            plan.steps.push_back({Kind::ToB, c});
            ++i;
            continue;
        }
        plan.steps.push_back(classify(c));
        ++i;
    }
    return plan;
}

}  // namespace ambrel::barcodes
