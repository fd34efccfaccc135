#pragma once

#include <QImage>
#include <QString>

// The pictures that the program carries in its resources folder ("Resources" beside the
// executable), each read once on first use and then served from memory. A picture that cannot be
// read gives a null image, and the next call tries again.
namespace ambrel::app {

QImage Magcopy();     // "Mag copy.gif": the magnifier of the picker and search buttons
QImage icbarcode();   // "icbarcode.gif": the layout palette's barcode item
QImage icletter();    // "icletter.gif": the layout palette's text item
QImage icline();      // "icline.gif": the layout palette's line item
QImage AM();          // "AM.gif": the splash and About window
QImage brahnpaper();  // "brahnpaper.jpg": the main window's background tile
QImage ambrelbl();    // "ambrelbl.gif": the logo of the busy window and the dialogs

// The resources folder; tests point it elsewhere (an empty text restores the default) and forget
// the pictures already read.
QString resourcesFolder();
void setResourcesFolderForTests(const QString& folder);

}  // namespace ambrel::app
