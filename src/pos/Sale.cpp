/*
 * Holds the lines of a sale, their totals and an index from folded item code to rows. Each entry
 * is priced by lineOf before it touches a line, so a refused entry leaves everything as it was. A
 * changed line goes through count() twice, to take its old figures out of the totals and put the
 * new ones in. rowsByCode_ has to follow the row numbers, which appendLine and reindex see to.
 */
#include "pos/Sale.h"

#include "platform/Text.h"

#include <climits>

namespace ambrel::pos {

namespace {

platform::Result<SaleLine> lineOf(const SaleEntry& entry) {
    const platform::Result<SaleTerms> terms = saleTerms(entry.code, entry.price, entry.discount, entry.rate);
    if (!terms) return terms.status();
    return SaleLine{.entry = entry, .figures = lineFigures(terms->price, terms->discount, terms->rate, entry.quantity)};
}

// Compares amounts and not texts. The rates are applied to 1,000,000.00, where even small
// differences reach whole cents: "17.5" and "17.50" both give 175,000.00, and "17.51" gives
// 175,100.00.
bool samePrices(const SaleEntry& a, const SaleEntry& b) {
    return Money::fromText(a.price) == Money::fromText(b.price) &&
           Money::fromText(a.discount) == Money::fromText(b.discount) &&
           Money::fromCents(100'000'000).percent(a.rate) == Money::fromCents(100'000'000).percent(b.rate);
}

}  // namespace

QStringList SaleLine::cells() const {
    return {entry.code,
            entry.description,
            QString::number(entry.quantity),
            entry.price,
            Money::fromText(entry.discount).toText(),
            figures.taxPerUnit.toText(),
            figures.lineTotal.toText()};
}

// Also true for a sale without lines.
bool Sale::allBooked() const {
    for (const SaleLine& line : lines_) {
        if (!line.booked) return false;
    }
    return true;
}

platform::Result<int> Sale::add(const SaleEntry& entry) {
    platform::Result<SaleLine> priced = lineOf(entry);
    if (!priced) return priced.status();
    for (const int row : rowsByCode_.value(platform::foldedText(entry.code))) {
        SaleLine& line = lines_[static_cast<std::size_t>(row)];
        // A booked line, or one whose booking is in doubt, is passed over, so the new units go to
        // a line that can still be booked.
        if (line.booked || line.unknown || !samePrices(line.entry, entry)) continue;
        // Added as 64-bit, because an int sum could overflow before it was compared.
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
        platform::Result<SaleLine> more = lineOf(merged);
        if (!more) return more.status();
        // The old figures must leave the totals before the line is replaced. The replacement
        // starts unbooked, which fits because only an unbooked line gets here.
        count(line, -1);
        line = std::move(*more);
        count(line, 1);
        return row;
    }
    return appendLine(std::move(*priced));
}

platform::Result<int> Sale::append(const SaleEntry& entry) {
    platform::Result<SaleLine> priced = lineOf(entry);
    if (!priced) return priced.status();
    return appendLine(std::move(*priced));
}

int Sale::appendLine(SaleLine line) {
    // Taken before the move, which leaves the line's texts unspecified.
    const QString code = platform::foldedText(line.entry.code);
    lines_.push_back(std::move(line));
    count(lines_.back(), 1);
    rowsByCode_[code].append(size() - 1);
    return size() - 1;
}

void Sale::clear() {
    lines_.clear();
    unknownRecord_.reset();
    rowsByCode_.clear();
    totals_ = {};
}

void Sale::count(const SaleLine& line, int sign) {
    totals_.subtotal += line.figures.net * sign;
    totals_.tax += line.figures.tax * sign;
    totals_.total += line.figures.lineTotal * sign;
}

// Removing a row moves the later ones up by one, so the stored row numbers no longer fit: without
// row 1, row 2 becomes row 1.
void Sale::reindex() {
    rowsByCode_.clear();
    for (int row = 0; row < size(); ++row) {
        rowsByCode_[platform::foldedText(lines_[static_cast<std::size_t>(row)].entry.code)].append(row);
    }
}

platform::Status Sale::changeable(int row) const {
    // Checked first, so that callers can index lines_ with the row afterwards.
    if (row < 0 || row >= size()) return platform::Status::failure(platform::Code::NotFound, QString());
    const SaleLine& line = lines_[static_cast<std::size_t>(row)];
    if (line.booked) {
        return platform::Status::failure(platform::Code::Refused,
                                         QStringLiteral("The line of %1 is booked already.").arg(line.entry.code));
    }
    if (line.unknown) {
        return platform::Status::failure(
            platform::Code::Refused,
            QStringLiteral("The line of %1 may be booked already: finish the transaction again to look it up.")
                .arg(line.entry.code));
    }
    return platform::Status::success();
}

platform::Status Sale::update(int row, const SaleEntry& entry) {
    if (platform::Status status = changeable(row); !status) return status;
    SaleLine& line = lines_[static_cast<std::size_t>(row)];
    SaleEntry changed = entry;
    // Keeping the code means that rowsByCode_ needs no change.
    changed.code = line.entry.code;
    platform::Result<SaleLine> priced = lineOf(changed);
    if (!priced) return priced.status();
    count(line, -1);
    line = std::move(*priced);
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

void Sale::setUnknown(int row, const std::optional<datastore::LostWrite>& booking) {
    // An empty optional lifts the lock that changeable() puts on a line in doubt.
    if (row >= 0 && row < size()) lines_[static_cast<std::size_t>(row)].unknown = booking;
}

}  // namespace ambrel::pos
