/*
 * Cuts the text at two literal markers, looking for the footer only in what the header left over.
 */
#include "labels/LayoutBlocks.h"

#include "platform/Numbers.h"

namespace ambrel::parselabels {

LayoutBlocks LayoutBlocks::cut(const QString& text) {
    LayoutBlocks blocks;
    const QString marker = QStringLiteral("</Header>");
    const qsizetype end = text.indexOf(marker);
    if (end >= 0) {
        // Length end + 1 from position 9 stops at end + 10, past the nine-character marker and the
        // one character after it.
        blocks.header = text.mid(9, end + 1);
        blocks.body = text.mid(end + marker.size() + 1);
    } else {
        blocks.body = text;
    }
    const qsizetype footer = blocks.body.indexOf(QStringLiteral("<Footer"));
    if (footer >= 0) {
        // Copied before the body is truncated; it starts "Footer=25=>", so the section between the
        // equals signs is 25.
        blocks.footer = blocks.body.mid(footer + 1);
        blocks.body.truncate(footer + 1);
        blocks.footerHeight = platform::leadingNumber(blocks.footer.section(u'=', 1, 1));
    }
    return blocks;
}

}  // namespace ambrel::parselabels
