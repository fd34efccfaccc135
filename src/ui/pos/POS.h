#pragma once

#include "platform/widgets/Window.h"
#include "pos/ReceiptTill.h"
#include "pos/Sale.h"

#include <QImage>
#include <QTimer>

#include <memory>

namespace ambrel::platform {
class ListBox;
}

namespace ambrel::ui {

// The point-of-sale window: the sales and goods-in screen of the despatch sales mode. The operator names a
// customer, scans product codes into the sale list (priced in the product pane), edits or removes
// lines, and finishes the transaction, which books every line out (Sales) or in (Goods In) and
// records it. The mode is the window's title, chosen from the main window's page title at opening.
class POS : public platform::Window {
public:
    static constexpr const char* kSalesTitle = "Orvandel Selvane - Sales";
    static constexpr const char* kGoodsInTitle = "Orvandel Selvane - Goods In";

    POS();
    ~POS() override;

    // The one instance: made (and opened) on first use, the same one while it is open.
    static POS& instance();

    const pos::Sale& sale() const { return sale_; }
    bool goodsIn() const;

    // Handlers.
    void TabPanel1_Change();
    bool EditField1_KeyDown(const QString& key);
    bool EditField2_KeyDown(const QString& key);
    void EditField4_GotFocus();
    bool EditField4_KeyDown(const QString& key);
    void EditField7_GotFocus();
    bool EditField7_KeyDown(const QString& key);
    void EditField5_TextChange();
    void EditField5_GotFocus();
    bool EditField5_KeyDown(const QString& key);
    void EditField6_TextChange();
    void EditField6_GotFocus();
    bool EditField6_KeyDown(const QString& key);
    bool EditField8_KeyDown(const QString& key);
    bool EditField9_KeyDown(const QString& key);
    bool EditField10_KeyDown(const QString& key);
    bool EditField11_KeyDown(const QString& key);
    bool ListBox1_MouseDown(int x, int y);
    void ListBox1_DoubleClick();
    bool ListBox1_KeyDown(const QString& key);
    bool ListBox1_CellBackgroundPaint(QPainter& g, int row, int column);
    void Canvas4_Paint(QPainter& g);
    // Every function button takes the press and acts on its release.
    bool Button_MouseDown(int x, int y);
    void RoundRectangle5_MouseUp(int x, int y);
    void RoundRectangle8_MouseUp(int x, int y);
    void RoundRectangle9_MouseUp(int x, int y);
    void RoundRectangle10_MouseUp(int x, int y);
    void RoundRectangle11_MouseUp(int x, int y);
    void RoundRectangle12_MouseUp(int x, int y);
    void crect1_MouseUp(int x, int y);
    void Timer1_Action();
    // The window's own key handler leaves every key to the field or list that has the focus.
    bool Event_KeyDown(const QString& /*key*/) { return false; }
    // A click on a cell of the sale list is left to the list's own handling.
    bool ListBox1_CellClick(int /*row*/, int /*column*/, int /*x*/, int /*y*/) { return false; }
    // The receipt settings page.
    void CheckBox1_Action();
    void PushButton5_Action();
    void PushButton7_Action();
    void PushButton3_Action();
    void PushButton4_Action();

    // Methods.
    // 0 advances the transaction number first; every mode empties the screen for a transaction.
    void resetscreen(int mode);
    void resetproductpane();
    // The item of the code in the product pane. True when it is shown; false after "No such ..." or
    // when the items could not be read, and when another lookup is running (nothing is shown then).
    bool poslookupitem(int mode, const QString& code);
    void calclinetotal();
    void calclisttotal();
    // The pane as a line of the sale, or more units on its line.
    bool booktolist();
    // The reader window's scans (ui::ReaderBatch::batchinout), each looked up as a code and added
    // to the sale (a code listed already gets its quantity raised); blank lines are passed over.
    void batchinout(const QStringList& lines);
    // The pane written into the selected line.
    void updatecurrentitem();
    void deletecurrentitem();
    void fillproductpane(int row);
    // 0 finishes the transaction on screen; every mode then starts the next one, unless a line of
    // the transaction could not be booked.
    void newtransaction(int mode);

    // The receipt till's start-up: its counter, its receipt settings (shown on the settings page), its
    // products table and the day's files, the till's transaction and date lines and the sale list's
    // headings; the focus to the code field.
    void init();
    // The till's receipt emptied: its entry labels, the customer, the sale and its totals; the sale page
    // shown with the focus in the code field. The transaction number and the due-back date stay.
    void cleartransaction();

protected:
    void onOpen() override;
    void onClose() override;

private:
    platform::ListBox& list() const;
    QString field(const char16_t* name, int index = platform::kNoIndex) const;
    void setField(const char16_t* name, const QString& text, int index = platform::kNoIndex);
    void focusSelected(const char16_t* name);
    // The product pane as a sale line, or why it is none (a quantity that is no whole number).
    platform::Result<pos::SaleEntry> paneEntry() const;
    void showLine(int row);
    // The line's figures in the product pane (its item, quantity, price, discount, tax and total).
    void showLineInPane(int row);
    bool detailKey(const QString& key, const char16_t* next);
    bool paneKey(const QString& key, const char16_t* next);

    pos::Sale sale_;
    int inlookup = 0;
    // 1 after "Delete User", 2 after "Add User"; nothing reads it.
    int delmode = 0;
    QImage prodimg;
    QTimer Timer1;
    // The receipt till that the window carries; nothing here starts it.
    pos::ReceiptTill till_;
    class Lines;
    std::unique_ptr<Lines> lines_;
};

// Installs the window as the booking screen's point of sale.
void installPointOfSale();

}  // namespace ambrel::ui
