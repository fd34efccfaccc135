/*
 * Runs the till screen from a scanned code to a booked sale. A code in EditField2 goes through
 * poslookupitem, which fills the product pane, and then booktolist, which turns the pane into a
 * line of sale_ and shows it in ListBox1. The list mirrors sale_ by row index, so a change goes to
 * sale_ first, then to the list, and calclisttotal follows. The pane is a working copy that
 * updatecurrentitem writes back into the selected line. newtransaction(0) hands sale_ to
 * pos::finishSale and, once that succeeds, empties the screen through resetscreen.
 */
#include "ui/pos/POS.h"

#include "core/Init.h"
#include "desk/Asking.h"
#include "desk/SaleLines.h"
#include "mainmod/DueBackDate.h"
#include "mainmod/TransactionNumber.h"
#include "platform/Application.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/WindowInstance.h"
#include "plugin/binding/Labelcodes.h"
#include "pos/ProductLookup.h"
#include "pos/SaleFinish.h"
#include "ui/common/RowPainter.h"
#include "ui/main/BookingLookups.h"
#include "ui/main/BookingPage.h"
#include "ui/main/BookingScreenCalls.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PageChange.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTreeWidget>

namespace ambrel::ui {

std::vector<platform::ControlSpec> posRows();

namespace {

const platform::WindowSpec kAttributes = {
    .name = "POS",
    .title = POS::kSalesTitle,
    .width = 1026,
    .height = 703,
    .frame = platform::FrameKind::MovableModal,
    .placement = platform::Placement::MainScreen,
    .background = platform::Rgb{255, 255, 255},
    .closeButton = true,
    .visible = false,
};

constexpr int kSalePage = 0;

bool isReturn(const QString& key) {
    const int code = platform::keyCode(key);
    return code == platform::key::Return || code == platform::key::Enter;
}
bool isTab(const QString& key) { return platform::keyCode(key) == platform::key::Tab; }

}  // namespace

// What the booking engine's sale road reads of the window while it is open.
class POS::Lines final : public desk::SaleLines {
public:
    // Keeps only a reference to the window. The window owns this object through lines_, so the
    // reference stays valid, and passing *this from the constructor's initialiser list does no
    // harm because nothing is read yet.
    explicit Lines(const POS& window) : window_(window) {}
    // An index outside the sale gives an empty list, so a caller can step through the rows until
    // one comes back empty.
    QStringList row(int index) const override {
        const pos::Sale& sale = window_.sale();
        return index >= 0 && index < sale.size() ? sale.lines()[static_cast<std::size_t>(index)].cells()
                                                 : QStringList();
    }
    QString EditField1() const override { return window_.field(u"EditField1"); }
    QString EditField7() const override { return window_.field(u"EditField7"); }

private:
    const POS& window_;
};

POS::POS()
    : Window(kAttributes),
      till_(QDir(platform::appFolder()).filePath(QStringLiteral("Personalities")),
            pos::ReceiptTill::portPrinter(&labelcodes::Print_Port)),
      lines_(std::make_unique<Lines>(*this)) {
    std::ignore = addControls(posRows());
    // The captions inside the function buttons leave the clicks to the buttons.
    for (const char16_t* face : {u"RoundRectangle5", u"RoundRectangle8", u"RoundRectangle9", u"RoundRectangle10",
                                 u"RoundRectangle11", u"RoundRectangle12", u"RoundRectangle13", u"crect1"}) {
        if (platform::Control* button = control(QStringView(face))) {
            for (QWidget* child : button->widget()->findChildren<QWidget*>()) {
                child->setAttribute(Qt::WA_TransparentForMouseEvents);
            }
        }
    }
    // The date and time label is rewritten every 6000 ms, so it can lag the clock by about six
    // seconds.
    Timer1.setInterval(6000);
    connect(&Timer1, &QTimer::timeout, this, [this] { platform::runHandler([this] { Timer1_Action(); }); });
    Timer1.start();
}

// Covers a window destroyed without onClose having run, which would leave the booking engine with
// a pointer to a dead object. The comparison makes sure that only this window's lines are
// withdrawn, not some that were installed later.
POS::~POS() {
    desk::SaleLines* installed = &desk::saleLines();
    if (installed == lines_.get()) desk::setSaleLines(nullptr);
}

POS& POS::instance() { return platform::instance<POS>(); }

bool POS::goodsIn() const { return windowTitle() == QLatin1String(kGoodsInTitle); }

platform::ListBox& POS::list() const { return need<platform::ListBox>(u"ListBox1"); }

// A control that does not exist reads as empty text, and setField passes over it in the same way.
// A mistyped name or index therefore raises no error here and shows up only as a blank value.
QString POS::field(const char16_t* name, int index) const {
    const platform::Control* found =
        index == platform::kNoIndex ? control(QStringView(name)) : control(QStringView(name), index);
    return found != nullptr ? found->text() : QString();
}

void POS::setField(const char16_t* name, const QString& text, int index) {
    platform::Control* found =
        index == platform::kNoIndex ? control(QStringView(name)) : control(QStringView(name), index);
    if (found != nullptr) found->setText(text);
}

// The selection is made before the focus moves because some fields, such as EditField5, select
// again from selectionStart when they get the focus. With the start already at 0 the whole text
// stays selected, and the next key typed replaces it.
void POS::focusSelected(const char16_t* name) {
    auto& edit = need<platform::EditField>(QStringView(name));
    edit.setSelection(0, 32767);
    edit.setFocus();
}

void POS::onOpen() {
    desk::setSaleLines(lines_.get());
    // Only the exact title "Book Out" gives a sale; any other text opens the window for goods in.
    // The window title must be set before newtransaction, which picks the first field through
    // goodsIn().
    const bool sales = MainWindow::instance().Toplabel().text() == u"Book Out";
    setWindowTitle(QString::fromLatin1(sales ? kSalesTitle : kGoodsInTitle));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The screen's own left and top are added because the primary screen need not start at
        // 0,0. On a 1920 x 1080 screen at the origin, a window of 1026 x 703 goes to 447,188.
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    // Mode 1 skips the finishing but still reaches resetscreen(0), so each opening of the window
    // takes a new transaction number.
    newtransaction(1);
}

void POS::onClose() {
    Timer1.stop();
    platform::tell(till_.close());
    if (&desk::saleLines() == lines_.get()) desk::setSaleLines(nullptr);
}

void POS::Timer1_Action() {
    const QDateTime now = platform::now();
    setField(u"statictext1",
             QStringLiteral("Date: ") + platform::shortDate(now.date()) + QStringLiteral(" Time: ") +
                 platform::shortTime(now.time()),
             0);
}

// --- The sale's methods -------------------------------------------------------------------

void POS::resetscreen(int mode) {
    MainWindow& w = MainWindow::instance();
    // The main window's transactionid control holds the current number. Any mode other than 0
    // shows that number again, so a screen can be emptied without using up another one.
    if (mode == 0) w.need(u"transactionid").setText(mainmod::advanceTransactionNumber());
    setField(u"statictext1", w.need(u"transactionid").text(), 13);
    // sale_ has to be empty before calclisttotal runs below, since the totals shown are read from
    // it.
    sale_.clear();
    list().deleteAllRows();
    setField(u"statictext1", QString(), 33);
    // "0" is the customer that EditField1_KeyDown accepts without a lookup.
    setField(u"EditField1", QStringLiteral("0"));
    setField(u"EditField2", QString());
    setField(u"EditField4", QStringLiteral("1"));
    resetproductpane();
    setField(u"EditField5", QString());
    setField(u"EditField6", QString());
    calclisttotal();
    setField(u"EditField7", mainmod::defaultDueBackText());
    for (const char16_t* detail : {u"EditField8", u"EditField9", u"EditField10", u"EditField11"}) {
        setField(detail, QString());
    }
}

void POS::resetproductpane() {
    // These members of statictext1 belong to the pane: 51 is the code, 12 the description, 6 the
    // price, 50 the tax per unit, 46 the line total and 48 the stock. Quantity and discount are
    // edit fields, which the callers empty themselves.
    for (const int member : {51, 12, 6, 50, 46, 48}) setField(u"statictext1", QString(), member);
    prodimg = QImage();
    need(u"Canvas4").refresh();
}

bool POS::poslookupitem(int mode, const QString& code) {
    // A lookup asked for while one runs (from a message box of the first) shows nothing and leaves
    // the first one's guard to it.
    if (code.isEmpty() || inlookup != 0) return false;
    inlookup = 1;
    const platform::Result<pos::Product> product = pos::lookupProduct(code);
    inlookup = 0;
    if (!product) {
        platform::tell(product.status());
        return false;
    }
    // EditField4 holds a quantity entered ahead of the scan. With "3" there, the next code arrives
    // in the pane with 3 units; once the line is booked, the scanning methods set the field back
    // to "1".
    setField(u"EditField5", field(u"EditField4"));
    setField(u"statictext1", product->code, 51);
    setField(u"statictext1", product->description, 12);
    setField(u"statictext1", product->prices.price, 6);
    setField(u"statictext1", product->prices.rate, 52);
    setField(u"EditField6", product->prices.discount);
    // Runs after the code, price, rate, discount and quantity are all in place, because it reads
    // each of them back from the pane.
    calclinetotal();
    setField(u"statictext1", product->stock, 48);
    prodimg = product->picture;
    need(u"Canvas4").refresh();
    // Mode 0 is a code being entered for the sale, mode 1 a listed line being shown again by
    // fillproductpane. Only the first reveals this control of the main window.
    if (mode == 0) MainWindow::instance().need(u"bookquancan").setVisible(true);
    return true;
}

platform::Result<pos::SaleEntry> POS::paneEntry() const {
    // The quantity is the one value converted here. Price, discount and rate go on as the text on
    // screen, for sale_ to accept or refuse.
    const platform::Result<int> quantity = pos::saleQuantity(field(u"EditField5"));
    if (!quantity) return quantity.status();
    return pos::SaleEntry{.code = field(u"statictext1", 51),
                          .description = field(u"statictext1", 12),
                          .price = field(u"statictext1", 6),
                          .discount = field(u"EditField6"),
                          .rate = field(u"statictext1", 52),
                          .quantity = *quantity};
}

void POS::calclinetotal() {
    // Runs while the operator is still typing, so half-entered values blank the figures and raise
    // no message. With valid terms but a quantity such as "x", the figures are worked out for 0
    // units just to get the tax per unit: the tax is shown and the line total stays blank. If the
    // terms are refused, both are blank.
    const platform::Result<pos::SaleTerms> terms = pos::saleTerms(field(u"statictext1", 51), field(u"statictext1", 6),
                                                                  field(u"EditField6"), field(u"statictext1", 52));
    const platform::Result<int> quantity = pos::saleQuantity(field(u"EditField5"));
    // Impossible figures have no tax; a quantity that is no whole number has no line price. Adding
    // the pane to the sale says why.
    const pos::LineFigures figures =
        terms ? pos::lineFigures(terms->price, terms->discount, terms->rate, quantity ? *quantity : 0)
              : pos::LineFigures{};
    setField(u"statictext1", terms ? figures.taxPerUnit.toText() : QString(), 50);
    setField(u"statictext1", terms && quantity ? figures.lineTotal.toText() : QString(), 46);
}

void POS::calclisttotal() {
    // sale_ keeps the totals and this only displays them, so every method that adds, changes or
    // removes a line has to call it afterwards.
    const pos::SaleTotals& totals = sale_.totals();
    setField(u"statictext1", totals.subtotal.toText(), 4);
    setField(u"statictext1", totals.tax.toText(), 28);
    setField(u"statictext1", totals.total.toText(), 20);
}

void POS::showLine(int row) {
    platform::ListBox& rows = list();
    const QStringList cells = sale_.lines()[static_cast<std::size_t>(row)].cells();
    // A row at or beyond the end of the list is new. With two rows shown, row 2 is appended, while
    // row 1 is rewritten cell by cell. The row must exist in sale_, as the line above reads it
    // without a check.
    if (row >= rows.rowCount()) {
        rows.addRow(cells);
    } else {
        for (int column = 0; column < cells.size(); ++column) rows.setCell(row, column, cells.at(column));
    }
    // The line shown becomes the selected one, which is the line that updatecurrentitem and
    // deletecurrentitem act on.
    rows.setListIndex(row);
}

bool POS::booktolist() {
    calclinetotal();
    platform::Result<pos::SaleEntry> entry = paneEntry();
    // add gives back the row the entry ended up in, which is an existing row when the code was
    // already listed. A pane that makes no entry passes its status into the same Result, so the
    // one check below covers both failures.
    platform::Result<int> row = entry ? sale_.add(*entry) : platform::Result<int>(entry.status());
    if (!row) {
        platform::tell(row.status());
        return false;
    }
    showLine(*row);
    // A scan merged into a line shows that line, so that "Update Item" writes only what the operator changes.
    showLineInPane(*row);
    calclisttotal();
    return true;
}

void POS::updatecurrentitem() {
    const int row = list().listIndex();
    if (row < 0) return;
    const platform::Result<pos::SaleEntry> entry = paneEntry();
    // sale_ takes the change before anything is redrawn. If it refuses, the list row keeps its old
    // figures and the operator's input stays in the pane to be corrected.
    platform::Status changed = entry ? sale_.update(row, *entry) : entry.status();
    if (!changed) {
        platform::tell(changed);
        return;
    }
    showLine(row);
    calclisttotal();
}

void POS::deletecurrentitem() {
    const int row = list().listIndex();
    if (row < 0) return;
    // The line leaves sale_ first, and the list row goes only if that worked; otherwise the row
    // indexes of the two would no longer match.
    if (platform::Status removed = sale_.remove(row); !removed) {
        platform::tell(removed);
        return;
    }
    list().removeRow(row);
    // The pane still shows the item just removed, so it is emptied along with its quantity and
    // discount.
    resetproductpane();
    setField(u"EditField5", QString());
    setField(u"EditField6", QString());
    calclisttotal();
}

void POS::fillproductpane(int row) {
    if (row < 0 || row >= sale_.size()) return;
    // The lookup is wanted for the picture and the stock, but it also writes the product's own
    // price and discount and the quantity from EditField4. showLineInPane then puts the line's
    // values back: for a line of 5 units with "1" in EditField4, the pane shows 1 and then 5. The
    // result is ignored because the line can be shown even when the lookup fails.
    std::ignore = poslookupitem(1, sale_.lines()[static_cast<std::size_t>(row)].entry.code);
    showLineInPane(row);
    need(u"Canvas4").refresh();
}

void POS::showLineInPane(int row) {
    const pos::SaleLine& line = sale_.lines()[static_cast<std::size_t>(row)];
    // The cells run in the order code, description, quantity, price, discount, tax, line total.
    // The rate is not among them and comes from the entry.
    const QStringList cells = line.cells();
    setField(u"EditField5", cells.at(2));
    setField(u"statictext1", cells.at(0), 51);
    setField(u"statictext1", cells.at(1), 12);
    setField(u"statictext1", cells.at(3), 6);
    setField(u"statictext1", line.entry.rate, 52);
    setField(u"EditField6", cells.at(4));
    // Tax and line total are written last. Changing the quantity or discount field may run
    // calclinetotal while the pane still mixes two items, and these lines replace whatever it
    // left.
    setField(u"statictext1", cells.at(5), 50);
    setField(u"statictext1", cells.at(6), 46);
}

void POS::newtransaction(int mode) {
    if (mode == 0) {
        const QString customer = field(u"EditField1");
        // The customer is copied beforehand because the documents printed further down need it
        // too. The three questions that can come up during booking all go to the operator through
        // desk::ask.
        const pos::FinishOutcome outcome = pos::finishSale(
            sale_,
            {.goodsIn = goodsIn(),
             .customer = customer,
             .dueBack = field(u"EditField7"),
             .details = {field(u"EditField8"), field(u"EditField9"), field(u"EditField10"), field(u"EditField11")}},
            {.extendLoan = desk::ask, .takeFromHolder = desk::ask, .reserveBehindOthers = desk::ask});
        if (!outcome.finished()) {
            // The sale stays on screen; finishing again books only the lines still to book.
            platform::tell(outcome.status);
            // The outcome names the input at fault, so the cursor goes to the customer or the
            // due-back date; for any other cause the focus stays where it is.
            if (outcome.about == datastore::BookingInput::User) focusSelected(u"EditField1");
            if (outcome.about == datastore::BookingInput::DueBack) focusSelected(u"EditField7");
            return;
        }
        // What its lines' bookings found on the way (an answer lost and looked up, a booking
        // completed), once, before the next sale.
        platform::tell(outcome.status);
        // The documents carry the sale's own customer and number.
        bookingpage::printDespatchDocuments(MainWindow::instance(), customer,
                                            QStringLiteral("Transaction ID: ") + outcome.number);
    }
    // Reached after a finished sale and directly in mode 1. An unfinished sale has returned above
    // and keeps both its lines and its number.
    resetscreen(0);
    focusSelected(goodsIn() ? u"EditField2" : u"EditField1");
}

void POS::batchinout(const QStringList& lines) {
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) continue;
        setField(u"EditField2", line);
        // A line that fails does not stop the ones after it. A quantity waiting in EditField4 goes
        // to the first line booked and later lines count 1 each: with "3" waiting, scanning the
        // same code twice gives 4 units.
        if (poslookupitem(0, field(u"EditField2")) && booktolist()) setField(u"EditField4", QStringLiteral("1"));
    }
    setField(u"EditField2", QString());
}

