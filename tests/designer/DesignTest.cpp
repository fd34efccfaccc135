/*
 * Gives designer tests a layout to edit and a picture of the result. SetUp registers frames_ as
 * the designer in the label services, edit loads a layout and turns editing on, and draw prints
 * the current design into an image with frames_ around the call. The editing state lives in
 * globals shared between tests, so TearDown resets it.
 */
#include "designer/DesignTest.h"

#include "labels/LabelServices.h"
#include "labels/PrintDriver.h"

#include <QPainter>

namespace ambrel::designer::test {

void DesignTest::SetUp() {
    // The base set-up runs first, so frames_ is put into the services it leaves current.
    LabelTest::SetUp();
    parselabels::LabelServices::current().designer = frames_;
}

void DesignTest::TearDown() {
    parselabels::editmode = false;
    parselabels::savetemplate = parselabels::Layout();
    currentDesign().restart();
    LabelTest::TearDown();
}

LayoutDesign& DesignTest::edit(const QByteArray& bytes) {
    writeFile(QStringLiteral("LabelTemplates/Edited"), bytes);
    parselabels::labellayoutname = path(QStringLiteral("LabelTemplates/Edited"));
    // EXPECT_TRUE doesn't stop the test: after a failed load the failure is recorded and editing
    // is still switched on.
    EXPECT_TRUE(loadDesign(parselabels::labellayoutname).ok());
    parselabels::editmode = true;
    return design();
}

QImage DesignTest::draw() {
    QImage picture(px(210), px(297), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before painting.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    frames_->drawing(design(), [&painter] {
        QString query;
        platform::tell(
            parselabels::printlabel({.painter = &painter, .onscreen = true}, query, parselabels::OutputMode::Screen));
    });
    // Drawn after the label so that the selection lies on top.
    drawSelection(painter, design());
    return picture;
}

QStringList reportLayout() {
    return {
        QStringLiteral("<Label|T=10|L=20|A=1|D=3|W=100|H=20|select * from items|ambrelitems|PW=210|PH=297||||>"),
        QStringLiteral("<Title=Stock>"),
        QStringLiteral("<Colwidths|50%|50%|>"),
        QStringLiteral("<Total|select count(*) from items|ambrelitems|>"),
        QStringLiteral("<Header>"),
        QStringLiteral("<Headings=Stock|ID|Name|>"),
        QStringLiteral("<Text|X=10|Y=5|W=50|H=8|Data=\"Stock\"|Font=Arial|Size=14|Style=Bold|Align=|Item=1>"),
        QStringLiteral("<Text|X=70|Y=5|W=40|H=8|Data=\"/v0 items\"|Font=Arial|Size=10|Style=|Align=Right|Item=1>"),
        QStringLiteral("</Header>"),
        QStringLiteral("<Text|X=5|Y=2|W=40|H=6|Data=itemfield0|Font=Arial|Size=10|Style=|Align=|Item=1>"),
        QStringLiteral("<Barcode|X=50|Y=2|W=100|H=10|Data=itemfield0|Type=Code 128|Width=40|Align=|Item=2|Humans=1|"),
        QStringLiteral("<Footer=20=>"),
        QStringLiteral("<Text|X=10|Y=5|W=60|H=6|Data=\"Page ##\"|Font=Arial|Size=10|Style=|Align=|Item=3>"),
        QStringLiteral("</Footer>"),
    };
}

}  // namespace ambrel::designer::test
