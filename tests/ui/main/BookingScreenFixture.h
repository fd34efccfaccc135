#pragma once

#include "ui/main/MainWindowFixture.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace ambrel::ui {

// The booking screen on a fresh embedded installation: the settings of a new installation, the
// databases made in the test's application folder, the booking screen installed on the main window,
// and the window shown and active, so that keys go where the focus is, as from a keyboard-wedge
// scanner. The page commands and the page change housekeeping of the navigation are stood in for by
// what they do to the booking page.
class BookingScreenFixture : public MainWindowFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    using Columns = std::initializer_list<std::pair<int, QString>>;

    void setting(const QString& key, const QVariant& value);
    // A record with the columns given by number (userfield N, itemfield N, locfield N); the record
    // counts follow.
    void addUser(const QString& id, Columns columns = {});
    void addItem(const QString& id, Columns columns = {});
    void addLocation(const QString& id, Columns columns = {});
    void insert(const QString& database, const QString& table, const QString& prefix, const QString& id,
                Columns columns);
    void execute(const QString& database, const QString& statement, const QVariantList& values = {});
    // The rows of a query, each row's values as texts.
    QList<QStringList> rows(const QString& database, const QString& statement, const QVariantList& values = {});
    QString itemColumn(const QString& item, int column);
    // The item's log rows as "status userid dispnum", oldest first.
    QStringList logOf(const QString& item);

    // The booking page as a page command opens it from the home menu: the title, then the set-up.
    void openBookingPage(const QString& title = QStringLiteral("Book In/Out"));

    // Keys typed into the control that has the focus.
    void type(const QString& text);
    void press(Qt::Key key);
    void scan(const QString& text, Qt::Key end = Qt::Key_Return) {
        type(text);
        press(end);
    }
    // The name of the control that has the focus ("" for none).
    QString focused() const;

    QString text(const char* control, int index = platform::kNoIndex);
    void setText(const char* control, const QString& value, int index = platform::kNoIndex);
    bool shown(const char* control, int index = platform::kNoIndex);
};

}  // namespace ambrel::ui
