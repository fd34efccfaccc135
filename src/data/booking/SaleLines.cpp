/*
 * Hands out the sale lines installed through setSaleLines, or empty ones while none are installed.
 */
#include "data/booking/SaleLines.h"

namespace ambrel::datastore {

namespace {

class NoSaleLines final : public SaleLines {
public:
    QStringList row(int) const override { return {}; }
    QString EditField1() const override { return {}; }
    QString EditField7() const override { return {}; }
};

SaleLines*& installed() {
    static SaleLines* lines = nullptr;
    return lines;
}

}  // namespace

SaleLines::~SaleLines() = default;

SaleLines& saleLines() {
    static NoSaleLines none;
    return installed() != nullptr ? *installed() : none;
}

// Keeps the bare pointer without owning it, so `lines` must outlive its use; null brings the empty
// lines back.
void setSaleLines(SaleLines* lines) { installed() = lines; }

QString cell(const QStringList& row, int n) { return n >= 0 && n < row.size() ? row.at(n) : QString(); }

}  // namespace ambrel::datastore
