#pragma once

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

// Turns every "%<name>" of the statement into "?" with the value that `valueOf` gives for the
// name (characters 194 removed from it). A placeholder between single quotes takes the quotes with
// it; a prompt list becomes one "?" per entry, joined by " or itemfield0 = ". A "%<" with no ">"
// after it ends the search: the rest of the statement stays as written.
BoundQuery bindPlaceholders(const QString& statement, const std::function<PlaceholderValue(const QString&)>& valueOf,
                            const PlaceholderOptions& options = {});

// The configured database name that a layout's database key stands for ("ambrelitems" and the
// other three keys); any other text is returned unchanged.
QString databaseForKey(const QString& key);
// True when the name is one of the four configured database names.
bool isConfiguredDatabase(const QString& name);

}  // namespace ambrel::parselabels
