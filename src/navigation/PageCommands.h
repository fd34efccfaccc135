#pragma once

#include "core/BookingMode.h"
#include "core/RecordWords.h"
#include "navigation/PreferenceCommands.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The words of ui::MainWindow::dobuttons, the numbered page commands: the page titles, which the booking
// page's handlers and the record list's buttons read back, the booking page's captions for its
// special actions, and the message of a command that finds no record of a kind it needs.
namespace ambrel::navigation {

// The booking mode in which command 0 titles the booking page "Process": the two process modes.
bool processTitleMode(BookingMode bookingmode);

// The title that command n writes; "" for a command that writes none of its own (1, the overdue
// list, titled by its layout) and for a number that is no command.
QString pageCommandTitle(int command, const init::RecordWords& words, BookingMode bookingmode);

// "Item Details", "User Details", "Location Details": a record page's title.
QString detailsTitle(RecordKind kind, const init::RecordWords& words);

// "You don't have any Items to track, I am creating you an item": the first-record message.
QString firstRecordMessage(RecordKind kind, const init::RecordWords& words);

// Commands 14 to 20 reuse the booking page for another action: the kinds of record they need,
// tested in order, and the captions of the page's two entry fields and of its due-back row
// (nothing: left as it is).
struct BookingAction {
    QList<RecordKind> needs;
    QString first;
    QString second;
    std::optional<QString> due;
    // The booking page's instruction lines while this action is on it.
    QStringList hint;
};
std::optional<BookingAction> bookingAction(int command, const init::RecordWords& words);
// The booking action whose page carries this title (any case); nothing for the booking page's own.
std::optional<BookingAction> bookingActionTitled(const QString& title, const init::RecordWords& words,
                                                 BookingMode bookingmode);

}  // namespace ambrel::navigation