void POS::init() {
    const platform::Status started = till_.start();
    platform::tell(started);
    // If the till does not start, its settings are not shown and the screen stays as it was.
    if (!started) return;
    const pos::ReceiptSettings& settings = till_.settings();
    setField(u"EditField3", settings.businessName, 0);
    setField(u"EditField3", settings.header2, 1);
    setField(u"EditField3", settings.vatNumber, 2);
    setField(u"EditField3", QString::number(settings.startLines), 3);
    setField(u"EditField3", QString::number(settings.endLines), 4);
    need<platform::CheckBox>(u"CheckBox1").setValue(settings.cashDrawer == 1);
    setField(u"statictext1", QStringLiteral("Transaction: ") + QString::number(till_.transaction()), 13);
    list().setHeadings(
        {QStringLiteral("Quan"), QStringLiteral("Description"), QStringLiteral("Price"), QStringLiteral("Line Total")});
    const QDateTime now = platform::now();
    setField(u"statictext1",
             QStringLiteral("Date: ") + platform::shortDate(now.date()) + QStringLiteral("  Time: ") +
                 platform::shortTime(now.time()),
             0);
    need(u"EditField2").setFocus();
}

// Unlike resetscreen(1), this leaves the customer blank instead of "0", keeps the quantity and
// detail fields, and turns back to the sale page.
void POS::cleartransaction() {
    setField(u"statictext1", QStringLiteral("0.00"), 4);
    for (const int member : {10, 12, 5, 6, 8}) setField(u"statictext1", QString(), member);
    setField(u"EditField1", QString());
    sale_.clear();
    list().deleteAllRows();
    calclisttotal();
    need<platform::PagePanel>(u"TabPanel1").setValue(kSalePage);
    need(u"EditField2").setFocus();
}

