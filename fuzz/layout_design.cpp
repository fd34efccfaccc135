// The layout designer's edits on a layout file: the input is the file's bytes, a form feed, then
// operations of four bytes each (what, and three arguments): select a line (as a move or a resize),
// end a drag some pixels away, write a field. Checked: only the element lines that an edit
// changed differ, every other line keeps its text and its end (undoing the edits gives the input's
// bytes back), only text and barcode element lines are ever changed, and the layout edited in
// place reads as the same layout when its lines are read afresh.
#include "FuzzSupport.h"

#include "designer/ElementLines.h"
#include "designer/LayoutDesign.h"
#include "labels/Layout.h"

#include <QPoint>
#include <QStringList>

#include <set>

using namespace ambrel;
using parselabels::Block;
using parselabels::Layout;

namespace {

// Field texts an operator could give, some of which no line can hold.
const QStringList kFieldTexts = {
    QStringLiteral("X=12.5"),    QStringLiteral("Align=Right"), QStringLiteral("Data=\"a=b\""),
    QStringLiteral("Style="),    QStringLiteral("W=150"),       QStringLiteral("Type=EAN 13"),
    QStringLiteral("Data=a|b"),  QStringLiteral("Data=a\rb"),   QStringLiteral("Font=DejaVu Sans"),
    QStringLiteral("Humans=0>"), QStringLiteral("Size=\xe9"),   QStringLiteral("H=-4"),
};

QString describe(const Block& block) {
    QStringList parts{block.text()};
    for (const parselabels::Element& element : block.elements())
        parts << QStringLiteral("%1:%2:%3:%4")
                     .arg(int(element.kind))
                     .arg(element.line)
                     .arg(element.number)
                     .arg(element.text);
    return parts.join(u'\n');
}

// What the renderer reads of a layout.
QString describe(const Layout& layout) {
    QStringList parts{layout.text(), describe(layout.header()), describe(layout.body()), describe(layout.footer()),
                      QString::number(layout.footerHeight())};
    for (const parselabels::Directive& directive : layout.directives())
        parts << QString::number(directive.line) + u':' + directive.text;
    return parts.join(u"\n--\n");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzzing::bytes(data, size);
    const qsizetype split = input.indexOf('\f');
    const QByteArray file = input.left(split);
    const QByteArray operations = split < 0 ? QByteArray() : input.mid(split + 1);

    const Layout original = Layout::read(file);
    Layout layout = original;
    designer::LayoutDesign design(layout);
    std::set<int> edited;
    for (qsizetype at = 0; at + 4 <= operations.size(); at += 4) {
        const auto what = quint8(operations[at]);
        const auto a = quint8(operations[at + 1]);
        const auto b = qint8(operations[at + 2]);
        const auto c = qint8(operations[at + 3]);
        switch (what % 3) {
            case 0: {
                const int line = a % std::max(1, layout.lineCount());
                if (design.select(line, b % 2 == 0 ? designer::Gesture::Move : designer::Gesture::Resize)) {
                    fuzzing::check(designer::elementType(original.line(line)).has_value(),
                                   "only text and barcode element lines are selected", original.line(line));
                }
                break;
            }
            case 1: {
                const int line = design.selectedLine();
                const QString before = line >= 0 ? layout.line(line) : QString();
                // Without a drawing the press stands at the page's corner: the pointer travels (b, c).
                if (design.finish(QPoint(b, c)).ok() && line >= 0 && layout.line(line) != before) edited.insert(line);
                break;
            }
            case 2: {
                const int line = design.selectedLine();
                if (design.setField(a % 14, kFieldTexts.at(quint8(b) % kFieldTexts.size())).ok()) edited.insert(line);
                break;
            }
        }
    }

    fuzzing::check(layout.lineCount() == original.lineCount(), "no line comes or goes");
    Layout undone = layout;
    for (const int line : edited) {
        fuzzing::check(designer::elementType(original.line(line)).has_value(), "only element lines are edited",
                       original.line(line));
        undone.replaceLine(line, original.line(line));
    }
    fuzzing::check(undone.bytes() == file, "every line that no edit changed keeps its bytes and its end");
    // The element lines patched in place: the same blocks, elements and directives as when the same
    // lines are read afresh.
    const QString fresh = describe(Layout::fromText(layout.text()));
    fuzzing::check(
        fresh == describe(layout), "the layout edited in place reads as its lines read afresh",
        QString(fresh + QStringLiteral("\n<>\n") + describe(layout)).replace(QChar(0), QStringLiteral("\\0")));
    return 0;
}
