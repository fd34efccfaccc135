#include "core/Init.h"
#include "labels/LayoutFiles.h"
#include "labels/Parselabels.h"
#include "labels/printer/PagePrinter.h"
#include "mainmod/TransactionNumber.h"
#include "platform/Application.h"
#include "platform/widgets/Control.h"
#include "ui/main/BookingPage.h"
#include "ui/main/MainWindow.h"

#include <array>

namespace ambrel::ui::bookingpage {

namespace {

// The despatch documents, by number: the layout and the setting that asks for it at a batch end.
struct Document {
    QStringView layout;
    const char16_t* setting;
};
constexpr std::array<Document, 3> kDocuments = {{
    {parselabels::layouts::kShippingReceipt, u"receipt"},
    {parselabels::layouts::kInvoice, u"PrintInvoice"},
    {parselabels::layouts::kAddressLabel, u"PrintAddressNote"},
}};

// "Transaction ID:" before the number on the transaction line (the blank after it is trimmed).
constexpr int kLinePrefix = 15;

void printDocument(MainWindow& w, int document, const QString& userId, const QString& transactionLine) {
    if (document < 0 || document >= int(kDocuments.size())) return;
    // The layout's query and fields read the number and the user from the reports page's filters.
    setText(w, u"labstart", 3, userId.trimmed());
    setText(w, u"labstart", 2, transactionLine.mid(kLinePrefix).trimmed());
    parselabels::labelfolder.clear();
    parselabels::SetLabelLayoutName(
        parselabels::layoutPath(kDocuments[static_cast<std::size_t>(document)].layout.toString()));
    parselabels::printerprintlabel();
}

// The documents of the batch of the user and the transaction line given, then the page waits for
// the next user under the next number.
void endBatch(MainWindow& w, const QString& userId, const QString& transactionLine);

}  // namespace

void shippinglabel(MainWindow& w, int document) {
    printDocument(w, document, text(w, u"userid"), text(w, u"transactionid"));
}

void printDespatchDocuments(MainWindow& w, const QString& userId, const QString& transactionLine) {
    for (int document = 0; document < int(kDocuments.size()); ++document) {
        platform::doEvents(10);
        if (init::prefsdictionary.boolean(QString::fromUtf16(kDocuments[static_cast<std::size_t>(document)].setting))) {
            printDocument(w, document, userId, transactionLine);
        }
    }
}

namespace {

void endBatch(MainWindow& w, const QString& userId, const QString& transactionLine) {
    printDespatchDocuments(w, userId, transactionLine);
    setText(w, u"itemid", QString());
    clearUser(w);
    control(w, u"userid").setFocus();
    setText(w, u"transactionid", mainmod::advanceTransactionNumber());
}

}  // namespace

void multiitemmodeendbatch(MainWindow& w) {
    // Events run between the documents (a handheld or web booking may change the page meanwhile):
    // every document is the batch's, as the page stood when the batch ended.
    endBatch(w, text(w, u"userid"), text(w, u"transactionid"));
}

void endbatch(MainWindow& w, const QString& userId, const QString& number) {
    endBatch(w, userId, mainmod::transactionLine(number));
}

}  // namespace ambrel::ui::bookingpage
