#pragma once

#include <QString>
#include <QStringList>

// What the desk reads of the point-of-sale window for the book-out and book-in checks in the
// despatch sales mode. The point-of-sale window installs its own view of its list and till fields; until then
// there is no sale line.
namespace ambrel::desk {

class SaleLines {
public:
    virtual ~SaleLines();

    // The cells of a row of the sale list ListBox1 (0 item ID, 1 description, 2 quantity, 3 price,
    // 4 discount, 5 tax, 6 line total); empty texts for a row the list does not have.
    virtual QStringList row(int index) const = 0;
    // The till's user ID of the transaction.
    virtual QString EditField1() const = 0;
    // The till's due-back date.
    virtual QString EditField7() const = 0;
};

SaleLines& saleLines();
void setSaleLines(SaleLines* lines);  // not owned; nullptr restores the list without lines

// Cell n of a row, empty where the row has fewer cells.
QString cell(const QStringList& row, int n);

}  // namespace ambrel::desk