// --- Handlers -----------------------------------------------------------------------------

void POS::CheckBox1_Action() { till_.setCashDrawer(need<platform::CheckBox>(u"CheckBox1").value() ? 1 : 0); }

void POS::PushButton5_Action() {
    // Starts from the current settings, so values that are not edit fields here, such as the cash
    // drawer, are saved unchanged.
    pos::ReceiptSettings settings = till_.settings();
    settings.businessName = field(u"EditField3", 0);
    settings.header2 = field(u"EditField3", 1);
    settings.vatNumber = field(u"EditField3", 2);
    // The pairing crosses ("Blank Lines At End:" holds the start lines), as the start-up fills the page.
    settings.startLines = static_cast<int>(platform::leadingInteger(field(u"EditField3", 3)));
    settings.endLines = static_cast<int>(platform::leadingInteger(field(u"EditField3", 4)));
    platform::tell(till_.saveSettings(settings));
}

void POS::PushButton7_Action() { need<platform::PagePanel>(u"TabPanel1").setValue(kSalePage); }

// The till keeps no operators: both buttons only note what was pressed.
void POS::PushButton3_Action() { delmode = 1; }
void POS::PushButton4_Action() { delmode = 2; }

void POS::TabPanel1_Change() {
    if (need<platform::PagePanel>(u"TabPanel1").value() == kSalePage) focusSelected(u"EditField2");
}

