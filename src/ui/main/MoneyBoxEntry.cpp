// The money-box page's entry fields: a credit (EditField1 user, EditField2 amount), a withdrawal
// (EditField6 user, EditField5 amount) and the user search (EditField7).
#include "ui/main/MoneyBoxEntry.h"
#include "core/Init.h"
#include "core/RecordWords.h"
#include "data/booking/MoneyBox.h"
#include "desk/BookingDesk.h"
#include "import/Importstuff.h"
#include "mainmod/BookingDecision.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "ui/main/MainWindow.h"

#include "ui/main/BookingPage.h"
#include "ui/main/MainRecordScreen.h"

namespace ambrel::ui::moneybox {

namespace {

using bookingpage::control;
using bookingpage::field;

// The entry codes of desk::dbwithdraw: the money-box page's boxes, a withdrawal or a credit.
constexpr int kWithdrawal = 10;
constexpr int kCredit = 11;

bool userKey(MainWindow& w, const QString& key, QStringView amountField) {
    const mainmod::EntryKey typed = mainmod::entryKey(key);
    if (mainmod::endsEntry(typed)) {
        control(w, amountField).setFocus();
        return true;
    }
    // "=" looks records up elsewhere on the page; it never goes into a user ID here.
    return typed == mainmod::EntryKey::Equals;
}

bool amountKey(MainWindow& w, const QString& key, QStringView userField, QStringView amountField, int entry) {
    if (!mainmod::endsEntry(mainmod::entryKey(key))) return false;
    QString refusal;
    QStringView refused = amountField;
    if (field(w, userField).text().trimmed().isEmpty()) {
        refusal = init::userWord() + QStringLiteral(" ID field must be filled in");
        refused = userField;
    } else if (const QString amount = field(w, amountField).text(); amount.trimmed().isEmpty()) {
        refusal = QStringLiteral("Amount field must be filled in");
    } else {
        // Only a positive sum of money is posted: a negative credit would be a withdrawal that no
        // balance check stops.
        refusal = datastore::amountRefusal(amount);
    }
    if (!refusal.isEmpty()) {
        platform::responder().message(refusal);
        control(w, refused).setFocus();
        return true;
    }
    desk::dbwithdraw(entry);
    return true;
}

}  // namespace

bool EditField1_KeyDown(MainWindow& w, const QString& key) { return userKey(w, key, u"EditField2"); }

bool EditField6_KeyDown(MainWindow& w, const QString& key) { return userKey(w, key, u"EditField5"); }

bool EditField2_KeyDown(MainWindow& w, const QString& key) {
    return amountKey(w, key, u"EditField1", u"EditField2", kCredit);
}

bool EditField5_KeyDown(MainWindow& w, const QString& key) {
    return amountKey(w, key, u"EditField6", u"EditField5", kWithdrawal);
}

void EditField7_GotFocus(MainWindow& w) { field(w, u"EditField7").setSelection(0, 32767); }

bool EditField7_KeyDown(MainWindow& w, const QString& key) {
    if (key != u"\r" && key != u"\n" && key != QString(QChar(3))) return false;
    const int page = w.TabPanel1().value();
    if ((page == MainWindow::ItemPage || page == MainWindow::UserPage || page == MainWindow::LocationPage) &&
        !w.leaveRecord()) {
        return true;
    }
    recordPageState(w).currentitem = 0;
    recordPageState(w).currentperson = 0;
    recordPageState(w).currentlocation = 0;
    importstuff::currentstartrecord = 0;
    platform::EditField& search = field(w, u"EditField7");
    w.Search().setText(search.text());
    // User records, containing the text.
    recordPageState(w).findctrl = 20;
    w.dofind();
    search.setText(QString());
    return true;
}

}  // namespace ambrel::ui::moneybox
