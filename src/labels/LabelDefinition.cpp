#include "labels/LabelDefinition.h"

#include "labels/FieldFormats.h"
#include "labels/LabelServices.h"
#include "labels/LayoutLine.h"
#include "labels/Parselabels.h"
#include "labels/QueryPlaceholders.h"
#include "labels/WindowLink.h"
#include "platform/Numbers.h"

namespace ambrel::parselabels {

namespace {

void showPrompts(const LayoutLine& fields) {
    WindowLink& link = window();
    for (int k = 1; k <= 3; ++k) {
        const QString prompt = fields.whole(11 + k);
        const QString caption = prompt.section(u'^', 0, 0);
        const QString listKind = prompt.section(u'^', 1, 1);
        if (caption.isEmpty()) continue;
        if (link.page() == WindowLink::kRecordListPage) {
            if (!link.captionShown(k + 9)) link.showPrompt(k + 4, k + 9, caption);
        } else if (link.page() == WindowLink::kReportsPage) {
            if (!listKind.isEmpty()) link.showSearchButton(k - 1, listKind);
            if (!link.captionShown(k + 1)) link.showPrompt(k + 1, k + 1, caption);
        }
    }
    if (link.page() != WindowLink::kRecordListPage) return;
    // The list moves down below every prompt row shown above it.
    struct Place {
        int top;
        int height;
    };
    Place place = link.labstartShown(5) ? Place{158, 366} : Place{135, 389};
    if (link.labstartShown(6)) place = {183, 341};
    if (link.labstartShown(7)) place = {217, 306};
    link.placeRecordList(place.top, place.height);
}

}  // namespace

void parselabellayout(const QString& line) {
    if (line.isEmpty()) return;
    const LayoutLine fields(line);
    ltop = fields.number(2);
    lleft = fields.number(3);
    lacross = platform::wholeNumber(fields.number(4));
    ldown = platform::wholeNumber(fields.number(5));
    lwidth = fields.number(6);
    lheight = fields.number(7);

    const QString query = fields.whole(8);
    lsqlstr = query;
    lsqlvalues.clear();
    if (query.startsWith(u'*')) {
        serialnumbermode = SerialMode::Serials;
    } else if (!query.isEmpty()) {
        serialnumbermode = SerialMode::Records;
        const BoundQuery bound = bindPlaceholders(
            query, [](const QString& name) { return placeholderValue(name, nullptr); }, {.dateForm = true});
        lsqlstr = bound.statement;
        lsqlvalues = bound.values;
    }
    currentdbstr = databaseForKey(fields.whole(9));
    pagewidth = platform::wholeNumber(fields.number(10));
    pageheight = platform::wholeNumber(fields.number(11));

    window().makeSingleLine(5);
    showPrompts(fields);
}

}  // namespace ambrel::parselabels