bool POS::EditField2_KeyDown(const QString& key) {
    const QString code = field(u"EditField2");
    if (!code.trimmed().isEmpty() && isReturn(key)) {
        // "****" in the code field finishes the transaction. It is tested before the lookup, so it
        // is never searched for as a product.
        if (code == u"****") {
            newtransaction(0);
        } else if (poslookupitem(0, code) && booktolist()) {
            setField(u"EditField4", QStringLiteral("1"));
            setField(u"EditField2", QString());
            need(u"EditField2").setFocus();
        }
        // After a failed lookup or a refused line the code is still in the field, and selecting it
        // lets the next scan overwrite it.
        need<platform::EditField>(u"EditField2").setSelection(0, 32767);
        return false;
    }
    // "+" is a shortcut to the sale list. Returning true uses up the key, so it does not end up in
    // the code.
    if (key == u"+") {
        list().setFocus();
        return true;
    }
    return false;
}

void POS::EditField4_GotFocus() {
    auto& edit = need<platform::EditField>(u"EditField4");
    edit.setSelection(edit.selectionStart(), 32767);
}

bool POS::EditField4_KeyDown(const QString& key) {
    if (isReturn(key) || key == u"+") {
        // The quantity goes into the pane at once and also stays here for the next lookup. "+"
        // ends the entry just as Return does, where in the code, customer and pane fields it jumps
        // to the list.
        setField(u"EditField5", field(u"EditField4"));
        need(u"EditField2").setFocus();
        return true;
    }
    if (isTab(key)) {
        need(u"EditField5").setFocus();
        return true;
    }
    return false;
}

