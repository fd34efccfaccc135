#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace ambrel::platform {
class RecordSet;
}

// The texts that the lookups and lists compose from record columns. Each reads its columns by
// name from `column`, which gives "" for a column the record lacks. The user label is stored too:
// the booking engine keeps its first 90 characters as the log row's user name.
namespace ambrel::mainmod {

class RecordColumns {
public:
    virtual ~RecordColumns() = default;
    virtual QString column(QStringView name) const = 0;
};

// The current row of a record set.
class RecordSetColumns final : public RecordColumns {
public:
    explicit RecordSetColumns(const platform::RecordSet& records) : records_(records) {}
    QString column(QStringView name) const override;

private:
    const platform::RecordSet& records_;
};

// Columns given by name (tests, and rows read ahead).
class ColumnValues final : public RecordColumns {
public:
    ColumnValues(std::initializer_list<std::pair<QString, QString>> values);
    QString column(QStringView name) const override { return values_.value(name.toString()); }

private:
    QHash<QString, QString> values_;
};

// Title, first name and surname; then position, three blanks and company, on two lines (CR).
QString userLabel(const RecordColumns& user);
// The point-of-sale window's customer address: name, company, building, street, "town,county"
// (empty without both), post code, on six lines (CR).
QString customerAddress(const RecordColumns& user);
// The description of an item on one line (the booking page and the lists of a user's and a
// location's items): colour, description, make and model, each followed by a blank, then "S/N: "
// and the serial number when there is one.
QString heldItemDescription(const RecordColumns& item);
// The record list's description of an item: description, make, model and colour joined by ", ".
QString listedItemDescription(const RecordColumns& item);
// The record list's name of a user: surname and first name.
QString listedUserName(const RecordColumns& user);

}  // namespace ambrel::mainmod
