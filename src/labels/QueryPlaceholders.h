#pragma once

#include "data/Connections.h"

#include <QString>
#include <QVariantList>

#include <functional>

namespace ambrel::parselabels {

struct PlaceholderValue;

// A statement of a layout with its placeholders turned into bound values: the statement text is
// the layout's own and no value ever becomes statement text.
struct BoundQuery {
    QString statement;
    QVariantList values;
};

struct PlaceholderOptions {
    // "d%<name>": the letter d directly before a placeholder asks for the date form ("d" + name).
    bool dateForm = false;
};

// Turns every "%<name>" of the statement into a bound value, the value that `valueOf` gives for
// the name (characters 194 removed from it): a placeholder outside quotes becomes "?"; a quoted
// text that holds placeholders becomes one "?" whose value is that text with the placeholders'
// values in their places ('%<f2>%' binds the prompt followed by "%"). A prompt list that is the
// whole quoted text becomes one "?" per entry, joined by " or itemfield0 = ". A "%<" with no ">"
// after it (within its quotes) stays as written, and so does the rest of the statement.
BoundQuery bindPlaceholders(const QString& statement, const std::function<PlaceholderValue(const QString&)>& valueOf,
                            const PlaceholderOptions& options = {});

// The configured database name that a layout's database key stands for ("ambrelitems" and the
// other three keys); any other text is returned unchanged.
QString databaseForKey(const QString& key);
// True when the name is one of the four configured database names.
bool isConfiguredDatabase(const QString& name);
// The database that a layout names by key or by name, open; nullptr when it cannot be opened,
// also when no database of that name exists (an embedded file is never looked for in vain: that
// would end the program).
databaseutils::OpenDatabase openLayoutDatabase(const QString& key);

}  // namespace ambrel::parselabels