bool POS::EditField1_KeyDown(const QString& key) {
    const QString customer = field(u"EditField1");
    const int code = platform::keyCode(key);
    // Return is handled even when the field is blank, but Enter only when it holds text. The focus
    // moves on for "0" or a customer that was found; otherwise it stays for a correction.
    if (code == platform::key::Return || (code == platform::key::Enter && !customer.trimmed().isEmpty())) {
        if (customer == u"0" || mainmod::lookupuser(MainWindow::instance(), 1)) need(u"EditField2").setFocus();
        return true;
    }
    // Tab also looks the customer up, but the result is ignored and the key is passed on, so an
    // unknown customer does not hold the operator here.
    if (isTab(key)) {
        if (customer != u"0") std::ignore = mainmod::lookupuser(MainWindow::instance(), 1);
        return false;
    }
    if (key == u"+") {
        list().setFocus();
        return true;
    }
    return false;
}

void POS::EditField7_GotFocus() {
    auto& edit = need<platform::EditField>(u"EditField7");
    edit.setSelection(edit.selectionStart(), 32767);
}

bool POS::EditField7_KeyDown(const QString& key) {
    if (isTab(key)) {
        need(u"EditField5").setFocus();
        return true;
    }
    // The date stays as typed; the operator goes on with the next product.
    if (isReturn(key) || key == u"+") {
        focusSelected(u"EditField2");
        return true;
    }
    return false;
}

