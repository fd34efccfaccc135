/*
 * Hands the desk whichever sale list is installed; until there is one, an empty list answers, so
 * callers need no null check.
 */
#include "desk/SaleLines.h"

#include "platform/Installed.h"

namespace ambrel::desk {

namespace {

class NoSaleLines final : public SaleLines {
public:
    QStringList row(int) const override { return {}; }
    QString EditField1() const override { return {}; }
    QString EditField7() const override { return {}; }
};

using InstalledSaleLines = platform::Installed<SaleLines, NoSaleLines>;

}  // namespace

SaleLines::~SaleLines() = default;

SaleLines& saleLines() { return InstalledSaleLines::get(); }

void setSaleLines(SaleLines* lines) { InstalledSaleLines::set(lines); }

// The range is tested first because at() requires a valid index.
QString cell(const QStringList& row, int n) { return n >= 0 && n < row.size() ? row.at(n) : QString(); }

}  // namespace ambrel::desk
