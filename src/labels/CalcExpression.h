#pragma once

#include <QString>
#include <QStringView>

namespace ambrel::platform {
class RecordSet;
}

namespace ambrel::parselabels {

struct CalcOptions {
    // The fields of a "<Calculations" line: parentheses are skipped like blanks and "sum(" ... ")"
    // is a token of its own.
    bool calculationField = false;
};

// The tokens of a short arithmetic expression over the current record's fields: the operators
// "*", "+", "-", "/", numbers ("12", "2.5") and field names (letters and digits). Blanks are
// skipped, and so is a character that can begin no token. A field the record lacks counts as 0.
class CalcExpression {
public:
    enum class Operator { None = 0, Multiply = 1, Add = 2, Subtract = 3, Divide = 4 };

    struct Token {
        enum class Kind { End, Operator, Operand, Sum } kind = Kind::End;
        Operator op = Operator::None;
        double value = 0;
        QString sumArgument;  // the text between "sum(" and ")"
    };

    CalcExpression(QStringView text, const platform::RecordSet* record, const CalcOptions& options = {})
        : text_(text), record_(record), options_(options) {}

    Token next();

    // The running value after applying a pending operator to an operand; division follows IEEE 754.
    static double apply(Operator op, double result, double operand);

private:
    bool blank(QChar c) const;

    QStringView text_;
    const platform::RecordSet* record_;
    CalcOptions options_;
    qsizetype position_ = 0;
};

// The value of an expression, its operators applied from left to right as they are met (no
// precedence, no grouping); a number or name with no operator pending replaces the running value.
double subcalc(const QString& expression, const platform::RecordSet* record);

}  // namespace ambrel::parselabels