void POS::EditField5_TextChange() { calclinetotal(); }
void POS::EditField6_TextChange() { calclinetotal(); }

void POS::EditField5_GotFocus() {
    auto& edit = need<platform::EditField>(u"EditField5");
    edit.setSelection(edit.selectionStart(), 32767);
}
void POS::EditField6_GotFocus() {
    auto& edit = need<platform::EditField>(u"EditField6");
    edit.setSelection(edit.selectionStart(), 32767);
}

bool POS::paneKey(const QString& key, const char16_t* next) {
    // Return writes the pane into the selected line and moves to the next field, even if sale_
    // refused the change. With no line selected the key is used up and nothing happens.
    if (isReturn(key)) {
        if (list().listIndex() >= 0) {
            calclinetotal();
            updatecurrentitem();
            need(QStringView(next)).setFocus();
        }
        return true;
    }
    if (key == u"+") {
        list().setFocus();
        return true;
    }
    return false;
}

bool POS::EditField5_KeyDown(const QString& key) { return paneKey(key, u"EditField6"); }
bool POS::EditField6_KeyDown(const QString& key) { return paneKey(key, u"EditField1"); }

bool POS::detailKey(const QString& key, const char16_t* next) {
    // Tab is handled like Return, so both follow the chain EditField8, 9, 10, 11 and then the code
    // field, whatever the window's own tab order is.
    if (isReturn(key) || isTab(key)) {
        need(QStringView(next)).setFocus();
        return true;
    }
    return false;
}

