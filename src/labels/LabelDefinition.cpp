/*
 * Reads a layout's first line into a LabelDefinition and puts that into the job. parselabellayout
 * copies the grid, sets up the query and the data source, and only then turns to the prompts on
 * the page. That order matters: binding the query reads the operator's answers from the window,
 * and showPrompts can empty those fields.
 */
#include "labels/LabelDefinition.h"

#include "labels/FieldFormats.h"
#include "labels/LabelServices.h"
#include "labels/LayoutLine.h"
#include "labels/PrintJob.h"
#include "labels/QueryPlaceholders.h"
#include "labels/WindowLink.h"
#include "platform/Numbers.h"

namespace ambrel::parselabels {

void showPrompts(const LabelDefinition& definition) {
    WindowLink& link = window();
    for (int k = 1; k <= 3; ++k) {
        const QString& prompt = definition.prompts[std::size_t(k - 1)];
        // "Item^items" gives the caption "Item" and the list kind "items".
        const QString caption = prompt.section(u'^', 0, 0);
        const QString listKind = prompt.section(u'^', 1, 1);
        if (caption.isEmpty()) continue;
        if (link.page() == WindowLink::kRecordListPage) {
            // A caption already in view is left alone, so the answer beside it is not emptied.
            // Prompt 1 uses answer slot 5 and caption 10 here, but 2 for both on the reports page.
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
    // Later tests override earlier ones, so the lowest row shown decides. The height shrinks as
    // the top moves down (135 + 389 and 158 + 366 are both 524), which keeps the lower edge in
    // place to within one unit.
    Place place = link.labstartShown(5) ? Place{158, 366} : Place{135, 389};
    if (link.labstartShown(6)) place = {183, 341};
    if (link.labstartShown(7)) place = {217, 306};
    link.placeRecordList(place.top, place.height);
}

LabelDefinition LabelDefinition::read(const QString& line) {
    if (line.isEmpty()) return {};
    const LayoutLine fields(line);
    return {.given = true,
            .top = fields.number(2),
            .left = fields.number(3),
            .across = platform::wholeNumber(fields.number(4)),
            .down = platform::wholeNumber(fields.number(5)),
            .width = fields.number(6),
            .height = fields.number(7),
            .query = fields.whole(8),
            .source = fields.whole(9),
            .pageWidth = platform::wholeNumber(fields.number(10)),
            .pageHeight = platform::wholeNumber(fields.number(11)),
            .prompts = {fields.whole(12), fields.whole(13), fields.whole(14)}};
}

void parselabellayout(PrintJob& job, const LabelDefinition& definition) {
    if (!definition.given) return;
    job.ltop = definition.top;
    job.lleft = definition.left;
    job.lacross = definition.across;
    job.ldown = definition.down;
    job.lwidth = definition.width;
    job.lheight = definition.height;

    const QString& query = definition.query;
    job.lsqlstr = query;
    // Values bound for an earlier query must not stay beside a statement that binds none.
    job.lsqlvalues.clear();
    // An empty query matches neither branch and leaves the job's serial number mode as it was.
    if (query.startsWith(u'*')) {
        job.serialnumbermode = SerialMode::Serials;
    } else if (!query.isEmpty()) {
        job.serialnumbermode = SerialMode::Records;
        // No record has been read yet, so the placeholders are resolved with a null record.
        const BoundQuery bound = bindPlaceholders(
            query, [&job](const QString& name) { return placeholderValue(job, name, nullptr); }, {.dateForm = true});
        job.lsqlstr = bound.statement;
        job.lsqlvalues = bound.values;
    }
    job.currentdbstr = databaseForKey(definition.source);
    job.pagewidth = definition.pageWidth;
    job.pageheight = definition.pageHeight;

    window().makeSingleLine(5);
    showPrompts(definition);
}

}  // namespace ambrel::parselabels
