/*
 * Carries the label line and the headings line between a layout and the page set-up values.
 * Reading and writing rely on the same field positions, 2 to 14, so a change on one side needs its
 * match on the other. Every check in applyPageSetup() comes before its first replaceLine(), so a
 * refused set-up leaves the layout untouched.
 */
#include "designer/PageSetup.h"

#include "designer/ElementLines.h"
#include "labels/Layout.h"
#include "labels/LayoutLine.h"
#include "platform/Text.h"

namespace ambrel::designer {

namespace {

constexpr QStringView kHeadings = u"<Headings=";

bool isHeadings(const parselabels::Layout& layout) {
    // Lines count from 0 here, so more than two lines are needed before the third can be read.
    return layout.lineCount() > 2 && layout.line(2).startsWith(kHeadings);
}

}  // namespace

PageSetup readPageSetup(const parselabels::Layout& layout) {
    const parselabels::LayoutLine line(layout.line(0));
    // The query is read whole because it may hold "=" itself; read as a value, "select * from
    // items where a=1" would shrink to "1".
    PageSetup setup{.top = line.value(2),
                    .left = line.value(3),
                    .across = line.value(4),
                    .down = line.value(5),
                    .width = line.value(6),
                    .height = line.value(7),
                    .query = line.whole(8),
                    .database = line.whole(9),
                    .pageWidth = line.value(10),
                    .pageHeight = line.value(11),
                    .prompts = {line.whole(12), line.whole(13), line.whole(14)}};
    if (isHeadings(layout)) setup.headings = layout.line(2);
    return setup;
}

platform::Status applyPageSetup(parselabels::Layout& layout, const PageSetup& setup) {
    for (const QString* text : {&setup.top, &setup.left, &setup.across, &setup.down, &setup.width, &setup.height,
                                &setup.query, &setup.database, &setup.pageWidth, &setup.pageHeight, &setup.prompts[0],
                                &setup.prompts[1], &setup.prompts[2]}) {
        if (!fitsField(*text))
            return platform::Status::failure(QStringLiteral("A label line cannot hold \"|\" or a line break"));
    }
    // "|" is allowed here, unlike in the label line's texts, because it separates the captions
    // within this one line.
    if (setup.headings && (setup.headings->contains(u'\r') || setup.headings->contains(u'\n')))
        return platform::Status::failure(QStringLiteral("The headings cannot hold a line break"));

    // The line is built afresh with fixed keys, so a page height that was read by position from a
    // field with another key comes back as "PH=".
    layout.replaceLine(0, QStringList{QStringLiteral("<Label"), QStringLiteral("T=") + setup.top,
                                      QStringLiteral("L=") + setup.left, QStringLiteral("A=") + setup.across,
                                      QStringLiteral("D=") + setup.down, QStringLiteral("W=") + setup.width,
                                      QStringLiteral("H=") + setup.height, setup.query, setup.database,
                                      QStringLiteral("PW=") + setup.pageWidth, QStringLiteral("PH=") + setup.pageHeight,
                                      setup.prompts[0], setup.prompts[1], setup.prompts[2], QStringLiteral(">")}
                              .join(u'|'));
    // Headings replace an existing headings line and are otherwise passed over; no line is ever
    // added, so the indices of the other lines hold.
    if (setup.headings && isHeadings(layout)) {
        if (!platform::startsWithText(layout.line(1), u"<Title")) layout.replaceLine(1, QStringLiteral("<Header>"));
        layout.replaceLine(2, *setup.headings);
    }
    return platform::Status::success();
}

}  // namespace ambrel::designer