bool POS::EditField8_KeyDown(const QString& key) { return detailKey(key, u"EditField9"); }
bool POS::EditField9_KeyDown(const QString& key) { return detailKey(key, u"EditField10"); }
bool POS::EditField10_KeyDown(const QString& key) { return detailKey(key, u"EditField11"); }
bool POS::EditField11_KeyDown(const QString& key) { return detailKey(key, u"EditField2"); }

bool POS::ListBox1_MouseDown(int x, int y) {
    QTreeWidget* view = list().view();
    // The click arrives in the list widget's coordinates, while indexAt expects those of the
    // viewport, which begins below the headings. With headings 24 pixels high, a click at y 30
    // becomes y 6 and hits the first visible row; unmapped, it could pick a lower one.
    const QPoint at = view->viewport()->mapFrom(list().widget(), QPoint(x, y));
    const QModelIndex index = view->indexAt(at);
    // A click below the last row hits no line, so the selection and the pane stay as they are.
    if (index.isValid()) {
        list().setListIndex(index.row());
        fillproductpane(index.row());
    }
    return false;
}

void POS::ListBox1_DoubleClick() {
    const int row = list().listIndex();
    if (row < 0) return;
    fillproductpane(row);
    focusSelected(u"EditField5");
}

bool POS::ListBox1_KeyDown(const QString& key) {
    if (platform::keyCode(key) == platform::key::Return && list().listIndex() >= 0) {
        fillproductpane(list().listIndex());
        focusSelected(u"EditField5");
        return false;
    }
    if (isTab(key)) {
        need(u"EditField2").setFocus();
        return true;
    }
    return false;
}

bool POS::ListBox1_CellBackgroundPaint(QPainter& g, int row, int) {
    if (list().rowCount() == 0) return false;
    init::drawcellline(g, row, list().selected(row));
    return false;
}

void POS::Canvas4_Paint(QPainter& g) {
    const QRect area = g.window();
    // Erasing first removes the previous product's picture when the new one has none. A picture is
    // stretched to fill the canvas, without keeping its proportions.
    g.eraseRect(area);
    if (!prodimg.isNull()) g.drawImage(area, prodimg);
}

bool POS::Button_MouseDown(int, int) { return true; }

void POS::RoundRectangle5_MouseUp(int, int) { newtransaction(0); }
void POS::RoundRectangle8_MouseUp(int, int) { newtransaction(0); }

void POS::RoundRectangle9_MouseUp(int, int) {
    MainWindow& w = MainWindow::instance();
    // The booking command that opened the till left its title over the page the till came from;
    // the home menu starts afresh also when it was that page.
    const bool shown = w.TabPanel1().value() == MainWindow::HomePage;
    // shown has to be read before this line, since afterwards the panel is on the home page in
    // either case.
    w.TabPanel1().setValue(MainWindow::HomePage);
    if (shown) pagechange::enterHomePage(w);
    w.show();
    close();
}

void POS::RoundRectangle10_MouseUp(int, int) { deletecurrentitem(); }

void POS::RoundRectangle11_MouseUp(int, int) {
    calclinetotal();
    updatecurrentitem();
    calclisttotal();
}

// Drops the lines on screen without asking and keeps the transaction number for the next attempt.
void POS::RoundRectangle12_MouseUp(int, int) { resetscreen(1); }

void POS::crect1_MouseUp(int, int) {
    // This slot may be empty, in which case the operator gets a message instead of the reader
    // window.
    const auto& reader = bookingScreenCalls().mobilewindow;
    if (!reader) {
        platform::responder().message(QStringLiteral("Batch Import is not available in this version."));
        return;
    }
    platform::Window& window = reader();
    if (auto* actions = window.control<platform::PagePanel>(u"Canvas1")) actions->setValue(1);
    window.showModal();
}

void installPointOfSale() {
    // Registers a function rather than a window, so the till is not built until the booking screen
    // first asks for it.
    bookingScreenCalls().POS = []() -> platform::Window& { return POS::instance(); };
}

}  // namespace ambrel::ui
