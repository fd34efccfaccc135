#include "desk/SaleLines.h"

#include "desk/Installed.h"

namespace ambrel::desk {

namespace {

class NoSaleLines final : public SaleLines {
public:
    QStringList row(int) const override { return {}; }
    QString EditField1() const override { return {}; }
    QString EditField7() const override { return {}; }
};

using Lines = Installed<SaleLines, NoSaleLines>;

}  // namespace

SaleLines::~SaleLines() = default;

SaleLines& saleLines() { return Lines::get(); }

void setSaleLines(SaleLines* lines) { Lines::set(lines); }

QString cell(const QStringList& row, int n) { return n >= 0 && n < row.size() ? row.at(n) : QString(); }

}  // namespace ambrel::desk
