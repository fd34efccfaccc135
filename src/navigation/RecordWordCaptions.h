#pragma once

#include "core/BookingMode.h"
#include "core/RecordWords.h"

#include <QList>
#include <QString>

#include <climits>

namespace ambrel::navigation {

// A text of the main window that names a kind of record: a control (by name, and index for an
// array member) or an item of its menu bar (by the item's name).
struct WordCaption {
    enum class Target { Control, MenuItem };
    Target target = Target::Control;
    QString name;
    int index = INT_MIN;  // no index: not an array member
    QString text;

    bool operator==(const WordCaption&) const = default;
};

// When the texts are written: by ui::MainWindow::setdatanames, whenever a personality's titles are
// applied, or once by the start-up, which leaves the find caption alone, names the booking buttons
// only in the process mode and also captions the item page's location field.
enum class CaptionOccasion { Personality, StartUp };

// Every such text, in the order ui::MainWindow::setdatanames writes them, from the titles given and the
// booking mode: the navigation bar's and the home menu's buttons and hints, the find caption, the
// money-box menu's buttons, the record pages' list headings and the menu bar's record items. A
// menu bar item whose text is "-" is a separator line.
QList<WordCaption> recordWordCaptions(const init::RecordWords& words, BookingMode bookingmode,
                                      CaptionOccasion occasion = CaptionOccasion::Personality);

// Whether a user title means people: the user page then lists what is "With" them, not "At".
bool personTitle(const QString& title);

}  // namespace ambrel::navigation
