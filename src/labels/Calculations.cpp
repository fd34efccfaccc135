#include "labels/Calculations.h"

#include "data/Gateway.h"
#include "labels/CalcExpression.h"
#include "labels/FieldFormats.h"
#include "labels/LayoutLine.h"
#include "labels/PrintJob.h"
#include "labels/QueryPlaceholders.h"
#include "platform/Numbers.h"

#include <cmath>
#include <optional>

namespace ambrel::parselabels {

namespace {

// The first column of the first row of a directive's query, on the database its line names.
std::optional<platform::DatabaseField> firstValue(PrintJob& job, const QString& directive) {
    const LayoutLine line(directive);
    const auto database = openLayoutDatabase(line.whole(3));
    if (!database) {
        job.note(database.status());
        return std::nullopt;
    }
    const BoundQuery query =
        bindPlaceholders(line.whole(2), [&job](const QString& name) { return placeholderValue(job, name, nullptr); });
    std::optional<platform::DatabaseField> value;
    if (auto rows = databaseutils::datasqlselect(*database, query.statement, query.values)) {
        if (!rows->eof()) value = rows->idxField(1);
        rows->close();
    }
    return value;
}

bool slotInRange(int slot) { return slot >= 0 && slot < kSlots; }

}  // namespace

QString totalText(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Beyond a trillion the cents no longer fit the exact formatter; plain text keeps the value.
    if (std::fabs(value) >= 1e12) return QString::number(value, 'f', 2);
    // A figure below one keeps its 0 ("0.50"), as the till and the records write amounts.
    return platform::formatNumber(value, u"0.00");
}

double totalValue(const QString& text) {
    if (text == u"NAN") return std::nan("");
    if (text == u"INF") return INFINITY;
    if (text == u"-INF") return -INFINITY;
    return platform::leadingNumber(text);
}

void getglobcount(PrintJob& job, const QString& line) {
    if (const auto value = firstValue(job, line)) job.globcount = value->stringValue();
}

void getcalcs(PrintJob& job, const QString& line) {
    if (!slotInRange(job.gcalc)) return;
    if (const auto value = firstValue(job, line))
        job.globtotal[std::size_t(job.gcalc)] = totalText(value->doubleValue());
}

void getlinecalcs(PrintJob& job, const platform::Database* database, const QString& line,
                  const platform::RecordSet* record) {
    if (database == nullptr) return;
    int& gcalc = job.gcalc;
    auto& dd = job.dd;
    auto& globtotal = job.globtotal;
    gcalc = 1;
    if (record == nullptr || record->eof()) return;

    using Kind = CalcExpression::Token::Kind;
    const LayoutLine fields(line);
    for (int k = 4; k <= fields.count() && slotInRange(gcalc); ++k, ++gcalc) {
        const auto slot = std::size_t(gcalc);
        dd[slot] = 0;
        // Every field starts afresh: an operator left pending at the end of one field never
        // reaches the next.
        CalcExpression::Operator pending = CalcExpression::Operator::None;
        CalcExpression scanner(fields.whole(k), record, {.calculationField = true});
        for (auto token = scanner.next(); token.kind != Kind::End; token = scanner.next()) {
            if (token.kind == Kind::Sum) {
                globtotal[slot] = totalText(totalValue(globtotal[slot]) + subcalc(token.sumArgument, record));
            } else if (token.kind == Kind::Operator) {
                pending = token.op;
            } else if (pending == CalcExpression::Operator::None) {
                dd[slot] = token.value;
            } else {
                dd[slot] = CalcExpression::apply(pending, dd[slot], token.value);
                globtotal[slot] = totalText(dd[slot]);
                pending = CalcExpression::Operator::None;
            }
        }
    }
}

}  // namespace ambrel::parselabels
