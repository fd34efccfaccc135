#pragma once

#include "platform/Result.h"
#include "prefs/PopupList.h"

#include <QString>
#include <QStringList>

// The print system's queues for the settings, through the CUPS tools run with LC_ALL=C.
namespace ambrel::init {

// Appends one row per print queue that "lpstat -v" lists (rows already there stay in front) and
// selects row 0. A failing or missing lpstat adds nothing and fails with its cause (its standard
// error, or why it could not run); a print system without queues is no failure.
platform::Status getprinterlist(PopupList& list);

// The queue names of an "lpstat -v" listing: per line, the text before its first ":" without the
// leading "device for " (11 characters). Lines end at any line end; a last line without one is
// left out, as a listing cut short.
QStringList printerqueues(const QString& listing);

// Makes the queue the default destination ("lpoptions -d", the name passed as one argument that
// no shell reads). A failure is "Error code: " and the tool's exit code (127 when it could not
// run), with the cause below it. Pending events run once before the outcome comes back.
platform::Status SetDefaultPrinter(const QString& name);

// Selects the first row whose text equals the text (the program's one comparison); no row when
// none does; nothing at all without a list.
void SetMenuSelection(PopupList* list, const QString& text);

}  // namespace ambrel::init
