#pragma once

#include "designer/DesignFrames.h"
#include "designer/LayoutDesign.h"
#include "labels/LabelTest.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

namespace ambrel::designer::test {

// The label engine's fixture with the designer's hook installed: a layout file is loaded for
// editing and drawn as the designer's canvas draws it, so that the design knows its frames.
class DesignTest : public testing::LabelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the bytes as a layout file and loads it for editing.
    LayoutDesign& edit(const QByteArray& bytes);
    LayoutDesign& edit(const QStringList& lines) { return edit(lines.join(u'\r').toUtf8()); }
    // Draws the layout being edited on a page-sized picture, noting the frames.
    QImage draw();

    LayoutDesign& design() { return currentDesign(); }
    QByteArray bytes() const { return parselabels::savetemplate.bytes(); }

    std::shared_ptr<DesignFrames> frames_ = std::make_shared<DesignFrames>();
};

// A report layout with every kind of line: label line, title, directives, a header with its
// headings and two texts (the second just before "</Header>"), a body text and barcode, and a
// footer with a text. Its lines by number:
//   0 label   1 title   2 Colwidths   3 Total   4 <Header>   5 Headings   6 header text
//   7 header text   8 </Header>   9 body text   10 body barcode   11 <Footer=20=>
//   12 footer text   13 </Footer>
QStringList reportLayout();

// Whole pixels of a length in millimetres on the canvas (72 an inch).
inline int px(double mm) { return int(mm * 72 / 25.4); }

}  // namespace ambrel::designer::test
