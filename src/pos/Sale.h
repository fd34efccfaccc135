#pragma once

#include "data/booking/LostWrite.h"
#include "platform/Result.h"
#include "pos/SaleFigures.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The lines of the sale in hand. A scan adds more units to the line of the same item only when the
// price, the discount and the rate are those of the line, and every line's figures are worked out
// from its own quantity, so that a booking records what was charged. A line whose figures are
// impossible (a price, discount or rate that is no number, a discount over the price) is refused
// and never becomes a line. A line that is booked already keeps what was booked.
namespace ambrel::pos {

// An item as the product pane shows it, about to become a line.
struct SaleEntry {
    QString code;
    QString description;
    QString price;     // as the item gives it
    QString discount;  // as the pane shows it: the item's, or as typed
    QString rate;      // percentage text
    int quantity = 1;
};

struct SaleLine {
    SaleEntry entry;
    LineFigures figures;
    bool booked = false;
    // Its booking, whose answer was lost and that could not be looked up yet: finishing again looks
    // it up first. The line cannot be changed meanwhile.
    std::optional<datastore::LostWrite> unknown;

    // The cells of the sale list: 0 item number, 1 description, 2 quantity, 3 price, 4 discount,
    // 5 tax per unit, 6 line total (net plus the line's tax).
    QStringList cells() const;
};

class Sale {
public:
    const std::vector<SaleLine>& lines() const { return lines_; }
    int size() const { return static_cast<int>(lines_.size()); }
    bool isEmpty() const { return lines_.empty(); }
    bool allBooked() const;

    // The entry as a line of its own, or more units on the first line not yet booked of the same
    // item, price, discount and rate. The row it went to, or why the entry cannot be sold.
    platform::Result<int> add(const SaleEntry& entry);
    // Always a line of its own.
    platform::Result<int> append(const SaleEntry& entry);
    // The line at `row` becomes the entry (its item number stays).
    platform::Status update(int row, const SaleEntry& entry);
    platform::Status remove(int row);
    void markBooked(int row);
    // The line's booking whose answer was lost, or none (BookingOutcome::unknown).
    void setUnknown(int row, const std::optional<datastore::LostWrite>& booking);
    void clear();

    // The sale's transaction record whose answer was lost, to be looked up when it is finished
    // again (addtransactiondetails).
    std::optional<datastore::LostWrite>& unknownRecord() { return unknownRecord_; }

    // Kept as the lines change, so that a long sale costs no more a scan than a short one.
    const SaleTotals& totals() const { return totals_; }

private:
    int appendLine(SaleLine line);
    platform::Status changeable(int row) const;
    void count(const SaleLine& line, int sign);
    void reindex();

    std::vector<SaleLine> lines_;
    std::optional<datastore::LostWrite> unknownRecord_;
    SaleTotals totals_;
    // The rows of each item number (folded), in order.
    QHash<QString, QList<int>> rowsByCode_;
};

}  // namespace ambrel::pos
