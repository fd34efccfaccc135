/*
 * Cuts an expression into tokens and works out its value in one pass, without building a tree.
 * Each call to next() moves position_ past one token, and subcalc asks for tokens until the end,
 * holding a running result and one pending operator that apply() combines with the next operand.
 * Field names are looked up in the record at the moment they are met.
 */
#include "labels/CalcExpression.h"

#include "data/Gateway.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace ambrel::parselabels {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isNameCharacter(QChar c) { return isDigit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

CalcExpression::Operator operatorOf(QChar c) {
    switch (c.unicode()) {
        case u'*':
            return CalcExpression::Operator::Multiply;
        case u'+':
            return CalcExpression::Operator::Add;
        case u'-':
            return CalcExpression::Operator::Subtract;
        case u'/':
            return CalcExpression::Operator::Divide;
        default:
            return CalcExpression::Operator::None;
    }
}

}  // namespace

bool CalcExpression::blank(QChar c) const {
    return c == u' ' || c == u'\t' || (options_.calculationField && (c == u'(' || c == u')'));
}

CalcExpression::Token CalcExpression::next() {
    for (;;) {
        while (position_ < text_.size() && blank(text_.at(position_))) ++position_;
        // position_ stays at the end of the text, so further calls return End again.
        if (position_ >= text_.size()) return {};
        const QChar c = text_.at(position_);

        // Tested before names, or the letters "sum" would be taken for a field. The argument runs
        // to the first ")" or, without one, to the end of the text, and is handed over
        // unevaluated.
        if (options_.calculationField && platform::startsWithText(text_.mid(position_), u"sum(")) {
            const qsizetype from = position_ + 4;
            const qsizetype close = text_.indexOf(u')', from);
            const qsizetype end = close < 0 ? text_.size() : close;
            position_ = close < 0 ? end : end + 1;
            return {.kind = Token::Kind::Sum, .sumArgument = text_.mid(from, end - from).toString()};
        }
        // A sign is never part of a number: "-5" gives Subtract and then 5, which subcalc turns
        // into 0 - 5 = -5.
        if (const Operator op = operatorOf(c); op != Operator::None) {
            ++position_;
            return {.kind = Token::Kind::Operator, .op = op};
        }
        const qsizetype start = position_;
        if (isDigit(c)) {
            while (position_ < text_.size() && (isDigit(text_.at(position_)) || text_.at(position_) == u'.'))
                ++position_;
            return {.kind = Token::Kind::Operand,
                    .value = platform::leadingNumber(text_.mid(start, position_ - start))};
        }
        while (position_ < text_.size() && isNameCharacter(text_.at(position_))) ++position_;
        // No character was consumed, so without this step the loop would never end.
        if (position_ == start) {
            ++position_;  // begins no token
            continue;
        }
        const auto field = databaseutils::getfield(record_, text_.mid(start, position_ - start));
        return {.kind = Token::Kind::Operand, .value = field ? field->doubleValue() : 0.0};
    }
}

double CalcExpression::apply(Operator op, double result, double operand) {
    switch (op) {
        case Operator::None:
            return operand;
        case Operator::Multiply:
            return result * operand;
        case Operator::Add:
            return result + operand;
        case Operator::Subtract:
            return result - operand;
        case Operator::Divide:
            return result / operand;
    }
    return operand;
}

double subcalc(const QString& expression, const platform::RecordSet* record) {
    // With the default options no Sum token arises, so each token below that is not an operator
    // carries a value.
    CalcExpression scanner(expression, record);
    double result = 0;
    CalcExpression::Operator pending = CalcExpression::Operator::None;
    for (auto token = scanner.next(); token.kind != CalcExpression::Token::Kind::End; token = scanner.next()) {
        if (token.kind == CalcExpression::Token::Kind::Operator) {
            pending = token.op;
        } else {
            // For "2+3*4" the result runs 0, 2, 5, 20. An operator left over at the end has no
            // effect.
            result = CalcExpression::apply(pending, result, token.value);
            pending = CalcExpression::Operator::None;
        }
    }
    return result;
}

}  // namespace ambrel::parselabels
