/*
 * Lays data out as steps for Code 128: bytes to write, set switches and functions, in the order
 * they are drawn. Where escapes are accepted, unescape runs first and turns them into single
 * bytes, refusing character data from 128 up, so that make can take such a byte for a function or
 * separator. Make then either puts everything in set C, when the caller allows it and the digit
 * runs pair up, or walks the data once, packing longer digit runs into C and returning to the base
 * set after them.
 */
#include "plugin/Code128Plan.h"

#include "plugin/CheckRules.h"

#include <algorithm>

namespace ambrel::barcodes {

namespace {

// Where char is signed, bytes from 128 up are negative; the lower bound keeps the function bytes
// out.
bool isControl(char c) { return c >= 0 && c < 32; }
bool isParenthesis(char c) { return c == '(' || c == ')'; }
bool isHigh(char c) { return static_cast<unsigned char>(c) >= 128; }
// Code set A has no small letters and no "`{|}~" or DEL.
bool onlyInSetB(char c) { return c >= 96; }

// Code set C pairs digits, so every run of digits between two field separators must be even.
bool evenDigitRuns(const QByteArray& data, char separator) {
    // Other characters neither count nor end a run. "1234", separator, "56" passes; "123",
    // separator, "4" fails, although its digit total is even.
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

// The byte an escape stands for, and how many characters it takes; 0 when it is no escape.
struct Escape {
    char byte = 0;
    qsizetype length = 0;
};

Escape escapeAt(const QByteArray& data, qsizetype i) {
    const qsizetype n = data.size();
    if (data[i] != '\\' || i + 1 >= n) return {};
    switch (data[i + 1]) {
        case '1':
            return {Code128Plan::kFnc1, 2};
        case '2':
            return {Code128Plan::kFnc2, 2};
        case '3':
            return {Code128Plan::kFnc3, 2};
        case '4':
            return {Code128Plan::kFnc4, 2};
        case 'n':
            return {'\n', 2};
        case 'r':
            return {'\r', 2};
        case 't':
            return {'\t', 2};
        case 'd':
            if (i + 4 < n && isDigit(data[i + 2]) && isDigit(data[i + 3]) && isDigit(data[i + 4])) {
                // "\d065" gives 'A' and takes 5 characters. A number above 255 gets length 0, so
                // its characters stay in the data as written.
                const int value = (data[i + 2] - '0') * 100 + (data[i + 3] - '0') * 10 + (data[i + 4] - '0');
                return {static_cast<char>(value), value <= 255 ? 5 : 0};
            }
            return {};
        default:
            return {};
    }
}

}  // namespace

bool Code128Plan::unescape(const QByteArray& data, QByteArray* out, QByteArray* text) {
    // Most data has no escape and nothing to refuse: it is its own text.
    if (std::none_of(data.begin(), data.end(), [](char c) { return c == '\\' || isHigh(c); })) {
        *out = data;
        if (text != nullptr) *text = data;
        return true;
    }
    out->clear();
    if (text != nullptr) text->clear();
    out->reserve(data.size());
    if (text != nullptr) text->reserve(data.size());
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (isHigh(data[i])) return false;
        const Escape escape = escapeAt(data, i);
        if (escape.length > 0) {
            // Length 5 marks the "\dNNN" form. The function escapes also give bytes from 128 up,
            // but with length 2, and have to pass.
            if (escape.length == 5 && isHigh(escape.byte)) return false;
            out->append(escape.byte);
            // The loop's own increment takes the last character of the escape.
            i += escape.length - 1;
            continue;
        }
        out->append(data[i]);
        if (text != nullptr) text->append(data[i]);
    }
    return true;
}

bool Code128Plan::digitsOnly(const QByteArray& data, bool gs1, char separator) {
    for (char c : data) {
        if (!isDigit(c) && c != separator && !(gs1 && isParenthesis(c))) return false;
    }
    return true;
}

Code128Plan Code128Plan::make(const QByteArray& data, const Options& options) {
    Code128Plan plan;
    plan.start = options.base;
    // At most three steps a byte: a control character between two set switches.
    plan.steps.resize(3 * data.size());
    Step* out = plan.steps.data();
    const auto classify = [&](char c) -> Step {
        if (c == options.separator) return {Kind::Separator, c};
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
        for (char c : data) *out++ = classify(c);
        plan.steps.resize(out - plan.steps.data());
        return plan;
    }

    const Kind toBase = options.base == Set::A ? Kind::ToA : Kind::ToB;
    const qsizetype n = data.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = data[i];
        if (options.packDigits && isDigit(c)) {
            qsizetype end = i;
            while (end < n && isDigit(data[end])) ++end;
            const qsizetype run = end - i;
            if (run <= 3) {
                for (; i < end; ++i) *out++ = Step{Kind::Data, data[i]};
                continue;
            }
            // With base B, "12345X" starts in C with 1234, switches to B and writes 5 and X;
            // "A12345" writes A and 1 in B, then switches to C and pairs 2345.
            const bool leading = i == 0;
            if (leading) {
                plan.start = Set::C;
            } else {
                // An odd run writes its first digit in the base set and pairs the rest.
                if (run % 2 != 0) *out++ = Step{Kind::Data, data[i++]};
                *out++ = Step{Kind::ToC, c};
            }
            // A leading odd run's last digit follows in the base set.
            const qsizetype paired = leading && run % 2 != 0 ? end - 1 : end;
            for (; i < paired; ++i) *out++ = Step{Kind::Data, data[i]};
            // The index stays on this byte, which the next round writes. A run that ends the data
            // needs no switch back.
            if (i < n) *out++ = Step{toBase, data[i]};
            continue;
        }
        // The switch and the return are made for each control character, even for neighbours; this
        // is the case of three steps a byte that the buffer is sized for.
        if (options.controls && isControl(c) && options.base != Set::A) {
            *out++ = Step{Kind::ToA, c};
            *out++ = Step{Kind::Data, c};
            *out++ = Step{Kind::ToB, c};
        } else if (options.base == Set::A && onlyInSetB(c)) {
            *out++ = Step{Kind::Shift, c};
            *out++ = Step{Kind::Data, c};
        } else {
            *out++ = classify(c);
        }
        ++i;
    }
    plan.steps.resize(out - plan.steps.data());
    return plan;
}

}  // namespace ambrel::barcodes
