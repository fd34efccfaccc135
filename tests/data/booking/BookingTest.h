#pragma once

#include "data/BackendTest.h"
#include "data/TestDatabases.h"
#include "desk/FieldValues.h"
#include "desk/HandheldBatch.h"
#include "desk/SaleLines.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace ambrel::testing {

// The till of the point of sale: its rows and fields as a test sets them.
class TestSaleLines final : public desk::SaleLines {
public:
    QStringList row(int index) const override {
        return index >= 0 && index < rows.size() ? rows.at(index) : QStringList();
    }
    QString EditField1() const override { return userId; }
    QString EditField7() const override { return dueBack; }

    QList<QStringList> rows;
    QString userId;
    QString dueBack;
};

// The handheld reader window's time stamp of the batch line in hand.
class TestHandheldBatch final : public desk::HandheldBatch {
public:
    QString gbdate() const override { return date; }
    QString gbtime() const override { return time; }

    QString date;
    QString time;
};

// The booking engine on fresh databases of a real back end, with the settings of a new installation;
// at the desk, with the main window's fields, the till and the handheld window held by the test.
class BookingTest : public BackendTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void setting(const QString& key, const QVariant& value);
    void addUser(const QString& id, const QString& title = QStringLiteral("Mr"),
                 const QString& name = QStringLiteral("Tom"), const QString& surname = QStringLiteral("Reed"),
                 const QString& balance = {});
    void addItem(const QString& id, const QString& status = QStringLiteral("IN"),
                 const QString& stock = QStringLiteral("1"));
    void addLocation(const QString& id, const QString& name, const QString& place);
    // A reservation as it is stored; the order of arrival none where it is not given.
    void addReservation(const QString& item, const QString& user, const QString& name, qint64 seconds,
                        std::optional<qint64> arrival = std::nullopt);

    // The page as the operator leaves it before a booking.
    void typeIds(const QString& user, const QString& item);

    // The rows of a query, each row's values as texts (NULL as "<null>").
    QList<QStringList> rows(const QString& database, const QString& statement, const QVariantList& values = {});
    // One value of an item's row.
    QString itemColumn(const QString& item, const QString& column);
    // The item's log rows as "status units userid", oldest first.
    QStringList logOf(const QString& item);
    // The item's current loans as "userid units".
    QStringList loansOf(const QString& item);

    desk::FieldValues page_;
    TestSaleLines till_;
    TestHandheldBatch batch_;
    RecordingBusy busy_;
};

}  // namespace ambrel::testing
