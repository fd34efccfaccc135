#include "labels/LabelEngine.h"

#include "data/dump/DumpExport.h"
#include "labels/Barcodes.h"
#include "labels/LayoutFiles.h"
#include "platform/Numbers.h"
#include "prefs/SettingsHooks.h"

namespace ambrel::parselabels {

void installLabelEngine() {
    databaseutils::setMakecode([](const QString& symbology, const QString& code, double size, double height,
                                  double ratio, int humanReadable, int extra) {
        return QString::fromLatin1(barcodes::makecode(symbology, code, platform::wholeNumber(size),
                                                      platform::wholeNumber(height), platform::wholeNumber(ratio),
                                                      humanReadable, extra));
    });
    // The settings' load at start chooses the default layout when there is one; whether it can
    // print is told when it is first used.
    init::settingsHooks().setLabelLayoutName = [](const QString& path) { SetLabelLayoutName(path); };
}

}  // namespace ambrel::parselabels
