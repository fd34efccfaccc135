#pragma once

#include "platform/widgets/Events.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringView>

class QPainter;

namespace ambrel::platform {
class Control;
class EditField;
}  // namespace ambrel::platform

// The booking page's behaviour: its set-up for the booking mode in force, the entries of the
// user, item, quantity and due-back fields, the reset after each action, the end of a despatch
// batch with its documents, the instruction banner, the pickers and the user's picture. The
// handlers have the names under which the main window raises them (MainHandlers).
namespace ambrel::ui {
class MainWindow;
}

namespace ambrel::ui::bookingpage {

// Where a value picked from a list or a calendar goes, kept while the main window lives.
struct PickTarget {
    int imposcre = 0;                          // 1 booking page, 2 impofield, 0 nowhere
    platform::EditField* impofield = nullptr;  // the report filter field a pick fills
};
// The main window's pick target; a new window starts with none.
PickTarget& pickTarget(const MainWindow& window);

// What the booking page keeps while the main window lives.
struct BookingPageState {
    QImage userpic;  // the picture of the user being booked to, null when none
};
// The main window's booking page state; a new window starts with no picture.
BookingPageState& bookingPageState(const MainWindow& window);

// Prepares the page for the booking mode, or makes a first user or item.
void bookingsetup(MainWindow& w);
// Readies the page for the next scan after an action that succeeded.
void resetbookingscreen(MainWindow& w);
// The documents of the page's batch (the user and number it shows), then the next user and number.
void multiitemmodeendbatch(MainWindow& w);
// The same for the batch of that user and transaction number.
void endbatch(MainWindow& w, const QString& userId, const QString& number);
// The despatch documents that the settings ask for ("receipt", "PrintInvoice", "PrintAddressNote"),
// each for the user and the number of the transaction line given.
void printDespatchDocuments(MainWindow& w, const QString& userId, const QString& transactionLine);
// Prints document 0 (shipping receipt), 1 (invoice) or 2 (address label) for
// the user in userid and the number of the transaction line.
void shippinglabel(MainWindow& w, int document);

// Empties the user's lines (userid, copycat 0 and 2) and the user's picture: the page waits for
// the next user.
void clearUser(MainWindow& w);

// Key handlers: true consumes the key.
bool userid_KeyDown(MainWindow& w, const QString& key);
bool itemid_KeyDown(MainWindow& w, const QString& key);
bool BookQuantity_KeyDown(MainWindow& w, const QString& key);
bool dueback_KeyDown(MainWindow& w, const QString& key);
// Typing into the user or the item field has no effect of its own: only the keys above look up.
void userid_TextChange(MainWindow& w);
void itemid_TextChange(MainWindow& w);

// The instruction banner (member 1) and the strip under the transaction line (member 0). The
// banner explains booking while the due-back row shows; while it is hidden, booking in on the Book
// In page, the special action that titles the page (a deposit, a reservation, a component), or else
// location moves.
void Canvas10_Paint(MainWindow& w, int index, QPainter& g);
struct BannerLine {
    int baseline;  // from the top of the panel
    QString text;
};
QList<BannerLine> instructionLines(const QString& pageTitle, bool dueRowShown);
// The pickers: users (Canvas3), items (Canvas14), the calendar (Canvas15).
void pickerButton_Paint(QPainter& g, int width, int height);
void Canvas3_MouseUp(MainWindow& w);
void Canvas14_MouseUp(MainWindow& w);
void Canvas15_MouseUp(MainWindow& w);
void Canvas13_Paint(MainWindow& w, QPainter& g);
void CalBlock1_DateMade(MainWindow& w, int index);

// The booking page's controls by name (and index); a missing one means a window whose build
// failed, and throws.
platform::Control& control(const MainWindow& w, QStringView name, int index = platform::kNoIndex);
platform::EditField& field(const MainWindow& w, QStringView name);
QString text(const MainWindow& w, QStringView name, int index = platform::kNoIndex);
void setText(MainWindow& w, QStringView name, const QString& text);
void setText(MainWindow& w, QStringView name, int index, const QString& text);
bool shown(const MainWindow& w, QStringView name);

}  // namespace ambrel::ui::bookingpage
