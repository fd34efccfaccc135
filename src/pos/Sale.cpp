#include "pos/Sale.h"

#include "platform/Text.h"

#include <climits>

namespace ambrel::pos {

namespace {

SaleLine lineOf(const SaleEntry& entry) {
    return {.entry = entry,
            .figures = lineFigures(Money::fromText(entry.price), entry.discount, entry.rate, entry.quantity)};
}

bool samePrices(const SaleEntry& a, const SaleEntry& b) {
    return Money::fromText(a.price) == Money::fromText(b.price) && a.discount == b.discount &&
           Money::fromCents(100'000'000).percent(a.rate) == Money::fromCents(100'000'000).percent(b.rate);
}

}  // namespace

QStringList SaleLine::cells() const {
    return {entry.code,
            entry.description,
            QString::number(entry.quantity),
            entry.price,
            entry.discount.toText(),
            figures.taxPerUnit.toText(),
            figures.lineTotal.toText()};
}

bool Sale::allBooked() const {
    for (const SaleLine& line : lines_) {
        if (!line.booked) return false;
    }
    return true;
}

platform::Result<int> Sale::add(const SaleEntry& entry) {
    for (const int row : rowsByCode_.value(platform::foldedText(entry.code))) {
        SaleLine& line = lines_[static_cast<std::size_t>(row)];
        if (line.booked || !samePrices(line.entry, entry)) continue;
        if (qint64(line.entry.quantity) + entry.quantity > INT_MAX) {
            return platform::Result<int>::failure(
                platform::Code::Invalid,
                QStringLiteral("The line of %1 cannot take %2 more: its quantity would pass %3.")
                    .arg(entry.code)
                    .arg(entry.quantity)
                    .arg(INT_MAX));
        }
        SaleEntry merged = line.entry;
        merged.description = entry.description;
        merged.quantity += entry.quantity;
        count(line, -1);
        line = lineOf(merged);
        count(line, 1);
        return row;
    }
    return append(entry);
}

int Sale::append(const SaleEntry& entry) {
    lines_.push_back(lineOf(entry));
    count(lines_.back(), 1);
    rowsByCode_[platform::foldedText(entry.code)].append(size() - 1);
    return size() - 1;
}

void Sale::clear() {
    lines_.clear();
    rowsByCode_.clear();
    totals_ = {};
}

void Sale::count(const SaleLine& line, int sign) {
    const Money net = Money::fromText(line.entry.price) - line.entry.discount;
    totals_.subtotal += net * line.entry.quantity * sign;
    totals_.tax += line.figures.taxPerUnit * line.entry.quantity * sign;
    totals_.total += line.figures.lineTotal * sign;
}

void Sale::reindex() {
    rowsByCode_.clear();
    for (int row = 0; row < size(); ++row) {
        rowsByCode_[platform::foldedText(lines_[static_cast<std::size_t>(row)].entry.code)].append(row);
    }
}

platform::Status Sale::changeable(int row) const {
    if (row < 0 || row >= size()) return platform::Status::failure(platform::Code::NotFound, QString());
    if (lines_[static_cast<std::size_t>(row)].booked) {
        return platform::Status::failure(
            platform::Code::Refused,
            QStringLiteral("The line of %1 is booked already.").arg(lines_[static_cast<std::size_t>(row)].entry.code));
    }
    return platform::Status::success();
}

platform::Status Sale::update(int row, const SaleEntry& entry) {
    if (platform::Status status = changeable(row); !status) return status;
    SaleLine& line = lines_[static_cast<std::size_t>(row)];
    SaleEntry changed = entry;
    changed.code = line.entry.code;
    count(line, -1);
    line = lineOf(changed);
    count(line, 1);
    return platform::Status::success();
}

platform::Status Sale::remove(int row) {
    if (platform::Status status = changeable(row); !status) return status;
    count(lines_[static_cast<std::size_t>(row)], -1);
    lines_.erase(lines_.begin() + row);
    reindex();
    return platform::Status::success();
}

void Sale::markBooked(int row) {
    if (row >= 0 && row < size()) lines_[static_cast<std::size_t>(row)].booked = true;
}

}  // namespace ambrel::pos
